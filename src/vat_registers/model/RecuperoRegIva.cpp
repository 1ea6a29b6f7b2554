#include "RecuperoRegIva.h"

#include "AppoTemp.h"
#include "DbConnessioni.h"
#include "DbRecordset.h"
#include "PagineLibro.h"
#include "ProtocolloLibro.h"
#include "RegolaRegIva.h"
#include "RipresaRegIva.h"
#include "UtilComuni.h"

#include <utility>

namespace RecuperoRegIva
{

namespace
{

// A saved value of a terminal's selections; empty when it has no row.
Variant Salvato(const ContestoLibro &ctx, const QString &utente, const QString &idPrg, const char *campo,
                int tipo, QString *errore)
{
    const Variant v = AppoTemp::LeggiAppoTemp(ctx.Db(), ctx.Conn(), utente, idPrg, QString::fromLatin1(campo),
                                              tipo, errore);
    return v.toString() == u"~" ? Variant() : v;
}

// The book of a phase row, from its terminal's saved selections.
bool LeggiLibro(const ContestoLibro &ctx, const QString &idPrg, StampaInterrotta &s, QString *errore)
{
    QString motivo;
    s.anno = UtilComuni::AInteger(Salvato(ctx, s.utente, idPrg, "Anno", 2, &motivo));
    if (motivo.isEmpty())
        s.tipoRegistro = Salvato(ctx, s.utente, idPrg, "TipoRegistro", 1, &motivo).toString();
    if (motivo.isEmpty())
        s.prefisso = Salvato(ctx, s.utente, idPrg, "PrefCorr", 1, &motivo).toString();
    // A print of an earlier build kept no book of its pages: they were its own.
    if (motivo.isEmpty()) {
        const Variant pagine = Salvato(ctx, s.utente, idPrg, PagineLibro::CampoPrefPagine, 1, &motivo);
        s.prefPagine = pagine.isEmpty() || pagine.toString().isEmpty() ? s.prefisso : pagine.toString();
    }
    if (!motivo.isEmpty() && errore)
        *errore = motivo;
    return motivo.isEmpty();
}

// Whether the print is running: a running print holds its book; an interrupted one left it free.
bool Sonda(const ContestoLibro &ctx, StampaInterrotta &s, QString *errore)
{
    QString motivo;
    const auto stato = BloccoLibro::Sonda(ctx.Db(), ctx.Conn(),
                                          BloccoLibro::ChiaveLibroIva(s.anno, s.tipoRegistro, s.prefisso),
                                          &s.detentore, &motivo);
    if (stato == BloccoLibro::Stato::Errore) {
        if (errore)
            *errore = motivo;
        return false;
    }
    s.inCorso = stato == BloccoLibro::Stato::Occupato;
    return true;
}

// The book whose pages the interrupted print numbered: the one it kept with its phase, else the
// caller's (a print of an earlier build kept none).
QString PrefissoPagine(const SelRegIva &sel, const QString &prefPagineAttuale)
{
    return sel.gsPrefPagine.isEmpty() ? prefPagineAttuale : sel.gsPrefPagine;
}

} // namespace

bool StampaInterrotta::StessoLibro(qint16 pAnno, const QString &pTipo, const QString &pPrefisso) const
{
    return anno == pAnno && tipoRegistro.compare(pTipo, Qt::CaseInsensitive) == 0 &&
           prefisso.compare(pPrefisso, Qt::CaseInsensitive) == 0;
}

bool StampaInterrotta::NumeraLibro(qint16 pAnno, const QString &pTipo, const QString &pPrefisso) const
{
    return anno == pAnno && tipoRegistro.compare(pTipo, Qt::CaseInsensitive) == 0 &&
           prefPagine.compare(pPrefisso, Qt::CaseInsensitive) == 0;
}

bool CercaFase(const ContestoLibro &ctx, const QString &idPrg, QList<StampaInterrotta> &trovate,
               QString *errore)
{
    if (!ProtocolloLibro::RigheFase(ctx, idPrg, trovate, errore))
        return false;

    for (StampaInterrotta &s : trovate)
        if (!LeggiLibro(ctx, idPrg, s, errore) || !Sonda(ctx, s, errore))
            return false;
    return true;
}

bool DelLibro(const ContestoLibro &ctx, qint16 anno, const QString &tipoRegistro, const QString &prefisso,
              bool sonda, QList<StampaInterrotta> &trovate, QString *errore)
{
    trovate.clear();
    // The phase rows of every program key: the VAT and margin-scheme register windows launched under
    // any key write theirs; the journal's have no book of LibriIva.
    QList<std::pair<QString, StampaInterrotta>> fasi;
    const bool letto = ProtocolloLibro::Righe(
        ctx,
        QStringLiteral("SELECT IdProgramma, Utente, ValoreNumero FROM AppoggioTemp WHERE IdCampo = ?"
                       " AND ValoreNumero IS NOT NULL AND ValoreNumero <> 0 ORDER BY IdProgramma, Utente"),
        {Variant(QStringLiteral("Fase"))},
        [&fasi](DbRecordset &rs, const QString &h) {
            StampaInterrotta s;
            s.fase = UtilComuni::AInteger(rs.Campo(h, QStringLiteral("ValoreNumero")));
            s.utente = rs.Campo(h, QStringLiteral("Utente")).toString();
            fasi.append({rs.Campo(h, QStringLiteral("IdProgramma")).toString(), s});
        },
        errore);
    if (!letto)
        return false;
    for (auto &[idPrg, s] : fasi) {
        if (!LeggiLibro(ctx, idPrg, s, errore))
            return false;
        if (!s.NumeraLibro(anno, tipoRegistro, prefisso))
            continue;
        if (sonda && !Sonda(ctx, s, errore))
            return false;
        trovate << s;
    }
    return true;
}

QString MsgLibroDaCompletare(const StampaInterrotta &s, const QString &prima)
{
    QString libro =
        QStringLiteral("La stampa definitiva del registro \"%1\" dell'anno %2 ").arg(s.prefisso).arg(s.anno);
    if (s.prefPagine.compare(s.prefisso, Qt::CaseInsensitive) != 0)
        libro += QStringLiteral("(sulle pagine del registro \"%1\") ").arg(s.prefPagine);
    if (s.inCorso)
        return libro + QStringLiteral("è in corso ") + BloccoLibro::SulTerminale(s.detentore) +
               QStringLiteral(": attenderne la fine") + prima + QLatin1Char('.');
    return libro + QStringLiteral("risulta interrotta ") + BloccoLibro::SulTerminale(s.utente) +
           QStringLiteral(
               ": le sue pagine possono essere già stampate, ma il contatore delle pagine del registro"
               " non è stato aggiornato.\r\nOccorre completarla con il recupero, che la finestra del"
               " registro propone alla sua apertura,") +
           prima + QLatin1Char('.');
}

int Prepara(const ContestoLibro &ctx, SelRegIva &sel, const QString &utente, QString *errore)
{
    sel.gsTermAppReg = utente;
    return sel.Rileggi(ctx.Db(), ctx.Conn(), errore);
}

bool PaginaProposta(const ContestoLibro &ctx, const SelRegIva &sel, const QString &prefPagine,
                    bool regimeMargine, Proposta &proposta, QString *errore, std::optional<qint32> digitata)
{
    proposta = Proposta();
    const auto libro =
        PagineLibro::Libro::Registro(sel.giAnnoReg, sel.gsTipoRegistro, PrefissoPagine(sel, prefPagine));
    PagineLibro::Contatore contatore;
    bool tiene = false;
    qint32 stessaData = 0;
    if (!PagineLibro::Leggi(ctx.Db(), ctx.Conn(), libro, contatore, errore) ||
        !RipresaRegIva::LasciaPrimoDocumento(ctx, sel, regimeMargine, RipresaRegIva::DellaInterrotta(sel),
                                             tiene, errore) ||
        !RipresaRegIva::DocumentiDellaData(ctx, sel, regimeMargine, stessaData, errore))
        return false;
    const PagineLibro::Ripresa ripresa = RipresaRegIva::Ripresa(sel, regimeMargine);
    if (contatore.ultima) {
        proposta.pagina = PagineLibro::PaginaDaProporre(*contatore.ultima, sel.glPaginaInterrotta, tiene);
        // Only a document printed before the book's mark may end on a later sheet than the one it starts on.
        // A mark this login cannot read is told by the recovery itself, which stops on it: the note says what
        // holds of the earlier layout meanwhile.
        bool primaDellaRegola = true;
        RegolaRegIva::Segno segno;
        if (tiene && RegolaRegIva::Leggi(ctx, sel, regimeMargine, segno, nullptr)) {
            primaDellaRegola = !RegolaRegIva::ConLaRegola(
                segno, sel, regimeMargine,
                RipresaRegIva::ProtocolloLetto(sel, regimeMargine, sel.glNumRistampa), sel.gtDataRistampa,
                !regimeMargine && RipresaRegIva::PerGiorno(ctx.libro, sel.gsTipoRegistro));
        }
        proposta.nota = PagineLibro::NotaFogliTenuti(libro, *contatore.ultima, sel.glPaginaInterrotta, tiene,
                                                     ripresa, digitata, primaDellaRegola);
        // From where the dead recovery restarted, the sheets it kept stay as they are.
        std::optional<PagineLibro::FogliTenuti> fogli;
        if (!RipresaRegIva::TenutiDallaInterrotta(ctx, sel, regimeMargine, fogli, errore))
            return false;
        const RipresaRegIva::Inizio morta = RipresaRegIva::DellaInterrotta(sel);
        if (fogli && morta.ultimo == sel.glNumRistampa && morta.data == sel.gtDataRistampa)
            proposta.nota = PagineLibro::NotaTenutiDallaInterrotta(
                libro, *fogli, *proposta.pagina, RipresaRegIva::Descritta(sel, regimeMargine, morta));
    }
    // The print without its protocol goes on after the whole day: a receipt of that day on a sheet not
    // kept would be on none.
    if (stessaData > 1)
        proposta.stessaData =
            QStringLiteral(
                "La data indicata, %1, è quella di %2 documenti della stampa interrotta: il registro"
                " è stampato senza protocollo e il recupero li considera tutti stampati, anche con"
                " un protocollo indicato. Se non sono tutti sui fogli tenuti, tenere anche il"
                " foglio successivo e indicare l'ultima data stampata per intero sui fogli tenuti"
                " e la pagina che li segue, o lasciare vuota la data per ristampare tutto.")
                .arg(UtilComuni::Formatta(Variant(sel.gtDataRistampa), QStringLiteral("dd/mm/yyyy")))
                .arg(stessaData);
    return true;
}

int Recupera(const ContestoLibro &ctx, SelRegIva &sel, const RegIva::LancioStampa &stampa,
             const QString &prefPagineAttuale, bool regimeMargine)
{
    // The pages continue the counter the interrupted print numbered them on, whoever recovers it.
    const QString prefPagine = PrefissoPagine(sel, prefPagineAttuale);
    RegIva::BlocchiLibri blocchi;
    if (!RegIva::PrendiLibri(ctx, sel, prefPagine, blocchi))
        return 1;
    QString errore;
    const Variant letta = AppoTemp::LeggiAppoTemp(ctx.Db(), ctx.Conn(), sel.gsTermAppReg, sel.gsIdPrgReg,
                                                  QStringLiteral("Fase"), 2, &errore);
    if (!errore.isEmpty()) {
        ctx.Errore(errore);
        return 1;
    }
    const qint16 fase = letta.toString() == u"~" ? 0 : UtilComuni::AInteger(letta);
    if (fase == 0) {
        ctx.Messaggio(QStringLiteral("La stampa interrotta del registro \"") + sel.gsPrefCorr +
                          QStringLiteral("\" risulta già completata."),
                      QStringLiteral("Registri IVA"));
        return 0;
    }
    sel.giFaseReg = fase;
    return RegIva::Prosegui(ctx, sel, fase, stampa, prefPagine, regimeMargine);
}

} // namespace RecuperoRegIva
