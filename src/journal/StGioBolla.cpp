#include "StGioBolla.h"

#include "DbConnessioni.h"
#include "FiltroGiornale.h"
#include "RegolaIntestazione.h"
#include "Stampa.h"
#include "UtilComuni.h"

StGioBolla::StGioBolla(const ContestoStampaLibro &pgContesto, SelGioBolla &pgSel)
    : StampaLibro(pgContesto), m_sel(pgSel)
{
}

void StGioBolla::AzzeraCorpo()
{
    msSeparatore = FiltroGiornale::SeparatoreStorico;
    mbNuovaReg = false;
    // With no page header printed the last page is the one before the first.
    m_sel.glUltPagGio = olNumPag - 1;
}

StampaLibro::DatiLibro StGioBolla::PreparaClasse()
{
    const QString intest = m_ctx.ParPers(QStringLiteral("Giornale"), QStringLiteral("Intest"), QString());
    msStaAnnoDoc = m_ctx.ParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QString());
    msNoRiporti = m_ctx.ParPers(QStringLiteral("Giornale"), QStringLiteral("NoRiporti"), QString());
    msStaIndir = m_ctx.ParPers(QStringLiteral("Giornale"), QStringLiteral("StaIndir"), QString());

    DatiLibro d;
    d.titolo = intest.isEmpty() ? QStringLiteral(" LIBRO GIORNALE ") : intest;
    d.prestampa = m_sel.giTipoStaGio == 0;
    d.definitiva = m_sel.giTipoStaGio == 1;
    d.righeIntere = true;
    d.conIntestazione = m_sel.giIntestGio == 0;
    d.numeraPagine = m_sel.giNumPagGio != 0;
    d.anno = oiAnno;
    d.pagina = &olNumPag;
    d.orientamento = Verticale() ? 1 : 2;
    d.margAlt = m_sel.gdMargAltGio;
    d.margBas = m_sel.gdMargBasGio;
    d.titoloNoDati = QStringLiteral("Stampa Libro Giornale");
    // Lines an earlier version printed are laid out as it laid them out.
    if (!m_ctx.db)
        throw ErroreStampaLibro(QStringLiteral("Database della ditta non disponibile."));
    ContestoGioBolla ctx;
    ctx.libro = m_ctx;
    QString errore;
    if (!RegolaIntestazione::PrimaRiga(ctx, m_sel.giAnnoEseGio, mlPrimaRigaRegola, &errore))
        throw ErroreStampaLibro(errore);
    return d;
}

void StGioBolla::AzzeraStatoCorsa()
{
    mbNuovaReg = false;
    mdRipDare = m_sel.gdProgrDareRist;
    mdRipAvere = m_sel.gdProgrAvereRist;
    mdPagDare = Valuta();
    mdPagAvere = Valuta();
    m_sel.glUltRigaGio = m_sel.glUltRigaPerPrec + 1;
}

// ---- query ----------------------------------------------------------------------------

void StGioBolla::ComponiSql(QString &psSql, QList<Variant> &pgParametri) const
{
    const DbDialetto::Motore motore =
        m_ctx.db ? m_ctx.db->MotoreDi(m_ctx.conn).value_or(DbDialetto::Motore::SQLite)
                 : DbDialetto::Motore::SQLite;
    pgParametri.clear();
    psSql = FiltroGiornale::Stampa(m_sel, motore, pgParametri);
}

void StGioBolla::LeggiRiga(RigaGio &pRiga)
{
    using namespace UtilComuni;
    pRiga = RigaGio();
    auto c = [this](const char *nome) { return mgRighe.Campo(msRighe, QString::fromLatin1(nome)); };
    auto t = [&](const char *nome) { return c(nome).toString(); };

    pRiga.Anno = AInteger(c("Anno"));
    pRiga.NumReg = ALong(c("NumReg"));
    pRiga.DataReg = AData(c("DataReg"));
    pRiga.Causale = t("Causale");
    pRiga.DescrCausale = t("DescrCausale");
    pRiga.DescrAgg = t("DescrAgg");
    pRiga.DescrLib = t("DescrLib");
    pRiga.GruppoPartita = t("GruppoPartita");
    pRiga.MastroPartita = t("MastroPartita");
    pRiga.ContoPartita = t("ContoPartita");
    pRiga.TipoPartita = t("TipoPartita");
    pRiga.DescrAggDett = t("DescrAggDett");
    pRiga.DataDoc = AData(c("DataDoc"));
    pRiga.NumDoc = t("NumDoc");
    pRiga.PreDoc = t("PreDoc");
    pRiga.DataProt = AData(c("DataProt"));
    pRiga.PreProt = t("PreProt");
    pRiga.NumProt = ALong(c("NumProt"));
    pRiga.DareAvere = t("DareAvere");
    pRiga.ConRiga = !mgRighe.CampoNull(msRighe, QStringLiteral("RigReg")).isNull();
    pRiga.RigReg = ALong(c("RigReg"));
    pRiga.Importo = AValuta(c("Importo"));
    pRiga.TipoCPartita = t("TipoCPartita");
    pRiga.DataProtReg = AData(c("DataProtReg"));

    const QString storico = t("AnagStorico");
    if (!storico.isEmpty()) {
        const QStringList parti = storico.split(msSeparatore, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        pRiga.DesConto = parti.value(0);
        pRiga.Indirizzo = parti.value(1) + QStringLiteral(" ") + parti.value(2) + QStringLiteral(" ") +
                          parti.value(3) + QStringLiteral("-") + parti.value(4);
    } else {
        pRiga.DesConto = t("DesConto");
        pRiga.Indirizzo = t("Indirizzo") + QStringLiteral(" ") + t("Cap") + QStringLiteral(" ") +
                          t("Localita") + QStringLiteral("-") + t("Pr");
    }

    // The document's year after its number, for customers and suppliers.
    if (!pRiga.NumDoc.isEmpty() && !msStaAnnoDoc.isEmpty() &&
        ((RigaGio::Tipo(pRiga.TipoPartita, "1") && RigaGio::Tipo(pRiga.TipoCPartita, "3")) ||
         RigaGio::Tipo(pRiga.TipoPartita, "3")))
        pRiga.NumDoc += Formatta(Variant(pRiga.DataDoc), msStaAnnoDoc);
}

bool StGioBolla::NuovaRegistrazione() const
{
    // Registration numbers start again every year: a registration is its year and number.
    return m_riga.NumReg != m_prec.NumReg || m_riga.Anno != m_prec.Anno;
}

// ---- walk -----------------------------------------------------------------------------

void StGioBolla::Corpo()
{
    m_riga = RigaGio();
    m_prec = RigaGio();
    mgRighe.Primo(msRighe);
    while (!mgRighe.Fine(msRighe) && !mgStampa->obFineVis) {
        // A stop before the first row ends the run as one that printed nothing.
        if (!PreparaPrimaRiga())
            return;
        m_prec = m_riga;
        LeggiRiga(m_riga);
        mbNuovaReg = NuovaRegistrazione();
        IntestaPrimaPagina();
        if (Interrotta())
            break;
        ControllaSaltoPagina(RigheLibere);
        if (Interrotta())
            break;
        StampaRiga(m_riga);
        if (!mgRighe.Succ(msRighe) && !mgRighe.Fine(msRighe))
            throw ErroreStampaLibro(mgRighe.UltimoErrore());
    }
    // A stop inside the walk still closes the journal: totals and the crossed-out rest.
    FineGiornale();
}

void StGioBolla::PrimaDelSalto()
{
    const Valuta progDare = mdRipDare + mdPagDare;
    const Valuta progAvere = mdRipAvere + mdPagAvere;
    StampaTotali(mdPagDare, mdPagAvere, progDare, progAvere);
    mdRipDare = progDare;
    mdRipAvere = progAvere;
    mdPagDare = Valuta();
    mdPagAvere = Valuta();
    mgStampa->SelStile(QStringLiteral("CorpoCampo"));
}

void StGioBolla::FineGiornale()
{
    if (!mbDatiPresenti)
        return;
    const Valuta progDare = mdRipDare + mdPagDare;
    const Valuta progAvere = mdRipAvere + mdPagAvere;
    StampaTotali(mdPagDare, mdPagAvere, progDare, progAvere);
    mgStampa->SelStile(QStringLiteral("CorpoCampo"));
    m_sel.gdProgrDareGio = progDare;
    m_sel.gdProgrAvereGio = progAvere;
    m_sel.glUltRigaGio -= 1;
    // No blank space left after the last line (art. 2219 c.c.).
    ChiudiPagina();
}
