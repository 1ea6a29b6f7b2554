-- Company database schema, PostgreSQL dialect.
-- Money is NUMERIC(19,4); codes are CITEXT so that they compare without case.
-- The loader runs CREATE EXTENSION IF NOT EXISTS citext first.
-- Kept column for column identical to azienda.sqlite.sql.

-- Accounting entry headers (prima nota): one row per registration.
CREATE TABLE MovPnTes (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    DataReg DATE,
    Causale CITEXT,
    DescrCausale TEXT,
    DescrAgg TEXT,
    DescrLib TEXT,
    PreDoc CITEXT,
    NumDoc CITEXT,
    DataDoc DATE,
    PreProt CITEXT,
    NumProt INTEGER,
    DataProt DATE,
    AnnoIva SMALLINT,
    PeriodoIva SMALLINT,
    RifAnniPrec CITEXT,
    IvaPerCassa CITEXT DEFAULT 'N',
    StatoIva CITEXT,
    StatoGio CITEXT,
    DataIncasso DATE,
    PreDocOrig CITEXT,
    NumDocOrig CITEXT,
    DataDocOrig DATE,
    DatiIntraCee TEXT,
    InValuta CITEXT,
    Moneta CITEXT,
    Cambio DOUBLE PRECISION,
    AnnoFat SMALLINT,
    NumRifFat INTEGER,
    XmlAnno SMALLINT,
    XmlNumRif INTEGER,
    FEDataRicSdi DATE,
    FEidentificativoSdi TEXT,
    PRIMARY KEY (Anno, NumReg)
);
CREATE INDEX MovPnTes_DataReg ON MovPnTes (DataReg);
CREATE INDEX MovPnTes_Causale ON MovPnTes (Causale);
CREATE INDEX MovPnTes_StatoIva ON MovPnTes (StatoIva);
-- The blank states as DbDialetto::IndicatoreVuoto writes them: the searches for what is not VAT-updated
-- read them here. The program adds it to a file made without it when it opens the company
-- (IndiciDitta); where it cannot, the answers are the same, reading the whole table.
CREATE INDEX MovPnTes_StatoIvaVuoto ON MovPnTes ((TRIM(COALESCE(StatoIva, ''))));
CREATE INDEX MovPnTes_PreProt ON MovPnTes (PreProt);
-- The VAT year and month a registration names for itself: the selections of a range of VAT months
-- (CollocazioneIva) read them here. Added to a file made without it as the one above; where it
-- cannot be, the answers are the same, more slowly.
CREATE INDEX MovPnTes_AnnoIva ON MovPnTes (AnnoIva, PeriodoIva);

-- Accounting entry lines: one row per debit or credit line of a registration.
CREATE TABLE MovPnDett (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigReg INTEGER NOT NULL,
    RigLiv INTEGER,
    TipoPartita CITEXT,
    GruppoPartita CITEXT,
    MastroPartita CITEXT,
    ContoPartita CITEXT,
    TipoCPartita CITEXT,
    GruppoCPartita CITEXT,
    MastroCPartita CITEXT,
    ContoCPartita CITEXT,
    DareAvere CITEXT,
    Importo NUMERIC(19,4),
    ImportoMon NUMERIC(19,4),
    Imposta NUMERIC(19,4),
    ImpostaMon NUMERIC(19,4),
    ImpostaIndetr NUMERIC(19,4),
    Cambio DOUBLE PRECISION,
    Iva CITEXT,
    DescrAgg TEXT,
    PreDoc CITEXT,
    NumDoc CITEXT,
    DataDoc DATE,
    PreProt CITEXT,
    NumProt INTEGER,
    DataProt DATE,
    StatoGio CITEXT,
    IvaPerCassa CITEXT,
    BeneUsato CITEXT,
    PRIMARY KEY (Anno, NumReg, RigReg)
);
CREATE INDEX MovPnDett_GruppoPartita_MastroPartita_ContoPartita ON MovPnDett (GruppoPartita, MastroPartita, ContoPartita);

-- VAT lines of a registration.
CREATE TABLE MovPnIva (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigaIva INTEGER NOT NULL,
    Iva CITEXT,
    Imponibile NUMERIC(19,4),
    Imposta NUMERIC(19,4),
    ImponibileND NUMERIC(19,4),
    ImpostaND NUMERIC(19,4),
    ImpVentilazione NUMERIC(19,4),
    TipoPartita CITEXT,
    GruppoPartita CITEXT,
    MastroPartita CITEXT,
    ContoPartita CITEXT,
    PRIMARY KEY (Anno, NumReg, RigaIva)
);
CREATE INDEX MovPnIva_Iva ON MovPnIva (Iva);

-- Accounting causals and their VAT behaviour.
CREATE TABLE Causali (
    Causale CITEXT NOT NULL,
    Descrizione TEXT,
    TipoReg CITEXT,
    TipoCausale CITEXT,
    SegnoPrinc CITEXT,
    NotaVar CITEXT,
    FattDett CITEXT,
    Trasportatori CITEXT,
    IntraCee CITEXT,
    RevCharge CITEXT,
    ImportNoCee CITEXT,
    ImportAutRsm CITEXT,
    SplitPay CITEXT,
    RegimeMargine CITEXT,
    AcqMarg CITEXT,
    MargNormExp CITEXT,
    RegInsoluto CITEXT,
    PRIMARY KEY (Causale)
);

-- VAT codes.
CREATE TABLE TabIva (
    Iva CITEXT NOT NULL,
    Descrizione TEXT,
    DescrizioneBreve TEXT,
    Aliquota DOUBLE PRECISION,
    TipoIva CITEXT,
    PercNonDetr DOUBLE PRECISION,
    PercDetrIvaAgri DOUBLE PRECISION,
    IvaMargine DOUBLE PRECISION,
    AggPlafond CITEXT,
    CodVentSpec CITEXT,
    RevCharge CITEXT,
    AllegCF CITEXT,
    ImpIvaNonEsp CITEXT,
    FornImpSenzaSepDic CITEXT,
    EsclBollato CITEXT,
    CessIntraCee CITEXT,
    ServCee CITEXT,
    OpAttPass CITEXT,
    A74InterCee CITEXT,
    A74InterFuoriCee CITEXT,
    A74InterMisti CITEXT,
    A74InterMistiNoCee CITEXT,
    A74IvaArt74Ter CITEXT,
    PRIMARY KEY (Iva)
);

-- Chart of accounts, customers and suppliers included.
CREATE TABLE PianoConti (
    Tipo CITEXT,
    Gruppo CITEXT NOT NULL,
    Mastro CITEXT NOT NULL,
    Conto CITEXT NOT NULL,
    Descrizione TEXT,
    Indirizzo TEXT,
    CAP TEXT,
    Localita TEXT,
    Pr CITEXT,
    Stato CITEXT,
    PartIva TEXT,
    CodFisc TEXT,
    CliForFittizio CITEXT,
    Cointest CITEXT,
    DataProcConcDa DATE,
    DataProcConcA DATE,
    Email TEXT,
    Email2 TEXT,
    Email3 TEXT,
    Email4 TEXT,
    PRIMARY KEY (Gruppo, Mastro, Conto)
);
CREATE INDEX PianoConti_Tipo ON PianoConti (Tipo);

-- Earlier names and addresses of an account, each valid until Datavar.
CREATE TABLE PDCStorico (
    Gruppo CITEXT NOT NULL,
    Mastro CITEXT NOT NULL,
    Conto CITEXT NOT NULL,
    Datavar DATE NOT NULL,
    Descrizione TEXT,
    Indirizzo TEXT,
    CAP TEXT,
    Localita TEXT,
    Pr CITEXT,
    PRIMARY KEY (Gruppo, Mastro, Conto, Datavar)
);

-- Joint-holder groups of accounts.
CREATE TABLE PdcCointTest (
    Cointest CITEXT NOT NULL,
    Descrizione TEXT,
    PRIMARY KEY (Cointest)
);

-- Member accounts of a joint-holder group.
CREATE TABLE PdcCointDett (
    Cointest CITEXT NOT NULL,
    Gruppo CITEXT NOT NULL,
    Mastro CITEXT NOT NULL,
    Conto CITEXT NOT NULL,
    PRIMARY KEY (Cointest, Gruppo, Mastro, Conto)
);

-- Countries.
CREATE TABLE Stati (
    Stato CITEXT NOT NULL,
    Descrizione TEXT,
    Iso CITEXT,
    PRIMARY KEY (Stato)
);

-- Used goods traded under the margin scheme.
CREATE TABLE BeniUsati (
    BeneUsato CITEXT NOT NULL,
    Descrizione TEXT,
    PRIMARY KEY (BeneUsato)
);

-- Banks offered by the bank lookup (code, name, ABI and CAB).
CREATE TABLE Banche (
    Banca CITEXT NOT NULL,
    Descrizione TEXT,
    ABI CITEXT,
    CAB CITEXT,
    PRIMARY KEY (Banca)
);

-- Issued electronic invoices: receipt data from the exchange system.
CREATE TABLE FatTestFe (
    Anno SMALLINT NOT NULL,
    NumRif INTEGER NOT NULL,
    FEDataRicSdi DATE,
    FEidentificativoSdi TEXT,
    PRIMARY KEY (Anno, NumRif)
);

-- Received electronic invoices: receipt data from the exchange system.
CREATE TABLE FatXmlTest (
    XmlAnno SMALLINT NOT NULL,
    XmlNumRif INTEGER NOT NULL,
    DataRicSdi DATE,
    identificativoSdi TEXT,
    PRIMARY KEY (XmlAnno, XmlNumRif)
);

-- Currencies and their decimals.
CREATE TABLE Monete (
    Moneta CITEXT NOT NULL,
    Descrizione TEXT,
    NumDec SMALLINT,
    NumDecGest SMALLINT,
    Operatore CITEXT,
    Cee CITEXT,
    PRIMARY KEY (Moneta)
);

-- VAT activities of the company.
CREATE TABLE DitAttivita (
    DitAttivita CITEXT NOT NULL,
    Descrizione TEXT,
    PRIMARY KEY (DitAttivita)
);

-- Accounting years with the general journal counters.
CREATE TABLE TabEseCoge (
    Anno SMALLINT NOT NULL,
    TipoContabilita CITEXT,
    UltRigaGiornale INTEGER,
    ProgrDareGio NUMERIC(19,4),
    ProgrAvereGio NUMERIC(19,4),
    DataUltArtStamp DATE,
    UltPagGiornale INTEGER,
    PRIMARY KEY (Anno)
);

-- The program's own, beside TabEseCoge: the first journal line of the year laid out with a
-- registration's heading kept on the sheet of its first line. Lines before it were printed
-- before that rule and reprint as they were printed.
CREATE TABLE TabEseCogeStampa (
    Anno SMALLINT NOT NULL,
    PrimaRigaIntest INTEGER NOT NULL,
    PRIMARY KEY (Anno)
);

-- VAT books (registers) by year, register kind and prefix, with their print counters.
CREATE TABLE LibriIva (
    Anno SMALLINT NOT NULL,
    TipoReg CITEXT NOT NULL,
    Pref CITEXT NOT NULL DEFAULT '',
    Attivita CITEXT,
    Intestazione TEXT,
    Trasportatori CITEXT,
    RegimeMargine CITEXT,
    UltDocStam INTEGER,
    DataUltDocStam DATE,
    UltPagRegistro INTEGER,
    PercDetrAcq DOUBLE PRECISION,
    PercDetrAcqAnnuale DOUBLE PRECISION,
    PRIMARY KEY (Anno, TipoReg, Pref)
);

-- The program's own, beside LibriIva: per book and year, the last document a VAT register or
-- margin-scheme book printed before it kept each document whole on one sheet (its protocol and
-- protocol date). Documents up to it reprint as they were printed.
CREATE TABLE LibriIvaStampa (
    Anno SMALLINT NOT NULL,
    TipoReg CITEXT NOT NULL,
    Pref CITEXT NOT NULL DEFAULT '',
    UltDocPrimaRegola INTEGER NOT NULL,
    DataUltDocPrimaRegola DATE,
    PRIMARY KEY (Anno, TipoReg, Pref)
);

-- Initial VAT data of a year and VAT activity, with the last update and closing.
CREATE TABLE IvaRiep (
    Anno SMALLINT NOT NULL,
    DitAttivita CITEXT NOT NULL,
    TipoLiq CITEXT,
    Plafond CITEXT,
    PercDetrAcq DOUBLE PRECISION,
    PercDetrAcqAnnuale DOUBLE PRECISION,
    PercRecVend DOUBLE PRECISION,
    ImpMinVersIva NUMERIC(19,4),
    CreditoInizioAnno NUMERIC(19,4),
    DebitoInizioAnno NUMERIC(19,4),
    IncrIvaTrim DOUBLE PRECISION,
    Art74Ter CITEXT,
    DataUltAgg DATE,
    DataUltChius DATE,
    UltPerElab SMALLINT,
    Art74UltPerElab SMALLINT,
    CredIniMargine NUMERIC(19,4),
    Art74TerCredCosIni DOUBLE PRECISION,
    IvaPerCassaUltAgg DATE,
    PRIMARY KEY (Anno, DitAttivita)
);

-- VAT plafond available and used, per year, period (0 = whole year) and activity.
CREATE TABLE Plafond (
    Anno SMALLINT NOT NULL,
    Periodo SMALLINT NOT NULL,
    DitAttivita CITEXT NOT NULL DEFAULT '',
    Plafond NUMERIC(19,4) DEFAULT 0,
    PlafondUtil NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, Periodo, DitAttivita)
);

-- VAT progressives by year, VAT code, register kind, prefix and period.
CREATE TABLE IvaProg (
    Anno SMALLINT NOT NULL,
    Iva CITEXT NOT NULL DEFAULT '',
    TipoReg CITEXT NOT NULL DEFAULT '',
    Pref CITEXT NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    Imponibile NUMERIC(19,4) DEFAULT 0,
    Imposta NUMERIC(19,4) DEFAULT 0,
    ImponibileND NUMERIC(19,4) DEFAULT 0,
    ImpostaND NUMERIC(19,4) DEFAULT 0,
    ImponibCee NUMERIC(19,4) DEFAULT 0,
    ImpostaCee NUMERIC(19,4) DEFAULT 0,
    ImponibRevCharge NUMERIC(19,4) DEFAULT 0,
    ImpostaRevCharge NUMERIC(19,4) DEFAULT 0,
    ImponibAutImpNoCee NUMERIC(19,4) DEFAULT 0,
    ImpostaAutImpNoCee NUMERIC(19,4) DEFAULT 0,
    ImponibAutImpRSM NUMERIC(19,4) DEFAULT 0,
    ImpostaAutImpRSM NUMERIC(19,4) DEFAULT 0,
    ImponibSosp NUMERIC(19,4) DEFAULT 0,
    ImpostaSosp NUMERIC(19,4) DEFAULT 0,
    ImponibSplitPayIncSosp NUMERIC(19,4) DEFAULT 0,
    ImpostaSplitPayIncSosp NUMERIC(19,4) DEFAULT 0,
    ImponibSplitPay NUMERIC(19,4) DEFAULT 0,
    ImpostaSplitPay NUMERIC(19,4) DEFAULT 0,
    ImponibSospIncPag NUMERIC(19,4) DEFAULT 0,
    ImpostaSospIncPag NUMERIC(19,4) DEFAULT 0,
    ImponibSospIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImpostaSospIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImponibTrasp NUMERIC(19,4) DEFAULT 0,
    ImpostaTrasp NUMERIC(19,4) DEFAULT 0,
    BaseVentilaz NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassa NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassa NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassaIncPag NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassaIncPag NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassaIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassaIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassaIncPagScad NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassaIncPagScad NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, Iva, TipoReg, Pref, Periodo)
);

-- Working twin of IvaProg for simulations (same columns, same order).
CREATE TABLE IvaProgApp (
    Anno SMALLINT NOT NULL,
    Iva CITEXT NOT NULL DEFAULT '',
    TipoReg CITEXT NOT NULL DEFAULT '',
    Pref CITEXT NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    Imponibile NUMERIC(19,4) DEFAULT 0,
    Imposta NUMERIC(19,4) DEFAULT 0,
    ImponibileND NUMERIC(19,4) DEFAULT 0,
    ImpostaND NUMERIC(19,4) DEFAULT 0,
    ImponibCee NUMERIC(19,4) DEFAULT 0,
    ImpostaCee NUMERIC(19,4) DEFAULT 0,
    ImponibRevCharge NUMERIC(19,4) DEFAULT 0,
    ImpostaRevCharge NUMERIC(19,4) DEFAULT 0,
    ImponibAutImpNoCee NUMERIC(19,4) DEFAULT 0,
    ImpostaAutImpNoCee NUMERIC(19,4) DEFAULT 0,
    ImponibAutImpRSM NUMERIC(19,4) DEFAULT 0,
    ImpostaAutImpRSM NUMERIC(19,4) DEFAULT 0,
    ImponibSosp NUMERIC(19,4) DEFAULT 0,
    ImpostaSosp NUMERIC(19,4) DEFAULT 0,
    ImponibSplitPayIncSosp NUMERIC(19,4) DEFAULT 0,
    ImpostaSplitPayIncSosp NUMERIC(19,4) DEFAULT 0,
    ImponibSplitPay NUMERIC(19,4) DEFAULT 0,
    ImpostaSplitPay NUMERIC(19,4) DEFAULT 0,
    ImponibSospIncPag NUMERIC(19,4) DEFAULT 0,
    ImpostaSospIncPag NUMERIC(19,4) DEFAULT 0,
    ImponibSospIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImpostaSospIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImponibTrasp NUMERIC(19,4) DEFAULT 0,
    ImpostaTrasp NUMERIC(19,4) DEFAULT 0,
    BaseVentilaz NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassa NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassa NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassaIncPag NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassaIncPag NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassaIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassaIncPagAnno NUMERIC(19,4) DEFAULT 0,
    ImponibIvaCassaIncPagScad NUMERIC(19,4) DEFAULT 0,
    ImpostaIvaCassaIncPagScad NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, Iva, TipoReg, Pref, Periodo)
);

-- Receipts still to be spread by ventilation, per year, activity and period.
CREATE TABLE IvaProgPeriod (
    Anno SMALLINT NOT NULL,
    DitAttivita CITEXT NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    IncassiDaVent NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, DitAttivita, Periodo)
);

-- Working twin of IvaProgPeriod for simulations (same columns, same order).
CREATE TABLE IvaProgPeriodApp (
    Anno SMALLINT NOT NULL,
    DitAttivita CITEXT NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    IncassiDaVent NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, DitAttivita, Periodo)
);

-- Customer and supplier VAT totals per year and account (own rows and joint-holder rows).
CREATE TABLE PdcProgIva (
    Anno SMALLINT NOT NULL,
    PartTipo CITEXT NOT NULL DEFAULT '',
    CoPartGruppo CITEXT NOT NULL DEFAULT '',
    CoPartMastro CITEXT NOT NULL DEFAULT '',
    CoPartConto CITEXT NOT NULL DEFAULT '',
    CliCoint CITEXT NOT NULL DEFAULT '',
    Imponibile NUMERIC(19,4) DEFAULT 0,
    Imposta NUMERIC(19,4) DEFAULT 0,
    Esente NUMERIC(19,4) DEFAULT 0,
    NumFat INTEGER DEFAULT 0,
    CFImpon NUMERIC(19,4) DEFAULT 0,
    CFImposta NUMERIC(19,4) DEFAULT 0,
    CFEsente NUMERIC(19,4) DEFAULT 0,
    CFNonImpon NUMERIC(19,4) DEFAULT 0,
    CFImpNonEsposto NUMERIC(19,4) DEFAULT 0,
    FornImpSenzaSepDic NUMERIC(19,4) DEFAULT 0,
    ImponRifAnnoPrec NUMERIC(19,4) DEFAULT 0,
    ImpostaRifAnnoPrec NUMERIC(19,4) DEFAULT 0,
    EsenteRifAnnoPrec NUMERIC(19,4) DEFAULT 0,
    NonImponRifAnnoPrec NUMERIC(19,4) DEFAULT 0,
    ImpNonEspostoRifAnnoPrec NUMERIC(19,4) DEFAULT 0,
    FornImpSenzaSepDicAnnoPrec NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, CliCoint)
);

-- Cash-basis VAT register: one header per invoice under the scheme.
CREATE TABLE MovPnCassaTes (
    Identif INTEGER NOT NULL,
    PreDoc CITEXT NOT NULL DEFAULT '',
    NumDoc CITEXT NOT NULL DEFAULT '',
    DataDoc DATE NOT NULL,
    GruppoPartita CITEXT NOT NULL DEFAULT '',
    MastroPartita CITEXT NOT NULL DEFAULT '',
    ContoPartita CITEXT NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    DataSaldo DATE,
    ImpTotale NUMERIC(19,4),
    ImpNotaVar NUMERIC(19,4) DEFAULT 0,
    Saldato CITEXT,
    SegnoPrinc CITEXT,
    TipoReg CITEXT,
    AnnoIva SMALLINT,
    PeriodoIva SMALLINT,
    PreProt CITEXT,
    NumProt INTEGER,
    DataProt DATE,
    ImportoFineAnno NUMERIC(19,4),
    DataAggioFine DATE,
    AnnoMovIva SMALLINT,
    NumRegMovIva INTEGER,
    PRIMARY KEY (Identif),
    UNIQUE (PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, ContoPartita)
);
CREATE INDEX MovPnCassaTes_DataSaldo_Saldato ON MovPnCassaTes (DataSaldo, Saldato);

-- Working twin of MovPnCassaTes for simulations (same columns, same order).
CREATE TABLE MovPnCassaTesApp (
    Identif INTEGER NOT NULL,
    PreDoc CITEXT NOT NULL DEFAULT '',
    NumDoc CITEXT NOT NULL DEFAULT '',
    DataDoc DATE NOT NULL,
    GruppoPartita CITEXT NOT NULL DEFAULT '',
    MastroPartita CITEXT NOT NULL DEFAULT '',
    ContoPartita CITEXT NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    DataSaldo DATE,
    ImpTotale NUMERIC(19,4),
    ImpNotaVar NUMERIC(19,4) DEFAULT 0,
    Saldato CITEXT,
    SegnoPrinc CITEXT,
    TipoReg CITEXT,
    AnnoIva SMALLINT,
    PeriodoIva SMALLINT,
    PreProt CITEXT,
    NumProt INTEGER,
    DataProt DATE,
    ImportoFineAnno NUMERIC(19,4),
    DataAggioFine DATE,
    AnnoMovIva SMALLINT,
    NumRegMovIva INTEGER,
    PRIMARY KEY (Identif),
    UNIQUE (PreDoc, NumDoc, DataDoc, GruppoPartita, MastroPartita, ContoPartita)
);
CREATE INDEX MovPnCassaTesApp_DataSaldo_Saldato ON MovPnCassaTesApp (DataSaldo, Saldato);

-- VAT rows of a cash-basis invoice header, one per VAT code.
CREATE TABLE MovPnCassaDet (
    Identif INTEGER NOT NULL,
    Iva CITEXT NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigIva INTEGER,
    Imponibile NUMERIC(19,4) DEFAULT 0,
    Imposta NUMERIC(19,4) DEFAULT 0,
    ImponibileVar NUMERIC(19,4) DEFAULT 0,
    ImpostaVar NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Identif, Iva)
);

-- Working twin of MovPnCassaDet for simulations (same columns, same order).
CREATE TABLE MovPnCassaDetApp (
    Identif INTEGER NOT NULL,
    Iva CITEXT NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigIva INTEGER,
    Imponibile NUMERIC(19,4) DEFAULT 0,
    Imposta NUMERIC(19,4) DEFAULT 0,
    ImponibileVar NUMERIC(19,4) DEFAULT 0,
    ImpostaVar NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Identif, Iva)
);

-- Collections and payments booked on a cash-basis invoice header.
CREATE TABLE MovPnCassaIncassi (
    Identif INTEGER NOT NULL,
    AnnoReg SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigReg INTEGER NOT NULL,
    Importo NUMERIC(19,4),
    DareAvere CITEXT,
    AnnoMovIva SMALLINT,
    NumRegMovIva INTEGER,
    IncNotaVar CITEXT,
    PRIMARY KEY (Identif, AnnoReg, NumReg, RigReg)
);
CREATE INDEX MovPnCassaIncassi_AnnoReg_NumReg ON MovPnCassaIncassi (AnnoReg, NumReg);

-- Working twin of MovPnCassaIncassi for simulations (same columns, same order).
CREATE TABLE MovPnCassaIncassiApp (
    Identif INTEGER NOT NULL,
    AnnoReg SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigReg INTEGER NOT NULL,
    Importo NUMERIC(19,4),
    DareAvere CITEXT,
    AnnoMovIva SMALLINT,
    NumRegMovIva INTEGER,
    IncNotaVar CITEXT,
    PRIMARY KEY (Identif, AnnoReg, NumReg, RigReg)
);
CREATE INDEX MovPnCassaIncassiApp_AnnoReg_NumReg ON MovPnCassaIncassiApp (AnnoReg, NumReg);

-- Split of collections, payments and expiries over VAT codes and settlement periods (several rows may share a key).
CREATE TABLE MovPnCassaIncDet (
    Identif INTEGER NOT NULL,
    Iva CITEXT,
    AnnoPer SMALLINT,
    Periodo SMALLINT,
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigReg INTEGER,
    Imponibile NUMERIC(19,4),
    Imposta NUMERIC(19,4),
    PassatoAnno CITEXT
);
CREATE INDEX MovPnCassaIncDet_Identif_Iva ON MovPnCassaIncDet (Identif, Iva);
CREATE INDEX MovPnCassaIncDet_AnnoPer_Periodo ON MovPnCassaIncDet (AnnoPer, Periodo);

-- Working twin of MovPnCassaIncDet for simulations (same columns, same order).
CREATE TABLE MovPnCassaIncDetApp (
    Identif INTEGER NOT NULL,
    Iva CITEXT,
    AnnoPer SMALLINT,
    Periodo SMALLINT,
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigReg INTEGER,
    Imponibile NUMERIC(19,4),
    Imposta NUMERIC(19,4),
    PassatoAnno CITEXT
);
CREATE INDEX MovPnCassaIncDetApp_Identif_Iva ON MovPnCassaIncDetApp (Identif, Iva);
CREATE INDEX MovPnCassaIncDetApp_AnnoPer_Periodo ON MovPnCassaIncDetApp (AnnoPer, Periodo);

-- Company's general data of the periodic VAT return (one row, read only).
CREATE TABLE IvaDichPeriodGen (
    LireEuro CITEXT,
    Banca CITEXT,
    AbiVersam CITEXT,
    CabVersam CITEXT,
    FirmaDich CITEXT,
    AnagrIncompl CITEXT,
    FormErrato CITEXT,
    RisNonConf CITEXT,
    ProtIdenModErrato CITEXT,
    DichNonCompil CITEXT,
    DichNonFirm CITEXT,
    DichModNonConf CITEXT,
    DichSmarrita CITEXT,
    MezzoVersIva TEXT
);

-- Stored VAT settlement of one activity and period (98 annual, 13 art. 74-ter annual).
CREATE TABLE IvaDichPeriod (
    Anno SMALLINT NOT NULL,
    DitAttivita CITEXT NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    OpAttive NUMERIC(19,4),
    CessIntra NUMERIC(19,4),
    OpPass NUMERIC(19,4),
    AcqIntra NUMERIC(19,4),
    IvaDichPerImp10 NUMERIC(19,4),
    ImponOro NUMERIC(19,4),
    ImpostaOro NUMERIC(19,4),
    IvaDebPeriodo NUMERIC(19,4),
    IvaCredPeriodo NUMERIC(19,4),
    DebRisultPeriodo NUMERIC(19,4),
    CredRisultPeriodo NUMERIC(19,4),
    VarImpPrecDeb NUMERIC(19,4),
    VarImpPrecCred NUMERIC(19,4),
    IvaNonVersPrec NUMERIC(19,4),
    IvaNonVersPrecCr NUMERIC(19,4),
    IvaDichPerImp5 NUMERIC(19,4),
    IvaNonVersMin NUMERIC(19,4),
    CreditoPrec NUMERIC(19,4),
    CreditIvaComp NUMERIC(19,4),
    IvaDovutaPer NUMERIC(19,4),
    IvaCreditoPer NUMERIC(19,4),
    CredF24InfraAnn DOUBLE PRECISION,
    IvaDichPerImp6 DOUBLE PRECISION,
    IvaDichPerImp7 DOUBLE PRECISION,
    IvaDichPerCamp3 CITEXT,
    IvaDichPerCamp6 CITEXT,
    IvaDichPerImp13 NUMERIC(19,4),
    IvaDichPerImp14 NUMERIC(19,4),
    CredSpecDetr NUMERIC(19,4),
    Interessi NUMERIC(19,4),
    ImpDaVersare NUMERIC(19,4),
    ImpVersato NUMERIC(19,4),
    DataVersam DATE,
    Banca CITEXT,
    AbiVersam CITEXT,
    CabVersam CITEXT,
    IvaDichPerCamp2 CITEXT,
    AccontoVers NUMERIC(19,4),
    IvaDichPerCamp7 CITEXT,
    CredF24 NUMERIC(19,4),
    CredRimb NUMERIC(19,4),
    ImponibSosp NUMERIC(19,4),
    ImpostaSosp NUMERIC(19,4),
    ImponibSospAcq NUMERIC(19,4),
    ImpostaSospAcq NUMERIC(19,4),
    ImponibSospInc NUMERIC(19,4),
    ImpostaSospInc NUMERIC(19,4),
    ImponibSospPag NUMERIC(19,4),
    ImpostaSospPag NUMERIC(19,4),
    ImponibSospIncAnno NUMERIC(19,4),
    ImpostaSospIncAnno NUMERIC(19,4),
    ImponibSospPagAnno NUMERIC(19,4),
    ImpostaSospPagAnno NUMERIC(19,4),
    ImponibIvaCassa NUMERIC(19,4),
    ImpostaIvaCassa NUMERIC(19,4),
    ImponibIvaCassaAcq NUMERIC(19,4),
    ImpostaIvaCassaAcq NUMERIC(19,4),
    ImponibIvaCassaInc NUMERIC(19,4),
    ImpostaIvaCassaInc NUMERIC(19,4),
    ImponibIvaCassaPag NUMERIC(19,4),
    ImpostaIvaCassaPag NUMERIC(19,4),
    ImponibIvaCassaIncAnno NUMERIC(19,4),
    ImpostaIvaCassaIncAnno NUMERIC(19,4),
    ImponibIvaCassaPagAnno NUMERIC(19,4),
    ImpostaIvaCassaPagAnno NUMERIC(19,4),
    ImponibIvaCassaIncAnnoScad NUMERIC(19,4),
    ImpostaIvaCassaIncAnnoScad NUMERIC(19,4),
    ImponibIvaCassaPagAnnoScad NUMERIC(19,4),
    ImpostaIvaCassaPagAnnoScad NUMERIC(19,4),
    ImponibSplitPay NUMERIC(19,4),
    ImpostaSplitPay NUMERIC(19,4),
    PlafondUtil NUMERIC(19,4),
    VersInEuro CITEXT,
    CreInEuro CITEXT,
    Art74CreCosto DOUBLE PRECISION,
    Art74Imponibile DOUBLE PRECISION,
    Art74Imposta DOUBLE PRECISION,
    VersEccez CITEXT,
    SubFornit CITEXT,
    ContrLiqTrim CITEXT,
    AliqMedia CITEXT,
    OpNonImp CITEXT,
    VariazPeriodPrec CITEXT,
    DichIntegrativa CITEXT,
    DataStampaDich DATE,
    Protocollo TEXT,
    DaTrasmettere CITEXT,
    IdentDichiaraz TEXT,
    ImpegnoTrasmContr CITEXT,
    ImpegnoTrasmTrasm CITEXT,
    FlagConferma CITEXT,
    IdentifTelematico TEXT,
    ProgrInInvioTelem INTEGER,
    VistoConformita CITEXT,
    ProRata INTEGER,
    Correttiva CITEXT,
    AcqBeniAmmort CITEXT,
    FirmaDich CITEXT,
    AnagrIncompl CITEXT,
    FormErrato CITEXT,
    RisNonConf CITEXT,
    ProtIdenModErrato CITEXT,
    DichNonCompil CITEXT,
    DichNonFirm CITEXT,
    DichModNonConf CITEXT,
    DichSmarrita CITEXT,
    PRIMARY KEY (Anno, DitAttivita, Periodo)
);

-- What the definitive print of a stored settlement printed beyond the columns of its row
-- (IvaDichPeriod), kept in the same transaction, for its reprint. Chiusura74Ter 1 is the
-- "Art. 74 Ter" closing of a travel activity, 0 every other. Figure and Righe are JSON texts:
-- the kept figures, and the row's return lines as the reprint reads them back.
CREATE TABLE IvaDichPeriodStampa (
    Anno SMALLINT NOT NULL,
    DitAttivita CITEXT NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    Chiusura74Ter SMALLINT NOT NULL DEFAULT 0,
    Figure TEXT,
    Righe TEXT,
    PRIMARY KEY (Anno, DitAttivita, Periodo, Chiusura74Ter)
);

-- Stored summary settlement over several VAT activities.
CREATE TABLE IvaDichPeriodRiep (
    Anno SMALLINT NOT NULL,
    NumCom SMALLINT NOT NULL,
    Modulo SMALLINT,
    Mese SMALLINT,
    Trimestre DOUBLE PRECISION,
    OpAttive NUMERIC(19,4),
    OpPass NUMERIC(19,4),
    IvaDebPeriodo NUMERIC(19,4),
    IvaCredPeriodo NUMERIC(19,4),
    DebRisultPeriodo NUMERIC(19,4),
    CredRisultPeriodo NUMERIC(19,4),
    CreditoAnnoPrec NUMERIC(19,4),
    IvaDichPerImp13 NUMERIC(19,4),
    IvaDichPerCamp3 CITEXT,
    CreditIvaComp NUMERIC(19,4),
    IvaDichPerCamp4 CITEXT,
    IvaDichPerCamp6 CITEXT,
    IvaDichPerCamp7 CITEXT,
    CredSpecDetr NUMERIC(19,4),
    CreditoCompRimasto NUMERIC(19,4),
    IvaNonVersMin NUMERIC(19,4),
    CreditoPrec NUMERIC(19,4),
    Interessi NUMERIC(19,4),
    IvaDovutaPer NUMERIC(19,4),
    IvaCreditoPer NUMERIC(19,4),
    ImpVersato NUMERIC(19,4),
    IvaDichPerImp8 NUMERIC(19,4),
    ImpDaVersare NUMERIC(19,4),
    AccontoVers NUMERIC(19,4),
    CredRimb NUMERIC(19,4),
    CredF24 NUMERIC(19,4),
    IvaDichPerImp6 NUMERIC(19,4),
    IvaDichPerImp14 NUMERIC(19,4),
    UNIQUE (Anno, NumCom, Modulo)
);

-- The program's own: what a periodic sheet of the summary settlement printed beyond the columns of
-- its row (IvaDichPeriodRiep), kept in the same transaction, for its reprint. Modulo 0 is the row
-- without one. CreditoAnno: the amount of "Credito anno precedente"; F24Tolti: the F24 offsets of
-- periods summed without the firm's credit that it took off the credit; F24Oltre: those beyond the
-- credit, charged to the period; CreditoNonUtilizzabile: the offsettable credit carried in that a
-- credit lowered since took away.
CREATE TABLE IvaDichPeriodRiepStampa (
    Anno SMALLINT NOT NULL,
    NumCom SMALLINT NOT NULL,
    Modulo SMALLINT NOT NULL DEFAULT 0,
    CreditoAnno NUMERIC(19,4),
    F24Tolti NUMERIC(19,4),
    F24Oltre NUMERIC(19,4),
    CreditoNonUtilizzabile NUMERIC(19,4),
    PRIMARY KEY (Anno, NumCom, Modulo)
);

-- Per-terminal scratch values (saved selections, phase of a final print).
CREATE TABLE AppoggioTemp (
    Utente CITEXT NOT NULL,
    IdProgramma CITEXT NOT NULL,
    IdCampo CITEXT NOT NULL,
    ValoreStringa TEXT,
    ValoreNumero DOUBLE PRECISION,
    ValoreData DATE,
    Valorememo TEXT,
    UNIQUE (Utente, IdProgramma, IdCampo)
);
