#include "DestinazioneIva.h"

#include "ChiaveLinea.h"
#include "DatiInizialiIva.h"
#include "DbDialetto.h"
#include "DbIva.h"
#include "ElencoIndicatori.h"
#include "ErroreIva.h"
#include "StatoIva.h"
#include "UtilComuni.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>

namespace
{
using DbDialetto::ChiaveDi;

// Year and keys as the key rule compares them: a blank before or after is part of a key.
QString Chiave(int anno, const QString &a, const QString &b = QString())
{
    return QString::number(anno) + QChar(0x1f) + ChiaveDi(a) + QChar(0x1f) + ChiaveDi(b);
}

// A flag or a state as the message shows it: as stored, in the quotes SQL writes a text in.
QString ComeScritto(const QString &testo)
{
    return QLatin1Char('\'') + UtilComuni::ValoreVisibile(testo) + QLatin1Char('\'');
}

const char *const NomiImporti[] = {"l'imponibile", "l'imposta", "l'imponibile indetraibile",
                                   "l'imposta indetraibile", "l'importo di ventilazione"};

void Aggiungi(DestinazioneIva::Destinazione &d, DestinazioneIva::Motivo m, const QString &testo,
              const QString &codice = QString())
{
    d.motivi.append({m, testo, codice});
}
} // namespace

DestinazioneIva::Regime DestinazioneIva::Regime::DaParametri(const QString &ivaCassaAttiva,
                                                             const QString &ivaPerCassaA)
{
    Regime r;
    r.ivaCassaAttiva = ivaCassaAttiva.trimmed().compare(u"N", Qt::CaseInsensitive) != 0;
    if (ivaCassaAttiva.trimmed().compare(u"S", Qt::CaseInsensitive) == 0) {
        const QDate fine = DbIva::DaTestoData(ivaPerCassaA);
        if (fine.isValid() && fine.year() > 100)
            r.fineIvaCassa = fine;
    }
    return r;
}

DestinazioneIva::LetturaAliquota DestinazioneIva::LeggiAliquota(const QVariant &v)
{
    LetturaAliquota a;
    if (v.isNull() || !v.isValid())
        return a;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString testo = v.toString();
        if (testo.trimmed().isEmpty())
            return a;
        a.valore = UtilComuni::NumeroTesto(testo);
        if (!a.valore)
            a.nonNumero = testo;
        return a;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && std::isfinite(d))
        a.valore = d;
    else
        a.nonNumero = v.toString();
    return a;
}

std::optional<DestinazioneIva::Causa> DestinazioneIva::CausaAliquota(const QString &codice,
                                                                     const LetturaAliquota &aliquota)
{
    if (!aliquota.nonNumero.isEmpty())
        return Causa{Motivo::AliquotaNonNumero,
                     QStringLiteral("l'aliquota %1 del codice IVA \"%2\" non è un numero")
                         .arg(ComeScritto(aliquota.nonNumero), codice),
                     codice};
    if (!aliquota.valore)
        return Causa{Motivo::AliquotaMancante,
                     QStringLiteral("il codice IVA \"%1\" non ha aliquota").arg(codice), codice};
    if (*aliquota.valore < 0)
        return Causa{Motivo::AliquotaNegativa,
                     QStringLiteral("l'aliquota %1 del codice IVA \"%2\" è negativa")
                         .arg(QString::number(*aliquota.valore).replace(QLatin1Char('.'), QLatin1Char(',')))
                         .arg(codice),
                     codice};
    return std::nullopt;
}

bool DestinazioneIva::Destinazione::Ha(Motivo m) const
{
    for (const Causa &c : motivi)
        if (c.motivo == m)
            return true;
    return false;
}

DestinazioneIva::DestinazioneIva(const QSqlDatabase &db, Regime regime) : m_regime(regime)
{
    // A failed reading of the books is the book lookup's failure, as the update has always named it.
    QSqlQuery libri = [&db] {
        try {
            return DbIva::Esegui(db, QStringLiteral("SELECT Anno, TipoReg, Pref, Attivita FROM LibriIva"),
                                 {});
        } catch (const ErroreIva &e) {
            throw ChiaveLinea::ErroreRicercaLibro(e);
        }
    }();
    while (libri.next()) {
        const Libro libro{DbIva::ATesto(libri.value(1)), DbIva::ATesto(libri.value(2)),
                          DbIva::ATesto(libri.value(3))};
        m_libri.insert(Chiave(libri.value(0).toInt(), libro.tipoReg, libro.pref), libro);
    }
    QSqlQuery attivita = DbIva::Esegui(db, QStringLiteral("SELECT DitAttivita FROM DitAttivita"), {});
    while (attivita.next())
        m_attivita.insert(ChiaveDi(DbIva::ATesto(attivita.value(0))));
    QSqlQuery riep = DbIva::Esegui(
        db, QStringLiteral("SELECT Anno, DitAttivita, TipoLiq, Plafond, UltPerElab FROM IvaRiep"), {});
    while (riep.next()) {
        const QString attivitaRiep = DbIva::ATesto(riep.value(1));
        const QString tipoLiq = DbIva::ATesto(riep.value(2));
        static const ElencoIndicatori::Colonna &colonnaPlafond = ElencoIndicatori::Di("IvaRiep", "Plafond");
        const QString plafond = DbIva::ATesto(riep.value(3));
        const std::optional<QString> plafondLetto = ElencoIndicatori::Leggi(colonnaPlafond, plafond);
        m_riep.insert(
            Chiave(riep.value(0).toInt(), attivitaRiep),
            {attivitaRiep, tipoLiq, DatiInizialiIva::Lettera(DatiInizialiIva::LeggiTipoLiq(tipoLiq)),
             plafondLetto.value_or(DbDialetto::IndicatoreDi(plafond)),
             plafondLetto
                 ? QString()
                 : ElencoIndicatori::NonPrevisto(colonnaPlafond, plafond,
                                                 QStringLiteral("dei dati IVA del %1 dell'attività \"%2\"")
                                                     .arg(riep.value(0).toInt())
                                                     .arg(attivitaRiep)),
             riep.value(4).toInt()});
    }
    QSqlQuery codici = DbIva::Esegui(db, QStringLiteral("SELECT Iva, Aliquota, TipoIva FROM TabIva"), {});
    while (codici.next()) {
        const QString iva = DbIva::ATesto(codici.value(0));
        m_codici.insert(ChiaveDi(iva),
                        {iva, LeggiAliquota(codici.value(1)), LeggiTipoIva(DbIva::ATesto(codici.value(2)))});
    }
}

bool DestinazioneIva::Aggiornata(const QString &stato)
{
    return StatoIva::Aggiornata(stato);
}

qint16 DestinazioneIva::Periodo(int mese, bool mensile)
{
    if (mensile)
        return static_cast<qint16>(mese);
    return static_cast<qint16>(std::floor((mese - 1) / 3.0) + 1);
}

QString DestinazioneIva::TipoCausaleNonPrevisto(const QString &tipo, const QString &causale)
{
    return ElencoIndicatori::NonPrevisto(ElencoIndicatori::Di("Causali", "TipoCausale"), tipo,
                                         QStringLiteral("della causale \"%1\"").arg(causale));
}

QString DestinazioneIva::Testi(const QList<Causa> &cause)
{
    QStringList testi;
    for (const Causa &c : cause)
        if (!testi.contains(c.testo))
            testi << c.testo;
    return testi.join(QStringLiteral("; "));
}

DestinazioneIva::Destinazione DestinazioneIva::DecidiRegistrazione(const RigaSelIva &r,
                                                                   const Richiesta &rq) const
{
    Destinazione d;
    Registrazione(r, rq, d);
    return d;
}

DestinazioneIva::Destinazione DestinazioneIva::Decidi(const RigaSelIva &r, const Richiesta &rq) const
{
    Destinazione d;
    Registrazione(r, rq, d);
    if (d.tipo != Destinazione::Tipo::AltroMotore)
        Riga(r, rq, d);
    return d;
}

void DestinazioneIva::Registrazione(const RigaSelIva &r, const Richiesta &rq, Destinazione &d) const
{
    // Which engine takes it: the flag, blank or "N" ordinary, "S" cash-basis, the same for every reader.
    // A register prints either engine's registrations: there only a flag no engine takes is named.
    const QString &flag = r.ivaPerCassa;
    if (!flag.isEmpty() && flag != u"N" && flag != u"S") {
        Aggiungi(d, Motivo::IvaPerCassaNonValida,
                 QStringLiteral("l'indicatore di IVA per cassa %1 non è né 'S' né 'N'")
                     .arg(ComeScritto(r.ivaPerCassaTesto)));
    } else if (!rq.registro && flag == u"S" && !rq.cassa) {
        if (!m_regime.ivaCassaAttiva) {
            Aggiungi(d, Motivo::IvaPerCassaSenzaRegime,
                     QStringLiteral("è con IVA per cassa, che la ditta non gestisce"));
        } else if (m_regime.fineIvaCassa.isValid() && r.dataReg.isValid() &&
                   r.dataReg > m_regime.fineIvaCassa) {
            Aggiungi(
                d, Motivo::IvaPerCassaSenzaRegime,
                QStringLiteral("è con IVA per cassa, ma è registrata dopo la fine dell'IVA per cassa della"
                               " ditta (%1)")
                    .arg(m_regime.fineIvaCassa.toString(QStringLiteral("dd/MM/yyyy"))));
        } else {
            d.tipo = Destinazione::Tipo::AltroMotore;
            return;
        }
    } else if (!rq.registro && flag != u"S" && rq.cassa) {
        d.tipo = Destinazione::Tipo::AltroMotore;
        return;
    }

    // "T" marks a cash-basis invoice the simulation has taken up.
    const QString &stato = r.statoIva;
    if (!stato.isEmpty() && !Aggiornata(stato) && !((rq.cassa || rq.registro) && stato == u"T"))
        Aggiungi(d, Motivo::StatoNonValido, StatoIva::MotivoIgnota(r.statoIvaTesto));

    // The register kind as the books' key compares it: "V " names none.
    const QString tipoReg = ChiaveDi(r.tipoReg);
    const bool tipoValido = tipoReg == u"V" || tipoReg == u"A" || tipoReg == u"C";
    if (!r.causaleTrovata)
        Aggiungi(d, Motivo::CausaleAssente,
                 r.causale.isEmpty()
                     ? QStringLiteral("non ha causale")
                     : QStringLiteral("la causale \"%1\" non è nella tabella delle causali").arg(r.causale));
    else if (!tipoValido)
        Aggiungi(d, Motivo::TipoRegistroNonValido,
                 r.tipoReg.isEmpty()
                     ? QStringLiteral("la causale \"%1\" non indica il tipo di registro IVA (V, A o C)")
                           .arg(r.causale)
                     : QStringLiteral("il tipo di registro IVA '%1' della causale \"%2\" non è né V, né A,"
                                      " né C")
                           .arg(UtilComuni::ValoreVisibile(r.tipoReg), r.causale));

    // The causal's kind tells the receipts to spread, the deferred VAT and the customer and supplier
    // totals; one that is none of the kinds would be taken for an ordinary one with no word.
    if (r.causaleTrovata &&
        !ElencoIndicatori::Leggi(ElencoIndicatori::Di("Causali", "TipoCausale"), r.tipoCausaleTesto))
        Aggiungi(d, Motivo::TipoCausaleNonValido, TipoCausaleNonPrevisto(r.tipoCausaleTesto, r.causale));
    // A flag of the registration or its causal that no reading places: every rule would take it for
    // "no", with no word.
    for (const QString &testo : r.ignotiRegistrazione)
        Aggiungi(d, Motivo::IndicatoreNonValido, testo);

    if (!r.dataReg.isValid())
        Aggiungi(d, Motivo::DataNonValida,
                 r.dataRegTesto.trimmed().isEmpty()
                     ? QStringLiteral("non ha data di registrazione")
                     : QStringLiteral("la data di registrazione '%1' non è una data")
                           .arg(UtilComuni::ValoreVisibile(r.dataRegTesto)));
    const bool periodoValido = r.periodoIva == 0 || (r.periodoIva >= 1 && r.periodoIva <= 12);
    if (!periodoValido)
        Aggiungi(d, Motivo::PeriodoNonValido,
                 QStringLiteral("il periodo IVA %1 non è un mese").arg(r.periodoIva));

    d.anno = r.annoDataReg;
    if (periodoValido && r.periodoDataReg >= 1 && r.periodoDataReg <= 12)
        d.mese = r.periodoDataReg;
    // A VAT year or month set alone takes the other half from the registration date. For what an
    // update is to write, a half that names another year, or a period before the document's, is a
    // slip: its VAT would go to another year's settlement, or be deducted before the invoice exists.
    // What an update wrote is read where it wrote it, so that it can be taken back.
    const bool soloAnno = r.annoIva >= 1 && r.periodoIva == 0;
    const bool soloMese = r.annoIva == 0 && r.periodoIva >= 1 && r.periodoIva <= 12;
    const bool parziale = (soloAnno || soloMese) && r.dataReg.isValid() &&
                          (!Aggiornata(stato) || (rq.aggiunge && rq.tuttiStati));
    // Only a named registration spells its date: the decision runs on every VAT line.
    const auto dataReg = [&r] { return r.dataReg.toString(QStringLiteral("dd/MM/yyyy")); };
    if (parziale && soloAnno && r.annoIva != r.dataReg.year()) {
        Aggiungi(d, Motivo::PeriodoIvaParziale,
                 QStringLiteral("l'anno IVA %1 è indicato senza il periodo IVA e non è l'anno della"
                                " registrazione del %2")
                     .arg(r.annoIva)
                     .arg(dataReg()));
        return;
    }
    // A sale's VAT is due in its invoice's period: a half that, with the other from the registration
    // date, places it in another year than its document's settles it in a year it does not belong to.
    // A purchase may be deducted later; its integration on a sales book (an intra-EU or reverse-charge
    // line) charges its VAT when the purchase is received and registered, and is read as the purchase.
    const bool comeAcquisto = tipoReg == u"A" || (tipoReg == u"V" && r.integrazione());
    if (parziale && tipoValido && !comeAcquisto && r.dataDoc.isValid() && d.anno != r.dataDoc.year()) {
        Aggiungi(d, Motivo::PeriodoIvaParziale,
                 (soloMese ? QStringLiteral("il periodo IVA %1 è indicato senza l'anno IVA: con l'anno")
                                 .arg(r.periodoIva)
                           : QStringLiteral("l'anno IVA %1 è indicato senza il periodo IVA: con il mese")
                                 .arg(r.annoIva)) +
                     QStringLiteral(" della registrazione del %1 cade in %2/%3, un anno diverso da quello del"
                                    " documento del %4")
                         .arg(dataReg())
                         .arg(d.mese)
                         .arg(d.anno)
                         .arg(r.dataDoc.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    if (!r.causaleTrovata || !tipoValido || d.anno == 0)
        return;

    // The settlement reads the progressives through the books of the VAT year.
    const auto libro = m_libri.constFind(Chiave(d.anno, tipoReg, r.preProt));
    if (libro == m_libri.constEnd()) {
        Aggiungi(d, Motivo::SenzaLibro,
                 QStringLiteral("manca il registro IVA del suo tipo e prefisso nel %1").arg(d.anno));
        return;
    }
    if (libro->attivita.isEmpty()) {
        Aggiungi(d, Motivo::LibroSenzaAttivita,
                 QStringLiteral("il suo registro IVA del %1 non indica l'attività IVA").arg(d.anno));
        return;
    }
    if (!m_attivita.contains(ChiaveDi(libro->attivita))) {
        Aggiungi(d, Motivo::AttivitaAssente,
                 QStringLiteral(
                     "l'attività IVA \"%1\" del suo registro IVA del %2 non è fra le attività della ditta")
                     .arg(libro->attivita)
                     .arg(d.anno));
        return;
    }
    d.tipoReg = libro->tipoReg;
    d.pref = libro->pref;
    d.attivita = libro->attivita;
    const auto riep = m_riep.constFind(Chiave(d.anno, d.attivita));
    if (riep == m_riep.constEnd()) {
        Aggiungi(d, Motivo::AnnoSenzaLiquidazione,
                 QStringLiteral("la ditta non ha i dati IVA del %1 dell'attività \"%2\": nessuna liquidazione"
                                " IVA la conterebbe")
                     .arg(d.anno)
                     .arg(d.attivita));
        return;
    }
    // A kind that is neither would be read monthly by one settlement and quarterly by another.
    if (riep->tipoLiq.isEmpty()) {
        Aggiungi(d, Motivo::TipoLiqNonValido,
                 QStringLiteral("nei dati IVA del %1 dell'attività \"%2\" %3: nessuna liquidazione IVA la"
                                " conterebbe")
                     .arg(d.anno)
                     .arg(riep->attivita, DatiInizialiIva::CausaTipoLiq(riep->tipoLiqTesto)));
        return;
    }
    d.tipoLiq = riep->tipoLiq;
    d.plafond = riep->plafond;
    if (!riep->plafondIgnoto.isEmpty())
        Aggiungi(d, Motivo::IndicatoreNonValido, riep->plafondIgnoto);
    const bool mensile = d.tipoLiq == u"M";
    if (d.mese != 0)
        d.periodo = Periodo(d.mese, mensile);
    if (r.periodoDataDoc >= 1 && r.periodoDataDoc <= 12)
        d.periodoDoc = Periodo(r.periodoDataDoc, mensile);
    // Settlement periods compared: a quarter holds its document's month.
    if (parziale && d.periodo != 0 && d.periodoDoc != 0 &&
        d.anno * 100 + d.periodo < r.annoDataDoc * 100 + d.periodoDoc)
        Aggiungi(d, Motivo::PeriodoIvaParziale,
                 (soloMese ? QStringLiteral("il periodo IVA %1 è indicato senza l'anno IVA: con l'anno")
                                 .arg(r.periodoIva)
                           : QStringLiteral("l'anno IVA %1 è indicato senza il periodo IVA: con il mese")
                                 .arg(r.annoIva)) +
                     QStringLiteral(" della registrazione del %1 cade in %2/%3, prima ")
                         .arg(dataReg())
                         .arg(d.mese)
                         .arg(d.anno) +
                     (r.dataDoc.isValid() ? QStringLiteral("del documento del %1")
                                                .arg(r.dataDoc.toString(QStringLiteral("dd/MM/yyyy")))
                                          : QStringLiteral("della sua data di registrazione")));
    // A line added now to a period settled definitively would never be read again; a run over
    // every state rebuilds such periods on purpose.
    if (!rq.tuttiStati && stato.isEmpty() && d.periodo != 0 && d.periodo <= riep->ultPerElab)
        Aggiungi(d, Motivo::PeriodoChiuso,
                 QStringLiteral("il periodo IVA %1/%2 è già chiuso dalla liquidazione IVA definitiva")
                     .arg(d.mese)
                     .arg(d.anno));
}

void DestinazioneIva::Riga(const RigaSelIva &r, const Richiesta &rq, Destinazione &d) const
{
    using Tipo = Destinazione::Tipo;
    d.tipo = r.dettaglio() ? Tipo::Dettaglio
                           : (r.tipoCausale == u"CV" ? Tipo::IncassiDaVentilare : Tipo::Progressivo);
    // Codes by the key rule: "22 " is no code of the table. The join that read the line's code and the
    // table read here must both find it.
    const bool conCodice = !r.iva.isEmpty();
    const auto codice = m_codici.constFind(ChiaveDi(r.iva));
    for (const QString &testo : r.ignotiRiga)
        Aggiungi(d, Motivo::IndicatoreNonValido, testo);
    if (!conCodice && d.tipo == Tipo::Progressivo)
        Aggiungi(d, Motivo::CodiceIvaMancante,
                 QStringLiteral("la riga IVA %1 non ha codice IVA").arg(r.rigaIva));
    if (conCodice && (!r.codiceTrovato || codice == m_codici.constEnd()))
        Aggiungi(d, Motivo::CodiceIvaAssente,
                 QStringLiteral("il codice IVA \"%1\" non è nella tabella dei codici IVA").arg(r.iva), r.iva);
    else if (conCodice)
        d.codice = codice->iva;
    // Every reader of the line goes by its code's kind: the update's customer and supplier totals, the
    // settlement's sections, a register's summaries.
    if (!d.codice.isEmpty() && codice->tipoIva.Ignoto())
        d.motivi.append(CausaTipoIva(d.codice, codice->tipoIva));
    const bool ventilazione = !r.impVentilazione.eZero();
    const bool ventSpeciale = !r.codVentSpec.isEmpty();
    const auto vent = m_codici.constFind(ChiaveDi(r.codVentSpec));
    if (ventSpeciale && vent != m_codici.constEnd())
        d.codVentSpec = vent->iva;
    else if (ventSpeciale && ventilazione)
        Aggiungi(
            d, Motivo::CodiceVentilazioneAssente,
            QStringLiteral("il codice di ventilazione \"%1\" del codice IVA \"%2\" non è nella tabella dei"
                           " codici IVA")
                .arg(r.codVentSpec, r.iva),
            r.codVentSpec);

    // What a line's destination sums: the taxable amount of receipts, both amounts of a row.
    const bool servono[RigaSelIva::NumImporti] = {d.tipo != Tipo::Dettaglio, d.tipo == Tipo::Progressivo,
                                                  false, false, false};
    for (int k = 0; k < RigaSelIva::NumImporti; ++k) {
        const RigaSelIva::LetturaImporto &l = r.letture[k];
        const QString nome = QString::fromUtf8(NomiImporti[k]);
        switch (l.lettura) {
        case RigaSelIva::Lettura::Valore:
            break;
        case RigaSelIva::Lettura::Nulla:
            if (servono[k])
                Aggiungi(d, Motivo::ImportoNonValido,
                         QStringLiteral("nella riga IVA %1 manca %2").arg(r.rigaIva).arg(nome));
            break;
        case RigaSelIva::Lettura::NonNumero:
        case RigaSelIva::Lettura::FuoriLimite:
            Aggiungi(d, Motivo::ImportoNonValido,
                     QStringLiteral("nella riga IVA %1 %2 '%3' %4")
                         .arg(r.rigaIva)
                         .arg(nome, UtilComuni::ValoreVisibile(l.testo), DbIva::MotivoImporto(l.lettura)));
            break;
        }
    }

    // The settlement sums a taxable code by its rate: a line carrying VAT, or a purchase feeding the
    // ventilation base (its own code's, or the special ventilation code's it names). Taking lines back
    // needs no rate.
    if (!rq.aggiunge)
        return;
    const bool acquisto = ChiaveDi(r.tipoReg) == u"A";
    const bool conImposta = !r.imposta.eZero() || !r.impostaND.eZero();
    const auto adAliquota = [](const LetturaTipoIva &t) {
        const std::optional<int> tipo = t.Numero();
        return tipo && *tipo < 2;
    };
    if (!d.codice.isEmpty() && d.tipo == Tipo::Progressivo && adAliquota(codice->tipoIva) &&
        (conImposta || (!ventSpeciale && acquisto && ventilazione)))
        Aliquota(r.iva, d);
    if (ventSpeciale && acquisto && ventilazione && vent != m_codici.constEnd()) {
        if (vent->tipoIva.Ignoto())
            d.motivi.append(CausaTipoIva(vent->iva, vent->tipoIva));
        else if (adAliquota(vent->tipoIva))
            Aliquota(r.codVentSpec, d);
    }
}

void DestinazioneIva::Aliquota(const QString &codice, Destinazione &d) const
{
    const auto c = m_codici.constFind(ChiaveDi(codice));
    if (c == m_codici.constEnd())
        return;
    if (const std::optional<Causa> causa = CausaAliquota(codice, c->aliquota))
        d.motivi.append(*causa);
}

DestinazioneIva::LetturaTipoIva DestinazioneIva::LeggiTipoIva(const QString &tipoIva)
{
    LetturaTipoIva t;
    t.testo = tipoIva;
    const QString letto = DbDialetto::IndicatoreDi(tipoIva);
    if (letto.isEmpty())
        return t;
    // Digits only: a sign, a decimal point or a comma, an exponent are no kind.
    int tipo = 0;
    for (const QChar c : letto) {
        if (c < u'0' || c > u'9' || tipo > 5) {
            t.lettura = LetturaTipoIva::Lettura::Ignoto;
            return t;
        }
        tipo = tipo * 10 + (c.unicode() - u'0');
    }
    if (tipo > 5) {
        t.lettura = LetturaTipoIva::Lettura::Ignoto;
        return t;
    }
    t.lettura = LetturaTipoIva::Lettura::Tipo;
    t.tipo = tipo;
    return t;
}

std::optional<int> DestinazioneIva::LetturaTipoIva::Numero() const
{
    switch (lettura) {
    case Lettura::Nessuno:
        return 0;
    case Lettura::Tipo:
        return tipo;
    case Lettura::Ignoto:
        break;
    }
    return std::nullopt;
}

QString DestinazioneIva::LetturaTipoIva::Testo() const
{
    switch (lettura) {
    case Lettura::Nessuno:
        return {};
    case Lettura::Tipo:
        return QString::number(tipo);
    case Lettura::Ignoto:
        break;
    }
    return DbDialetto::IndicatoreDi(testo);
}

DestinazioneIva::Causa DestinazioneIva::CausaTipoIva(const QString &codice, const LetturaTipoIva &tipo)
{
    return {Motivo::TipoIvaNonValido,
            QStringLiteral("il tipo IVA '%1' del codice IVA \"%2\" non è uno di quelli previsti (da 0 a 5)")
                .arg(UtilComuni::ValoreVisibile(tipo.testo), codice),
            codice};
}

bool DestinazioneIva::CodiceAdAliquota(const QString &tipoIva)
{
    const std::optional<int> tipo = LeggiTipoIva(tipoIva).Numero();
    return tipo && *tipo < 2;
}
