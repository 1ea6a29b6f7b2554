/*
 * Wraps the database access of the VAT update: it converts field values to amounts and dates, and
 * turns a failed prepare or execute into a thrown ErroreIva. Amount reading reports its outcome
 * through Lettura, which the message functions take back to word the reason. Istruzioni keeps
 * statements by their exact SQL text and hands them out as Prestito objects, whose destructor
 * returns them for reuse. A loan points into the cache, so it must end before the Istruzioni
 * object does.
 */
#include "DbIva.h"

#include "DbDialetto.h"
#include "ErroreIva.h"
#include "UtilComuni.h"

#include <cmath>

#include <QSqlError>

namespace DbIva
{

Valuta LeggiImporto(const QVariant &valore, Lettura &lettura)
{
    lettura = Lettura::Valore;
    if (valore.isNull() || !valore.isValid()) {
        lettura = Lettura::Nulla;
        return {};
    }
    double numero = 0;
    if (valore.typeId() == QMetaType::QString || valore.typeId() == QMetaType::QByteArray) {
        const QString testo = valore.toString();
        if (testo.trimmed().isEmpty()) {
            lettura = Lettura::Nulla;
            return {};
        }
        const std::optional<double> n = UtilComuni::NumeroTesto(testo);
        if (!n) {
            lettura = Lettura::NonNumero;
            return {};
        }
        numero = *n;
    } else {
        bool ok = false;
        numero = valore.toDouble(&ok);
        // NaN has to stop here: it compares false with the limit below and would pass as a valid
        // amount.
        if (!ok || !std::isfinite(numero)) {
            lettura = Lettura::NonNumero;
            return {};
        }
    }
    // Far above any real VAT figure: an amount beyond it would overflow the progressives' sums.
    if (std::fabs(numero) > UtilComuni::ImportoMassimoCampo.aDouble()) {
        lettura = Lettura::FuoriLimite;
        return {};
    }
    return Valuta::daDouble(numero);
}

Valuta AValuta(const QVariant &valore)
{
    Lettura lettura;
    return LeggiImporto(valore, lettura);
}

namespace
{
// The integer digits a double holds exactly: a longer amount is named by its first ones.
constexpr int CifreIntere = 15;
} // namespace

QString ImportoComeScritto(const QVariant &valore, Lettura lettura)
{
    if (lettura != Lettura::FuoriLimite)
        return UtilComuni::ValoreVisibile(ATesto(valore));
    // Read as LeggiImporto read it.
    const double numero = valore.typeId() == QMetaType::QString || valore.typeId() == QMetaType::QByteArray
                              ? UtilComuni::NumeroTesto(valore.toString()).value_or(0)
                              : valore.toDouble();
    if (std::fabs(numero) < std::pow(10.0, CifreIntere))
        return UtilComuni::Formatta(valore.typeId() == QMetaType::QString ? Variant(valore.toString())
                                                                          : Variant(valore.toDouble()),
                                    QStringLiteral("#,##0.00"));
    // Its first digits as the exponent form rounds them ("1e23" stays 1 and 23 zeros), the count
    // agreeing with them; whole groups of thousands, as the Italian form writes them.
    const QString esponenziale = QString::number(std::fabs(numero), 'e', CifreIntere - 1);
    // For 1e15 the text is 1.00000000000000e+15, so cifre is 16, prime holds 15 digits and primo
    // is 16 % 3 = 1. The result is "1.000.000.000.000… (16 cifre)".
    const qsizetype e = esponenziale.indexOf(u'e');
    const int cifre = esponenziale.mid(e + 1).toInt() + 1;
    const QString prime = esponenziale.left(e).remove(u'.');
    const int primo = cifre % 3 == 0 ? 3 : cifre % 3;
    QString testo = numero < 0 ? QStringLiteral("-") : QString();
    testo += prime.left(primo);
    // Only whole groups are written, so leftover digits of prime are dropped and the ellipsis
    // stands for them.
    for (int i = primo; i + 3 <= prime.size(); i += 3)
        testo += u'.' + prime.mid(i, 3);
    return testo + QStringLiteral("… (%1 cifre)").arg(cifre);
}

QString MotivoImporto(Lettura lettura)
{
    return lettura == Lettura::FuoriLimite ? QStringLiteral("supera il limite di un importo")
                                           : QStringLiteral("non è un numero");
}

QDate AData(const QVariant &valore)
{
    if (valore.isNull() || !valore.isValid())
        return QDate();
    if (valore.typeId() == QMetaType::QDate)
        return valore.toDate();
    if (valore.typeId() == QMetaType::QDateTime)
        return valore.toDateTime().date();
    return DbDialetto::DataDaTesto(valore.toString());
}

void Prepara(QSqlQuery &q, const QString &sql)
{
    if (!q.prepare(sql))
        throw ErroreIva::DaSql(q);
}

void Esegui(QSqlQuery &q)
{
    if (!q.exec())
        throw ErroreIva::DaSql(q);
}

void Esegui(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroreIva::DaSql(q);
}

QSqlQuery Esegui(const QSqlDatabase &db, const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db);
    // Qt wants forward-only mode set before the statement is prepared.
    q.setForwardOnly(true);
    Prepara(q, sql);
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
    Esegui(q);
    return q;
}

QDate DaTestoData(const QString &testo)
{
    const QString t = testo.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // The first pattern needs two digits, so "5/3/2024" fails there and is read here as 5 March.
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

Istruzioni::Prestito &Istruzioni::Prestito::operator=(Prestito &&altro) noexcept
{
    // Moving a loan onto itself would give the statement back and lose it. The old loan is
    // returned before the new one is taken, otherwise its entry would stay marked as lent.
    if (this != &altro) {
        Restituisci();
        m_voce = std::exchange(altro.m_voce, nullptr);
    }
    return *this;
}

void Istruzioni::Prestito::Restituisci()
{
    if (!m_voce)
        return;
    // Reset, not finalized: the next caller runs it again without compiling it.
    m_voce->q.finish();
    m_voce->prestata = false;
    m_voce = nullptr;
}

void Istruzioni::Imposta(const QSqlDatabase &db)
{
    // The first valid connection stays, because cached statements are tied to it.
    if (!m_db.isValid())
        m_db = db;
}

Istruzioni::Prestito Istruzioni::Prepara(const QString &sql)
{
    // The first statement of this text not on loan is reused; a new one is compiled only when all
    // are lent.
    auto &voci = m_voci[sql];
    for (const auto &v : voci)
        if (!v->prestata) {
            v->prestata = true;
            return Prestito(v.get());
        }
    // Entries live behind unique_ptr so that a loan's pointer stays valid when the vector grows.
    // The entry is added only after preparing succeeds, so a failing text leaves no statement
    // behind.
    auto voce = std::make_unique<Voce>(m_db);
    voce->q.setForwardOnly(true);
    DbIva::Prepara(voce->q, sql);
    voce->prestata = true;
    voci.push_back(std::move(voce));
    return Prestito(voci.back().get());
}

Istruzioni::Prestito Istruzioni::Esegui(const QString &sql, const QVariantList &valori)
{
    Prestito p = Prepara(sql);
    for (int i = 0; i < valori.size(); ++i)
        p->bindValue(i, valori[i]);
    // If this throws, p is destroyed and the statement goes back to the cache.
    DbIva::Esegui(*p);
    return p;
}

std::optional<qint32> NumeroReg(const QString &testo, const QString &nome)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint32 n = t.toInt(&ok);
    // toInt also fails on overflow: 2147483647 passes, while 2147483648 raises the error.
    if (!ok)
        throw ErroreIva(0, QStringLiteral("%1 non valido: \"%2\"").arg(nome, t));
    return n;
}

} // namespace DbIva
