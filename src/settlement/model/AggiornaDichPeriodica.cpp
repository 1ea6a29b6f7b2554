#include "AnnualiDaRielaborare.h"
#include "ColonneIvaDichPeriod.h"
#include "CreditoAnno.h"
#include "DatiInizialiIva.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "ErroreEsecuzione.h"
#include "FigureStampa.h"
#include "LetturaDichPeriod.h"
#include "LiquidazioneIva.h"
#include "PagineLibro.h"
#include "TransAzienda.h"
#include "UtilComuni.h"
#include "scChiuIve.h"

#include <QStringList>

namespace ChiuIva
{

namespace
{

const QString EtichettaDatiGenerali =
    QStringLiteral("la lettura dei dati generali della dichiarazione periodica IVA");
const QString EtichettaInizio = QStringLiteral("l'avvio dell'aggiornamento dei dati IVA");
const QString EtichettaRiga = QStringLiteral("l'aggiornamento dei dati della dichiarazione periodica IVA");
const QString EtichettaChiusura = QStringLiteral("l'aggiornamento dei dati iniziali IVA");
const QString EtichettaAnnoSeguente =
    QStringLiteral("la creazione dei dati iniziali IVA per l'anno seguente");
const QString EtichettaPagina = QStringLiteral("l'aggiornamento dell'ultima pagina del registro IVA");
const QString EtichettaFigure = QStringLiteral("la conservazione delle cifre stampate della liquidazione");

// A refusal of the store that is not a database failure: its text is the reason itself.
struct Rifiuto {
    QString testo;
};

Variant SN(bool si)
{
    return Variant(QString::fromLatin1(si ? "S" : "N"));
}

// What a stored row says of itself.
struct StatoRiga {
    bool esiste = false;
    bool definitiva = false; // stored by a definitive run: to be transmitted
    bool trasmessa = false;
};

class Archiviazione
{
public:
    Archiviazione(DbConnessioni &db, const QString &conn, const RichiestaArchiviazione &r,
                  const scChiuIve &tot, const scChiuIvaDati &d)
        : m_db(db), m_conn(conn), r(r), p(r.periodo), tot(tot), d(d)
    {
    }

    EsitoArchiviazione Esegui()
    {
        EsitoArchiviazione esito;
        // Every step is named in its error line.
        QString etichetta = EtichettaDatiGenerali;
        try {
            const QList<Variant> datiGenerali = LeggiDatiGenerali();
            // The row's state and the last period closed are read and then written: on the
            // embedded database the write lock is taken at once.
            etichetta = EtichettaInizio;
            TransAzienda trans(m_db, m_conn, TransAzienda::Inizio::Immediato);
            if (!trans.Attiva())
                throw ErroreEsecuzione(0, trans.Errore());
            QString nonConservate;
            // The margin's VAT of the "Art. 74 Ter" annual row this one replaces, which a "Riepilogativa"
            // stored after it took.
            Valuta margineDiPrima;
            if (p.tipoElab == TipoElab::Esecuzione && p.Annuale() && Riga74Ter()) {
                etichetta = EtichettaRiga;
                margineDiPrima = MargineMemorizzato();
            }
            // The balance of the stored annual this definitive replaces, as its reprint prints it: the firm
            // may have paid it. A row no reprint reads has none to name.
            std::optional<AnnualiDaRielaborare::Saldo> saldoDiPrima;
            const bool annualeConSaldo =
                p.tipoElab == TipoElab::Esecuzione && p.Annuale() && !Riga74Ter() && RigaMemorizzata();
            if (annualeConSaldo) {
                etichetta = EtichettaRiga;
                saldoDiPrima = AnnualiDaRielaborare::SaldoMemorizzato(m_db, m_conn, p.anno, p.attivita,
                                                                      p.Attivita74Ter(), true);
            }
            if (RigaMemorizzata()) {
                etichetta = EtichettaRiga;
                if (!ScriviRiga(datiGenerali, esito))
                    return esito;
                if (!r.ricalcolo) {
                    etichetta = EtichettaFigure;
                    ConservaFigure();
                    if (p.tipoElab == TipoElab::Esecuzione && !r.figureNonConservabili.isEmpty())
                        nonConservate = FigureStampa::MsgNonConservate(r.figureNonConservabili);
                }
            }
            QStringList daRielaborare;
            if (saldoDiPrima) {
                etichetta = EtichettaRiga;
                const std::optional<AnnualiDaRielaborare::Saldo> saldo =
                    AnnualiDaRielaborare::SaldoMemorizzato(m_db, m_conn, p.anno, p.attivita,
                                                           p.Attivita74Ter());
                if (saldo)
                    daRielaborare << AnnualiDaRielaborare::MsgSostituita(
                        AnnualiDaRielaborare::Nome(p.anno, p.Attivita74Ter()
                                                               ? TipoChiusura74Ter::Riepilogativa
                                                               : TipoChiusura74Ter::Nessuna),
                        *saldoDiPrima, *saldo, Formato());
            }
            if (p.tipoElab == TipoElab::Esecuzione) {
                if (p.tipoChiusura == TipoChiusura::Periodica) {
                    etichetta = EtichettaChiusura;
                    ChiudiPeriodo();
                } else if (p.Annuale() && !AttivitaNormale74Ter()) {
                    if (Riga74Ter()) {
                        etichetta = EtichettaRiga;
                        daRielaborare << AnnualiDaRielaborare::MsgRiepilogativa(
                            m_db, m_conn, p.anno, p.attivita, d.odArt74TerImposta, margineDiPrima, Formato());
                    }
                    etichetta = EtichettaAnnoSeguente;
                    daRielaborare << DatiAnnoSeguente();
                }
                if (r.staNumPag && !r.tipoRegPag.trimmed().isEmpty()) {
                    etichetta = EtichettaPagina;
                    UltimaPagina();
                }
            }
            if (!trans.Conferma())
                throw ErroreEsecuzione(0, trans.Errore());
            for (const QString &testo : std::as_const(daRielaborare))
                if (!testo.isEmpty())
                    Messaggio(esito, testo);
            if (!nonConservate.isEmpty())
                Messaggio(esito, nonConservate);
        } catch (const ErroreEsecuzione &e) {
            Fallito(esito, Messaggi::ErroreDelPasso(QStringLiteral("Errore durante ") + etichetta, e.numero(),
                                                    e.descrizione()));
        } catch (const Rifiuto &rifiuto) {
            Fallito(esito,
                    QStringLiteral("Errore durante ") + etichetta + QStringLiteral(": ") + rifiuto.testo);
        }
        return esito;
    }

private:
    static void Messaggio(EsitoArchiviazione &esito, const QString &testo,
                          const QString &titolo = TitoloChiusura)
    {
        esito.messaggi << Messaggi::Messaggio{
            testo, {QStringLiteral("&Ok")}, Messaggi::Icona::Nessuna, titolo};
    }

    static void Fallito(EsitoArchiviazione &esito, const QString &testo)
    {
        esito.ok = false;
        esito.memorizzato = false;
        Messaggio(esito, testo);
    }

    // The run that keeps the 74-ter figures of a 74-ter activity.
    bool Riga74Ter() const { return p.tipo74Ter == TipoChiusura74Ter::Art74Ter; }

    // The ordinary side of a 74-ter activity, which keeps no settlement of its own.
    bool AttivitaNormale74Ter() const
    {
        return p.Attivita74Ter() && !Riga74Ter() && p.tipo74Ter != TipoChiusura74Ter::Riepilogativa;
    }

    // Whether this run has a row of its own: every run but the ordinary side of a 74-ter activity.
    // Its "Riepilogativa" annual keeps the year's return as the ordinary annual row (period 98) the
    // summary of the firm's activities adds up; its "Art. 74 Ter" annual keeps period 13.
    bool RigaMemorizzata() const { return !AttivitaNormale74Ter(); }

    // The kinds of a 74-ter activity whose definitive run stored the row. Its annual rows are one
    // per kind; its period row holds both kinds' figures under one mark, and each kind's definitive
    // run closes its own last period.
    QStringList TipiDefinitivi74Ter()
    {
        const QString art74 = QStringLiteral("\"Art. 74 Ter\"");
        const QString riepilogativa = QStringLiteral("\"Riepilogativa\"");
        if (p.Annuale())
            return {Riga74Ter() ? art74 : riepilogativa};
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn,
                                  QStringLiteral("SELECT Art74UltPerElab, UltPerElab FROM IvaRiep"
                                                 " WHERE Anno = ? AND DitAttivita = ?"),
                                  {Variant(p.anno), Variant(p.attivita)});
        if (h.isEmpty())
            throw ErroreEsecuzione(0, rs.UltimoErrore());
        QStringList tipi;
        if (!rs.Vuoto(h)) {
            if (UtilComuni::AInteger(rs.Campo(h, QStringLiteral("Art74UltPerElab"))) >= p.periodo)
                tipi << art74;
            if (UtilComuni::AInteger(rs.Campo(h, QStringLiteral("UltPerElab"))) >= p.periodo)
                tipi << riepilogativa;
        }
        rs.Chiudi(h);
        return tipi;
    }

    // Why a trial may not store over the row, empty when it may: a trial never replaces a definitive
    // or transmitted settlement. On a 74-ter activity the refusal names the kinds run definitively.
    QString ProvaRifiutata(const StatoRiga &stato)
    {
        if (!stato.definitiva && !stato.trasmessa)
            return QString();
        QString testo = GiaFatto(QStringLiteral("elaborato")) + QStringLiteral(" con Stampa Definitiva");
        const QStringList tipi = p.Attivita74Ter() ? TipiDefinitivi74Ter() : QStringList();
        if (tipi.size() == 1)
            testo += QStringLiteral(" della chiusura ") + tipi.first();
        else if (tipi.size() > 1)
            testo += QStringLiteral(" delle chiusure ") + tipi.join(QStringLiteral(" e "));
        return testo + QStringLiteral(": i dati della prova non vengono memorizzati");
    }

    // "Periodo 5 già elaborato", "Chiusura annuale 2024 già elaborata".
    QString GiaFatto(const QString &participio) const
    {
        return p.Annuale() ? QStringLiteral("Chiusura annuale ") + QString::number(p.anno) +
                                 QStringLiteral(" già ") + participio.chopped(1) + u'a'
                           : QStringLiteral("Periodo ") + QString::number(p.periodo) +
                                 QStringLiteral(" già ") + participio;
    }

    QList<Variant> ChiaveRiga() const
    {
        return {Variant(p.anno), Variant(p.attivita), Variant(p.PeriodoRiga())};
    }

    // The company's declaration data, "N" where empty or when there is no row.
    QList<Variant> LeggiDatiGenerali()
    {
        QStringList colonne;
        for (const char *c : ColonneIvaDichPeriod::DatiGenerali)
            colonne << QString::fromLatin1(c);
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn,
                                  QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                                      QStringLiteral(" FROM IvaDichPeriodGen"));
        if (h.isEmpty())
            throw ErroreEsecuzione(0, rs.UltimoErrore());
        QList<Variant> valori;
        for (const QString &c : colonne) {
            const QString v = rs.Vuoto(h) ? QString() : rs.Campo(h, c).toString();
            valori << Variant(v.isEmpty() ? QStringLiteral("N") : v);
        }
        rs.Chiudi(h);
        return valori;
    }

    StatoRiga LeggiStato()
    {
        const QStringList colonne = ColonneIvaDichPeriod::ColonneDefinitiva();
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn,
                                  QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                                      QStringLiteral(" FROM IvaDichPeriod WHERE Anno = ? AND DitAttivita = ?"
                                                     " AND Periodo = ?"),
                                  ChiaveRiga());
        if (h.isEmpty())
            throw ErroreEsecuzione(0, rs.UltimoErrore());
        StatoRiga stato;
        if (!rs.Vuoto(h)) {
            stato.esiste = true;
            stato.definitiva = ColonneIvaDichPeriod::RigaDefinitiva(rs.Campo(h, colonne.first()).toString());
            for (qsizetype i = 1; i < colonne.size(); ++i)
                stato.trasmessa =
                    stato.trasmessa || !rs.Campo(h, colonne.at(i)).toString().trimmed().isEmpty();
        }
        rs.Chiudi(h);
        return stato;
    }

    // Writes the period's row; false when the row is refused (the messages say why).
    bool ScriviRiga(const QList<Variant> &datiGenerali, EsitoArchiviazione &esito)
    {
        const StatoRiga stato = LeggiStato();
        if (!stato.esiste && r.ricalcolo) {
            esito.ok = false;
            Messaggio(esito,
                      QStringLiteral("Non e' ancora stato elaborato il periodo ") +
                          QString::number(p.periodo) +
                          QStringLiteral(" impossibile completare l'elaborazione"),
                      QString());
            return false;
        }
        // What was transmitted stays as it was transmitted.
        if (stato.trasmessa && r.ricalcolo) {
            Messaggio(esito, GiaFatto(QStringLiteral("trasmesso")) +
                                 QStringLiteral(": le operazioni attive e passive non vengono ricalcolate"));
            return false;
        }
        if (!r.ricalcolo && p.tipoElab != TipoElab::Esecuzione) {
            if (const QString rifiuto = ProvaRifiutata(stato); !rifiuto.isEmpty()) {
                esito.ok = false;
                Messaggio(esito, rifiuto);
                return false;
            }
        }

        QList<std::pair<QString, Variant>> valori;
        if (p.Attivita74Ter() && !r.ricalcolo && Riga74Ter()) {
            for (const auto &c : ColonneIvaDichPeriod::Art74Ter)
                valori.append({QString::fromLatin1(c.nome), Variant(d.*c.membro)});
        } else {
            for (const auto &c : ColonneIvaDichPeriod::Operazioni)
                valori.append({QString::fromLatin1(c.nome), Variant(d.*c.membro)});
            if (!r.ricalcolo)
                GruppoRighe(valori);
        }
        if (!r.ricalcolo)
            GruppoDichiarazione(valori, datiGenerali);

        QStringList nomi;
        QStringList segni;
        QList<Variant> parametri;
        for (const auto &[nome, valore] : valori) {
            nomi << nome;
            // Nothing to bind for a missing value: NULL stands in the text.
            segni << (valore.isNull() ? QStringLiteral("NULL") : QStringLiteral("?"));
            if (!valore.isNull())
                parametri << valore;
        }
        QString sql;
        if (stato.esiste) {
            QStringList assegna;
            for (qsizetype i = 0; i < nomi.size(); ++i)
                assegna << nomi.at(i) + QStringLiteral(" = ") + segni.at(i);
            sql = QStringLiteral("UPDATE IvaDichPeriod SET ") + assegna.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE Anno = ? AND DitAttivita = ? AND Periodo = ?");
            parametri << ChiaveRiga();
        } else {
            sql = QStringLiteral("INSERT INTO IvaDichPeriod (Anno, DitAttivita, Periodo, ") +
                  nomi.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?, ?, ") +
                  segni.join(QStringLiteral(", ")) + u')';
            parametri = ChiaveRiga() + parametri;
        }
        EseguiUnaRiga(sql, parametri, QStringLiteral("la riga del periodo non è stata scritta"));
        esito.memorizzato = true;
        return true;
    }

    void GruppoRighe(QList<std::pair<QString, Variant>> &valori) const
    {
        using namespace ColonneIvaDichPeriod;
        const auto aggiungi = [&](const char *nome, const Variant &valore) {
            valori.append({QString::fromLatin1(nome), valore});
        };
        aggiungi("ImponOro", Variant(qint16(0)));
        aggiungi("ImpostaOro", Variant(qint16(0)));
        for (const auto &c : Righe)
            aggiungi(c.nome, Variant(d.*c.membro));
        aggiungi("IvaDichPerImp7", Variant(r.creditoDiCosto));
        for (const auto &c : Flag)
            aggiungi(c.nome, SN(d.*c.membro));
        // "Non aggiornare l'iva versata": the payment block is left without values.
        const bool svuota = r.noAggIvaVersata;
        for (const auto &c : PagamentoImporti)
            aggiungi(c.nome, svuota ? Variant::Null() : Variant(d.*c.membro));
        const QDate data = UtilComuni::AData(d.ovDataVersam);
        aggiungi(DataVersam, svuota || Data::EVuota(data) ? Variant::Null() : Variant(data));
        for (const auto &c : PagamentoBanca)
            aggiungi(c.nome, svuota ? Variant::Null() : Variant(d.*c.membro));
        aggiungi("IvaDichPerCamp2", SN(svuota));
        // At the annual closing VP20 holds the whole year's payments: the row keeps the advance.
        aggiungi("AccontoVers", Variant(p.PeriodoRiga() == 98 ? d.ouVP20DiCuiAcconto : d.ouVP20));
        aggiungi("IvaDichPerCamp7", Variant(d.osMetodoAcconto));
        for (const auto &c : Totali) {
            const QString chiave = ChiaveTotale(QChar::fromLatin1(c.tipoReg));
            aggiungi(c.nome, Variant(tot.ogChiuIvaTot(chiave).get()->*c.membro));
        }
        aggiungi("PlafondUtil", Variant(d.ouPlafUtil));
        const bool euro = d.osLireEuroGen.compare(u"E", Qt::CaseInsensitive) == 0;
        aggiungi("VersInEuro", SN(euro));
        aggiungi("CreInEuro", SN(euro));
        if (!p.Attivita74Ter()) {
            for (const auto &c : Art74Ter)
                aggiungi(c.nome, Variant(Valuta()));
        }
    }

    void GruppoDichiarazione(QList<std::pair<QString, Variant>> &valori,
                             const QList<Variant> &datiGenerali) const
    {
        using namespace ColonneIvaDichPeriod;
        // Every store resets the declaration: a row stored again over a transmitted one holds
        // figures that were never transmitted, so it keeps no identifier of that transmission.
        for (const auto &c : Dichiarazione) {
            Variant valore = Variant::Null();
            if (c.valore)
                valore =
                    qstrcmp(c.valore, "0") == 0 ? Variant(qint32(0)) : Variant(QString::fromLatin1(c.valore));
            valori.append({QString::fromLatin1(c.nome), valore});
        }
        valori.append({QString::fromLatin1(DaTrasmettere), SN(p.tipoElab != TipoElab::Prova)});
        for (std::size_t i = 0; i < DatiGenerali.size(); ++i)
            valori.append({QString::fromLatin1(DatiGenerali[i]), datiGenerali.at(static_cast<qsizetype>(i))});
    }

    // What the definitive printed beyond the row goes with it, with the row's lines as a reprint reads
    // them back; a trial's row goes with nothing, so that no figures of another run stay beside it. A
    // login that cannot write them (or a file without their table) stores the row alone.
    void ConservaFigure()
    {
        if (!r.figureNonConservabili.isEmpty())
            return;
        if (p.tipoElab != TipoElab::Esecuzione) {
            FigureStampa::Scrivi(m_db, m_conn, p, QString(), QString());
            return;
        }
        QString righe;
        if (Riga74Ter()) {
            const RistampaArt74Ter letta = LeggiRistampaArt74Ter(m_db, m_conn, p);
            if (!letta.errore.isEmpty())
                throw ErroreEsecuzione(0, letta.errore);
            if (!letta.illeggibile.isEmpty())
                throw Rifiuto{letta.illeggibile};
            righe = letta.righe;
        } else {
            scChiuIvaDati riletti;
            const EsitoRistampa letta = RistampaLiquidazione(m_db, m_conn, p, riletti);
            if (!letta.errore.isEmpty())
                throw ErroreEsecuzione(0, letta.errore);
            if (!letta.illeggibile.isEmpty())
                throw Rifiuto{letta.illeggibile};
            righe = letta.righe;
        }
        if (righe.isEmpty())
            throw Rifiuto{QStringLiteral("la riga del periodo non si rilegge")};
        FigureStampa::Scrivi(m_db, m_conn, p, FigureStampa::Figure(d, Riga74Ter(), &r.foglio), righe);
    }

    // The margin's VAT of the stored "Art. 74 Ter" annual row of the year; 0 without one.
    Valuta MargineMemorizzato()
    {
        const RistampaArt74Ter riga = LeggiRistampaArt74Ter(m_db, m_conn, p);
        if (!riga.errore.isEmpty())
            throw ErroreEsecuzione(0, riga.errore);
        if (!riga.illeggibile.isEmpty())
            throw Rifiuto{riga.illeggibile};
        return riga.imposta;
    }

    // The last period closed only moves on, by one period at a time.
    void ChiudiPeriodo()
    {
        const QString colonna = p.Attivita74Ter() && Riga74Ter() ? QStringLiteral("Art74UltPerElab")
                                                                 : QStringLiteral("UltPerElab");
        QString sql = QStringLiteral("UPDATE IvaRiep SET ");
        QList<Variant> parametri;
        if (colonna == QLatin1String("UltPerElab")) {
            sql += QStringLiteral("DataUltChius = ?, ");
            parametri << Variant(r.dataChiusura);
        }
        sql += colonna + QStringLiteral(" = ? WHERE Anno = ? AND DitAttivita = ? AND COALESCE(") + colonna +
               QStringLiteral(", 0) = ?");
        parametri << Variant(p.periodo) << Variant(p.anno) << Variant(p.attivita)
                  << Variant(qint16(p.periodo - 1));
        const auto esito = m_db.Esegui(m_conn, sql, parametri);
        if (!esito.ok())
            throw ErroreEsecuzione(0, esito.errore);
        if (esito.righe == 1)
            return;
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn,
                                  QStringLiteral("SELECT ") + colonna +
                                      QStringLiteral(" FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?"),
                                  {Variant(p.anno), Variant(p.attivita)});
        if (h.isEmpty())
            throw ErroreEsecuzione(0, rs.UltimoErrore());
        const bool manca = rs.Vuoto(h);
        const qint16 ultimo = manca ? 0 : UtilComuni::AInteger(rs.Campo(h, colonna));
        rs.Chiudi(h);
        if (manca)
            throw Rifiuto{DatiInizialiIva::MsgMancanti(p.anno, p.attivita)};
        throw Rifiuto{QStringLiteral("Periodo non successivo all'ultimo elaborato (") +
                      QString::number(ultimo) + u')'};
    }

    // Next year's initial VAT data: the opening credit, debit and margin credit (or the 74-ter
    // credit of cost) on next year's row, made from this year's when missing. What the periods of next
    // year stored already leave of the opening credit, and the run that takes it, to say once it is
    // written: a stored annual closing of next year is named to be run again.
    QString DatiAnnoSeguente()
    {
        const qint16 anno = p.anno + 1;
        const bool art74 = p.Attivita74Ter() && Riga74Ter();
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn,
                                  QStringLiteral("SELECT COUNT(*) AS Righe FROM IvaRiep WHERE Anno = ?"
                                                 " AND DitAttivita = ?"),
                                  {Variant(anno), Variant(p.attivita)});
        if (h.isEmpty())
            throw ErroreEsecuzione(0, rs.UltimoErrore());
        const bool esiste = UtilComuni::ALong(rs.Campo(h, QStringLiteral("Righe"))) > 0;
        rs.Chiudi(h);

        if (esiste) {
            if (art74) {
                // What a stored "Art. 74 Ter" annual closing of next year counted when it kept nothing: the
                // credit of cost it replaces.
                const Valuta prima = CreditoDiCostoIniziale(anno);
                EseguiUnaRiga(QStringLiteral("UPDATE IvaRiep SET Art74TerCredCosIni = ? WHERE Anno = ?"
                                             " AND DitAttivita = ?"),
                              {Variant(d.odArt74TerCredCosto), Variant(anno), Variant(p.attivita)},
                              DatiInizialiIva::MsgMancanti(anno, p.attivita));
                const QString daRielaborare = AnnualiDaRielaborare::MsgArt74Ter(
                    m_db, m_conn, anno, p.attivita, d.odArt74TerCredCosto, prima, Formato());
                if (daRielaborare.isEmpty())
                    return QString();
                return QStringLiteral(
                           "La %1 ha scritto nei dati iniziali IVA del %2 un credito di costo di %3.\r\n")
                           .arg(AnnualiDaRielaborare::Nome(p.anno, TipoChiusura74Ter::Art74Ter),
                                QString::number(anno),
                                UtilComuni::Formatta(Variant(d.odArt74TerCredCosto), Formato())) +
                       daRielaborare;
            }
            CreditoAnno::AnnoSeguente seguente =
                CreditoAnno::LeggiAnnoSeguente(m_db, m_conn, anno, p.attivita, p.Attivita74Ter());
            seguente.debitoScritto = d.ouVP21;
            seguente.margineScritto = r.creditoDiCosto;
            EseguiUnaRiga(QStringLiteral("UPDATE IvaRiep SET CreditoInizioAnno = ?, DebitoInizioAnno = ?,"
                                         " CredIniMargine = ? WHERE Anno = ? AND DitAttivita = ?"),
                          {Variant(d.odCredNuovoAnno), Variant(d.ouVP21), Variant(r.creditoDiCosto),
                           Variant(anno), Variant(p.attivita)},
                          DatiInizialiIva::MsgMancanti(anno, p.attivita));
            QString testo = CreditoAnno::MsgResto(
                p.anno, CreditoAnno::Periodi(LetturaDichPeriod(m_db, m_conn, anno, p.attivita), 13),
                d.odCredNuovoAnno, Formato(), seguente);
            // A travel activity's "Riepilogativa" takes the margin's VAT of its "Art. 74 Ter" closing: one of
            // next year that counted another credit of cost than its initial data now hold runs before it.
            if (p.Attivita74Ter()) {
                const Valuta costo = CreditoDiCostoIniziale(anno);
                const QString prima = AnnualiDaRielaborare::MsgArt74Ter(m_db, m_conn, anno, p.attivita, costo,
                                                                        costo, Formato());
                if (!prima.isEmpty())
                    testo += (testo.isEmpty() ? QString() : QStringLiteral("\r\n")) + prima;
            }
            return testo;
        }
        // This year's definitive pro-rata is next year's provisional one (art. 19-bis DPR
        // 633/1972), and the minimum payment is never below the new year's legal one, in the
        // currency the returns are kept in.
        const Valuta minimo = ImportoMinimoLegale(anno, r.lireEuro);
        QList<Variant> parametri{Variant(anno)};
        QString apertura;
        if (art74) {
            apertura = QStringLiteral("0, 0, 0, ?");
            parametri << Variant(d.odArt74TerCredCosto);
        } else {
            apertura = QStringLiteral("?, ?, ?, Art74TerCredCosIni");
            parametri << Variant(d.odCredNuovoAnno) << Variant(d.ouVP21) << Variant(r.creditoDiCosto);
        }
        parametri << Variant(minimo) << Variant(minimo) << Variant(p.anno) << Variant(p.attivita);
        EseguiUnaRiga(
            QStringLiteral("INSERT INTO IvaRiep (Anno, DitAttivita, CreditoInizioAnno, DebitoInizioAnno,"
                           " CredIniMargine, Art74TerCredCosIni, TipoLiq, PercDetrAcq, PercRecVend, Art74Ter,"
                           " Plafond, IncrIvaTrim, ImpMinVersIva)"
                           " SELECT ?, DitAttivita, ") +
                apertura +
                QStringLiteral(", TipoLiq,"
                               " CASE WHEN COALESCE(PercDetrAcqAnnuale, 0) <> 0 THEN PercDetrAcqAnnuale"
                               " ELSE PercDetrAcq END,"
                               " PercRecVend, Art74Ter, Plafond, IncrIvaTrim,"
                               " CASE WHEN COALESCE(ImpMinVersIva, 0) < ? THEN ? ELSE ImpMinVersIva END"
                               " FROM IvaRiep WHERE Anno = ? AND DitAttivita = ?"),
            parametri, DatiInizialiIva::MsgMancanti(p.anno, p.attivita));
        return QString();
    }

    QString Formato() const { return r.formVal.isEmpty() ? d.osFormVal : r.formVal; }

    // The credit of cost of the year's initial VAT data (IvaRiep.Art74TerCredCosIni, 0 when Null), as the
    // settlement window reads it.
    Valuta CreditoDiCostoIniziale(qint16 anno)
    {
        DbRecordset rs;
        const QString h = rs.Apri(m_db, m_conn,
                                  QStringLiteral("SELECT Art74TerCredCosIni FROM IvaRiep WHERE Anno = ?"
                                                 " AND DitAttivita = ?"),
                                  {Variant(anno), Variant(p.attivita)});
        if (h.isEmpty())
            throw ErroreEsecuzione(0, rs.UltimoErrore());
        const Valuta credito =
            rs.Vuoto(h) ? Valuta() : UtilComuni::AValuta(rs.Campo(h, QStringLiteral("Art74TerCredCosIni")));
        rs.Chiudi(h);
        return credito;
    }

    // The register's last page never goes back (the page rule).
    void UltimaPagina()
    {
        const auto libro = PagineLibro::Libro::Registro(p.anno, r.tipoRegPag, r.prefRegPag);
        const PagineLibro::Istruzione alza = PagineLibro::SqlAlza(
            m_db.MotoreDi(m_conn).value_or(DbDialetto::Motore::SQLite), libro, r.ultPagRegIva);
        EseguiUnaRiga(alza.sql, alza.parametri,
                      QStringLiteral("il registro \"%1\" prefisso \"%2\" non esiste nell'anno %3")
                          .arg(r.tipoRegPag, r.prefRegPag)
                          .arg(p.anno));
        QString errore;
        if (!PagineLibro::RegistraUso(m_db, m_conn, libro, &errore))
            throw ErroreEsecuzione(0, errore);
    }

    void EseguiUnaRiga(const QString &sql, const QList<Variant> &parametri, const QString &senzaRighe)
    {
        const auto esito = m_db.Esegui(m_conn, sql, parametri);
        if (!esito.ok())
            throw ErroreEsecuzione(0, esito.errore);
        if (esito.righe != 1)
            throw Rifiuto{senzaRighe};
    }

    DbConnessioni &m_db;
    const QString &m_conn;
    const RichiestaArchiviazione &r;
    const PeriodoLiquidazione &p;
    const scChiuIve &tot;
    const scChiuIvaDati &d;
};

} // namespace

EsitoArchiviazione AggiornaDichPeriodica(DbConnessioni &db, const QString &conn,
                                         const RichiestaArchiviazione &richiesta, const scChiuIve &totali,
                                         const scChiuIvaDati &dati)
{
    return Archiviazione(db, conn, richiesta, totali, dati).Esegui();
}

} // namespace ChiuIva
