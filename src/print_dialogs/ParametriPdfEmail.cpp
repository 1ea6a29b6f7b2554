#include "ParametriPdfEmail.h"

namespace ParametriPdfEmail
{

const QList<int> &IndChiaviConfig()
{
    static const QList<int> lista = {6, 19, 17, 11, 10, 14, 15, 8, 12, 9, 18, 20, 21};
    return lista;
}

bool PerConfigurazione(int piNum)
{
    return IndChiaviConfig().contains(piNum);
}

bool Password(int piIndice)
{
    return piIndice % 100 == 15;
}

QString NomeParametro(int piNum, int piConfig, bool pbPiuConfig)
{
    static const char *nomi[NumeroImpostazioni + 1] = {
        "",
        "UsaPdfCreator",
        "UsaPdf995",
        "PdfNomeFile",
        "CreatorAutosaveStart",
        "EmailTo",
        "EmailTipoInvio",
        "EmailFileLog",
        "EmailInd",
        "EmailCentro",
        "EmailSMTPtipo",
        "EmailServerSMTP",
        "EmailReplay",
        "EmailFlagNotifica",
        "EmailLogin",
        "EmailPwd",
        "StampeEmail",
        "EmailNumTesto",
        "EmailPersOggetto",
        "EmailNumPorta",
        "EmailUsaSSL",
        "EmailDirStunnel",
        "EmailTipoNum",
    };
    if (piNum < 1 || piNum > NumeroImpostazioni)
        return QString();
    QString nome = QString::fromLatin1(nomi[piNum]);
    if (pbPiuConfig && PerConfigurazione(piNum))
        nome += QString::number(piConfig);
    return nome;
}

QString ListaSalvaCanc(bool pbComuni, const std::function<bool(int)> &pfSalva)
{
    QString lista = pbComuni ? QStringLiteral("g") : QStringLiteral("p");
    for (int c = 1; c <= 3; ++c) {
        for (int n = 1; n <= 21; ++n) {
            if (c > 1 && !PerConfigurazione(n))
                lista += u'X';
            else
                lista += pfSalva(n + 100 * (c - 1)) ? u'S' : u'N';
        }
        if (c == 1)
            lista += pfSalva(22) ? u'S' : u'N';
        else
            lista += u'X';
    }
    return lista;
}

QString TestoScriviIniComuni(bool pbSalva, bool pbComuni, const std::function<bool(int)> &pfSalva)
{
    const auto salva = [&](int i) { return pfSalva(i) && !(pbSalva && Password(i)); };
    return (pbSalva ? QStringLiteral("+") : QStringLiteral("-")) + ListaSalvaCanc(pbComuni, salva) +
           QStringLiteral("V");
}

} // namespace ParametriPdfEmail
