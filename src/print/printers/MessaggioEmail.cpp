/*
 * Builds the complete text of an e-mail with one PDF attached, and splits and checks the addresses
 * it is sent to. Componi writes the headers first, passing names and subject through helpers that
 * drop line breaks and encode what is not ASCII, then the text and the attachment as two base64
 * parts between boundary lines.
 */
#include "MessaggioEmail.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace
{
constexpr int kLarghezzaBase64 = 76;
// A multiple of 3, so a full word has no padding; with its 12 characters of framing it takes 72,
// within the 75 that RFC 2047 allows.
constexpr int kByteParolaCodificata = 45; // 60 base64 characters per encoded word

QString SenzaACapo(QString psTesto)
{
    psTesto.remove(u'\r');
    psTesto.replace(u'\n', u' ');
    return psTesto;
}

// Control characters count as not ASCII too, so a text with a tab gets encoded. An empty text
// passes.
bool Ascii(const QString &psTesto)
{
    for (QChar c : psTesto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 encoded words, cut between UTF-8 characters, folded on separate lines.
QByteArray Codificata(const QString &psTesto)
{
    if (Ascii(psTesto))
        return psTesto.toLatin1();
    const QByteArray utf8 = psTesto.toUtf8();
    QByteArray uscita;
    qsizetype i = 0;
    while (i < utf8.size()) {
        qsizetype fine = std::min(i + kByteParolaCodificata, utf8.size());
        // Bytes of the form 10xxxxxx continue a character. If byte 45 is the second byte of "à",
        // the cut moves back to 44 and the whole letter goes into the next word.
        while (fine < utf8.size() && (quint8(utf8.at(fine)) & 0xC0) == 0x80)
            --fine;
        if (!uscita.isEmpty())
            uscita += "\r\n ";
        uscita += "=?UTF-8?B?" + utf8.mid(i, fine - i).toBase64() + "?=";
        i = fine;
    }
    return uscita;
}

QByteArray Base64ARighe(const QByteArray &pyDati)
{
    const QByteArray b = pyDati.toBase64();
    QByteArray uscita;
    // Room for a line break per full line plus the last one: 100 characters make lines of 76 and
    // 24, 104 bytes in all.
    uscita.reserve(b.size() + b.size() / kLarghezzaBase64 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += kLarghezzaBase64)
        uscita += b.mid(i, kLarghezzaBase64) + "\r\n";
    return uscita;
}

// "Name" <address> with a name the header can carry.
QByteArray Indirizzo(const QString &psIndirizzo)
{
    const QString a = SenzaACapo(psIndirizzo).trimmed();
    const qsizetype apre = a.lastIndexOf(u'<');
    if (apre < 0 || !a.endsWith(u'>'))
        return a.toLatin1();
    QString nome = a.left(apre).trimmed();
    // The outer quotes come off here because they are added again below, where inner quotes and
    // backslashes are dropped since they would break the quoted name.
    if (nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"'))
        nome = nome.mid(1, nome.size() - 2);
    const QByteArray nudo = MessaggioEmail::IndirizzoNudo(a).toLatin1();
    if (nome.isEmpty())
        return "<" + nudo + ">";
    if (Ascii(nome))
        return "\"" + nome.remove(u'"').remove(u'\\').toLatin1() + "\" <" + nudo + ">";
    // An encoded word is not decoded inside quotes, so this name stands without them.
    return Codificata(nome) + " <" + nudo + ">";
}

QString NomeAllegato(const QString &psNome)
{
    QString n = SenzaACapo(QFileInfo(psNome).fileName());
    n.remove(u'"').remove(u'\\');
    return n.isEmpty() ? QStringLiteral("stampa.pdf") : n;
}
} // namespace

QStringList MessaggioEmail::Destinatari(const QString &psElenco)
{
    QStringList elenco;
    // Empty pieces are dropped, so "a@x; b@y;" gives two recipients and an empty list gives none.
    for (const QString &parte : SenzaACapo(psElenco).split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString p = parte.trimmed();
        if (!p.isEmpty())
            elenco.append(p);
    }
    return elenco;
}

QString MessaggioEmail::IndirizzoNudo(const QString &psIndirizzo)
{
    const QString a = SenzaACapo(psIndirizzo).trimmed();
    // The last bracket is taken, so a "<" inside the name does no harm. Text without a bracket
    // pair comes back trimmed and unchecked.
    const qsizetype apre = a.lastIndexOf(u'<');
    const qsizetype chiude = a.lastIndexOf(u'>');
    if (apre >= 0 && chiude > apre)
        return a.mid(apre + 1, chiude - apre - 1).trimmed();
    return a;
}

// Expects the bare address: "a@b" passes, "<a@b>" does not, so a decorated one must go through
// IndirizzoNudo first.
bool MessaggioEmail::IndirizzoValido(const QString &psIndirizzo)
{
    static const QRegularExpression forma(QStringLiteral(
        "^[^\\s<>()\\[\\],;:\"@\\x00-\\x1f\\x7f-][^\\s<>()\\[\\],;:\"@\\x00-\\x1f\\x7f]*@[A-Za-z0-9.\\-]+$"));
    return forma.match(psIndirizzo).hasMatch();
}

QByteArray MessaggioEmail::Componi() const
{
    // Base64 has no underscore, so neither encoded part can contain the boundary.
    const QByteArray confine = "=_stampe_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const QByteArray dominio = IndirizzoNudo(osDa).section(u'@', 1).toLatin1();
    QByteArray m;
    m += "From: " + Indirizzo(osDa) + "\r\n";
    QList<QByteArray> a;
    for (const QString &d : ocA)
        a.append(Indirizzo(d));
    m += "To: " + a.join(",\r\n ") + "\r\n";
    if (!osRispondiA.trimmed().isEmpty())
        m += "Reply-To: " + Indirizzo(osRispondiA) + "\r\n";
    if (obNotifica)
        m += "Disposition-Notification-To: " + Indirizzo(osDa) + "\r\n";
    m += "Subject: " + Codificata(SenzaACapo(osOggetto)) + "\r\n";
    m += "Date: " + odData.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "." +
         QByteArray::number(odData.toMSecsSinceEpoch()) + "@" + (dominio.isEmpty() ? "localhost" : dominio) +
         ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + confine + "\"\r\n\r\n";
    m += "--" + confine + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    // The encoded text ends with a line break, which the boundary after it needs in order to start
    // on its own line.
    m += Base64ARighe(osTesto.toUtf8());
    const QByteArray nome = Codificata(NomeAllegato(osNomeAllegato)).replace("\r\n ", "");
    m += "--" + confine + "\r\n";
    m += "Content-Type: application/pdf; name=\"" + nome + "\"\r\n";
    m += "Content-Disposition: attachment; filename=\"" + nome + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += Base64ARighe(oyAllegato);
    m += "--" + confine + "--\r\n";
    return m;
}
