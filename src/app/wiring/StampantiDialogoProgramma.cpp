/*
 * Answers the destination dialog's questions about printers by turning AziendaUtilStampe's results
 * into pairs of name and port. A missing printer or list comes back as an empty optional, which
 * the dialog must tell apart from a value. The methods keep nothing between calls: printers are
 * asked for afresh, and the session pattern and number are read from GlobaliStampa.
 */
#include "StampantiDialogoProgramma.h"

#include "AziendaUtilStampeStampanti.h"
#include "GlobaliStampa.h"
#include "ServiziStampantiProgramma.h"

std::optional<QList<StampanteDialogo>> StampantiDialogoProgramma::ListaStampanti()
{
    // ListaStampanti takes no session arguments and relies on the library's copies, so they are
    // refreshed first.
    ServiziStampantiProgramma::AllineaSessione();
    QStringList nomi, porte;
    AziendaUtilStampe::ListaStampanti(nomi, porte);
    // No printer of this session: the dialog falls back on the system's list.
    if (nomi.isEmpty())
        return std::nullopt;
    QList<StampanteDialogo> lista;
    // The names decide the length; value() gives an empty port if the second list is shorter,
    // where at() would be out of range.
    for (qsizetype i = 0; i < nomi.size(); ++i)
        lista.append({nomi.at(i), porte.value(i)});
    return lista;
}

QList<StampanteDialogo> StampantiDialogoProgramma::StampantiSistema()
{
    QList<StampanteDialogo> lista;
    for (const StampanteInstallata &s : AziendaUtilStampe::StampantiInstallate())
        lista.append({s.DeviceName, s.Port});
    return lista;
}

StampanteDialogo StampantiDialogoProgramma::StampanteCorrente()
{
    const QString nome = AziendaUtilStampe::StampanteCorrente();
    // Required by the port call, then dropped. With no current printer the port is left empty and
    // not looked up.
    QString driver;
    return {nome, nome.isEmpty() ? QString() : AziendaUtilStampe::LeggiPortaStampante(nome, driver)};
}

// The whole name must match, but case does not count: "UFFICIO" finds "Ufficio", "Uffici" does
// not.
bool StampantiDialogoProgramma::Installata(const QString &psNome)
{
    for (const StampanteInstallata &s : AziendaUtilStampe::StampantiInstallate())
        if (s.DeviceName.compare(psNome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<StampanteDialogo> StampantiDialogoProgramma::LeggiStampanteDef(QString &psNomeMancante)
{
    // These two only satisfy the call: the answer is built from the returned printer, and
    // psNomeMancante goes to the caller even when there is none.
    QString nome, porta;
    const auto def = AziendaUtilStampe::LeggiStampanteDef(nome, psNomeMancante, porta);
    if (!def)
        return std::nullopt;
    return StampanteDialogo{def->DeviceName, def->Port};
}

// Three outcomes: pbAgito false means no printer had been picked and nothing was tried; pbAgito
// true with an empty result means the switch was tried and failed; a value is the printer now in
// use.
std::optional<StampanteDialogo> StampantiDialogoProgramma::UsaStampanteDef(QString &psNomeMancante,
                                                                           bool &pbAgito)
{
    // Cleared first, so that the early return does not leave a name from an earlier call.
    psNomeMancante.clear();
    pbAgito = StampanteImpostata();
    if (!pbAgito)
        return std::nullopt;
    QString nome, porta;
    if (!AziendaUtilStampe::UsaStampanteDef(nome, psNomeMancante, porta))
        return std::nullopt;
    return StampanteDialogo{nome, porta};
}

// Same flag and same test as in ServiziStampantiProgramma, so dialog and print services agree.
bool StampantiDialogoProgramma::StampanteImpostata()
{
    return AziendaUtilStampe::giStampanteImp == 1;
}

bool StampantiDialogoProgramma::StampAltraSess(const QString &psNome)
{
    const GlobaliStampa &g = GlobaliStampa::Attuale();
    // Here the session number is the current one, not a number chosen by the caller.
    return AziendaUtilStampe::StampAltraSess(psNome, g.glIdSessione, g.gsTermSessAggNome);
}

bool StampantiDialogoProgramma::ImpostaStampanteNome(const QString &psNome, const QString &psNomeAttuale)
{
    return AziendaUtilStampe::ImpostaStampanteNome(psNome, true, psNomeAttuale);
}

void StampantiDialogoProgramma::MsgStampanteDef(const QString &psChiave, const QString &psNome,
                                                const QString &psSezione)
{
    AziendaUtilStampe::MsgStampanteDef(psChiave, psNome, psSezione);
}

QString StampantiDialogoProgramma::NomeStampPerIni(const QString &psNome)
{
    const GlobaliStampa &g = GlobaliStampa::Attuale();
    return AziendaUtilStampe::NomeStampPerIni(psNome, g.gsTermSessAggNome, g.glIdSessione);
}

bool StampantiDialogoProgramma::StampanteRete(const StampanteDialogo &pgStampante)
{
    // The dialog's pair has only name and port, so the field between them is passed empty.
    return AziendaUtilStampe::StampanteRete({pgStampante.nome, QString(), pgStampante.porta});
}
