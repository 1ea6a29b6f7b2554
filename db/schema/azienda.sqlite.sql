-- Company database schema, SQLite dialect.
-- Dates are ISO text (yyyy-mm-dd) in DATE columns; money is NUMERIC; codes compare without case (COLLATE NOCASE).
-- Kept column for column identical to azienda.postgres.sql.

-- Accounting entry headers (prima nota): one row per registration.
CREATE TABLE MovPnTes (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    DataReg DATE,
    Causale TEXT COLLATE NOCASE,
    DescrCausale TEXT,
    DescrAgg TEXT,
    DescrLib TEXT,
    PreDoc TEXT COLLATE NOCASE,
    NumDoc TEXT COLLATE NOCASE,
    DataDoc DATE,
    PreProt TEXT COLLATE NOCASE,
    NumProt INTEGER,
    DataProt DATE,
    AnnoIva SMALLINT,
    PeriodoIva SMALLINT,
    RifAnniPrec TEXT COLLATE NOCASE,
    IvaPerCassa TEXT COLLATE NOCASE DEFAULT 'N',
    StatoIva TEXT COLLATE NOCASE,
    StatoGio TEXT COLLATE NOCASE,
    DataIncasso DATE,
    PreDocOrig TEXT COLLATE NOCASE,
    NumDocOrig TEXT COLLATE NOCASE,
    DataDocOrig DATE,
    DatiIntraCee TEXT,
    InValuta TEXT COLLATE NOCASE,
    Moneta TEXT COLLATE NOCASE,
    Cambio REAL,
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
    TipoPartita TEXT COLLATE NOCASE,
    GruppoPartita TEXT COLLATE NOCASE,
    MastroPartita TEXT COLLATE NOCASE,
    ContoPartita TEXT COLLATE NOCASE,
    TipoCPartita TEXT COLLATE NOCASE,
    GruppoCPartita TEXT COLLATE NOCASE,
    MastroCPartita TEXT COLLATE NOCASE,
    ContoCPartita TEXT COLLATE NOCASE,
    DareAvere TEXT COLLATE NOCASE,
    Importo NUMERIC,
    ImportoMon NUMERIC,
    Imposta NUMERIC,
    ImpostaMon NUMERIC,
    ImpostaIndetr NUMERIC,
    Cambio REAL,
    Iva TEXT COLLATE NOCASE,
    DescrAgg TEXT,
    PreDoc TEXT COLLATE NOCASE,
    NumDoc TEXT COLLATE NOCASE,
    DataDoc DATE,
    PreProt TEXT COLLATE NOCASE,
    NumProt INTEGER,
    DataProt DATE,
    StatoGio TEXT COLLATE NOCASE,
    IvaPerCassa TEXT COLLATE NOCASE,
    BeneUsato TEXT COLLATE NOCASE,
    PRIMARY KEY (Anno, NumReg, RigReg)
);
CREATE INDEX MovPnDett_GruppoPartita_MastroPartita_ContoPartita ON MovPnDett (GruppoPartita, MastroPartita, ContoPartita);

-- VAT lines of a registration.
CREATE TABLE MovPnIva (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigaIva INTEGER NOT NULL,
    Iva TEXT COLLATE NOCASE,
    Imponibile NUMERIC,
    Imposta NUMERIC,
    ImponibileND NUMERIC,
    ImpostaND NUMERIC,
    ImpVentilazione NUMERIC,
    TipoPartita TEXT COLLATE NOCASE,
    GruppoPartita TEXT COLLATE NOCASE,
    MastroPartita TEXT COLLATE NOCASE,
    ContoPartita TEXT COLLATE NOCASE,
    PRIMARY KEY (Anno, NumReg, RigaIva)
);
CREATE INDEX MovPnIva_Iva ON MovPnIva (Iva);

-- Accounting causals and their VAT behaviour.
CREATE TABLE Causali (
    Causale TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    TipoReg TEXT COLLATE NOCASE,
    TipoCausale TEXT COLLATE NOCASE,
    SegnoPrinc TEXT COLLATE NOCASE,
    NotaVar TEXT COLLATE NOCASE,
    FattDett TEXT COLLATE NOCASE,
    Trasportatori TEXT COLLATE NOCASE,
    IntraCee TEXT COLLATE NOCASE,
    RevCharge TEXT COLLATE NOCASE,
    ImportNoCee TEXT COLLATE NOCASE,
    ImportAutRsm TEXT COLLATE NOCASE,
    SplitPay TEXT COLLATE NOCASE,
    RegimeMargine TEXT COLLATE NOCASE,
    AcqMarg TEXT COLLATE NOCASE,
    MargNormExp TEXT COLLATE NOCASE,
    RegInsoluto TEXT COLLATE NOCASE,
    PRIMARY KEY (Causale)
);

-- VAT codes.
CREATE TABLE TabIva (
    Iva TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    DescrizioneBreve TEXT,
    Aliquota REAL,
    TipoIva TEXT COLLATE NOCASE,
    PercNonDetr REAL,
    PercDetrIvaAgri REAL,
    IvaMargine REAL,
    AggPlafond TEXT COLLATE NOCASE,
    CodVentSpec TEXT COLLATE NOCASE,
    RevCharge TEXT COLLATE NOCASE,
    AllegCF TEXT COLLATE NOCASE,
    ImpIvaNonEsp TEXT COLLATE NOCASE,
    FornImpSenzaSepDic TEXT COLLATE NOCASE,
    EsclBollato TEXT COLLATE NOCASE,
    CessIntraCee TEXT COLLATE NOCASE,
    ServCee TEXT COLLATE NOCASE,
    OpAttPass TEXT COLLATE NOCASE,
    A74InterCee TEXT COLLATE NOCASE,
    A74InterFuoriCee TEXT COLLATE NOCASE,
    A74InterMisti TEXT COLLATE NOCASE,
    A74InterMistiNoCee TEXT COLLATE NOCASE,
    A74IvaArt74Ter TEXT COLLATE NOCASE,
    PRIMARY KEY (Iva)
);

-- Chart of accounts, customers and suppliers included.
CREATE TABLE PianoConti (
    Tipo TEXT COLLATE NOCASE,
    Gruppo TEXT COLLATE NOCASE NOT NULL,
    Mastro TEXT COLLATE NOCASE NOT NULL,
    Conto TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    Indirizzo TEXT,
    CAP TEXT,
    Localita TEXT,
    Pr TEXT COLLATE NOCASE,
    Stato TEXT COLLATE NOCASE,
    PartIva TEXT,
    CodFisc TEXT,
    CliForFittizio TEXT COLLATE NOCASE,
    Cointest TEXT COLLATE NOCASE,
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
    Gruppo TEXT COLLATE NOCASE NOT NULL,
    Mastro TEXT COLLATE NOCASE NOT NULL,
    Conto TEXT COLLATE NOCASE NOT NULL,
    Datavar DATE NOT NULL,
    Descrizione TEXT,
    Indirizzo TEXT,
    CAP TEXT,
    Localita TEXT,
    Pr TEXT COLLATE NOCASE,
    PRIMARY KEY (Gruppo, Mastro, Conto, Datavar)
);

-- Joint-holder groups of accounts.
CREATE TABLE PdcCointTest (
    Cointest TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    PRIMARY KEY (Cointest)
);

-- Member accounts of a joint-holder group.
CREATE TABLE PdcCointDett (
    Cointest TEXT COLLATE NOCASE NOT NULL,
    Gruppo TEXT COLLATE NOCASE NOT NULL,
    Mastro TEXT COLLATE NOCASE NOT NULL,
    Conto TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (Cointest, Gruppo, Mastro, Conto)
);

-- Countries.
CREATE TABLE Stati (
    Stato TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    Iso TEXT COLLATE NOCASE,
    PRIMARY KEY (Stato)
);

-- Used goods traded under the margin scheme.
CREATE TABLE BeniUsati (
    BeneUsato TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    PRIMARY KEY (BeneUsato)
);

-- Banks offered by the bank lookup (code, name, ABI and CAB).
CREATE TABLE Banche (
    Banca TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    ABI TEXT COLLATE NOCASE,
    CAB TEXT COLLATE NOCASE,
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
    Moneta TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    NumDec SMALLINT,
    NumDecGest SMALLINT,
    Operatore TEXT COLLATE NOCASE,
    Cee TEXT COLLATE NOCASE,
    PRIMARY KEY (Moneta)
);

-- VAT activities of the company.
CREATE TABLE DitAttivita (
    DitAttivita TEXT COLLATE NOCASE NOT NULL,
    Descrizione TEXT,
    PRIMARY KEY (DitAttivita)
);

-- Accounting years with the general journal counters.
CREATE TABLE TabEseCoge (
    Anno SMALLINT NOT NULL,
    TipoContabilita TEXT COLLATE NOCASE,
    UltRigaGiornale INTEGER,
    ProgrDareGio NUMERIC,
    ProgrAvereGio NUMERIC,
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
    TipoReg TEXT COLLATE NOCASE NOT NULL,
    Pref TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Attivita TEXT COLLATE NOCASE,
    Intestazione TEXT,
    Trasportatori TEXT COLLATE NOCASE,
    RegimeMargine TEXT COLLATE NOCASE,
    UltDocStam INTEGER,
    DataUltDocStam DATE,
    UltPagRegistro INTEGER,
    PercDetrAcq REAL,
    PercDetrAcqAnnuale REAL,
    PRIMARY KEY (Anno, TipoReg, Pref)
);

-- The program's own, beside LibriIva: per book and year, the last document a VAT register or
-- margin-scheme book printed before it kept each document whole on one sheet (its protocol and
-- protocol date). Documents up to it reprint as they were printed.
CREATE TABLE LibriIvaStampa (
    Anno SMALLINT NOT NULL,
    TipoReg TEXT COLLATE NOCASE NOT NULL,
    Pref TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    UltDocPrimaRegola INTEGER NOT NULL,
    DataUltDocPrimaRegola DATE,
    PRIMARY KEY (Anno, TipoReg, Pref)
);

-- Initial VAT data of a year and VAT activity, with the last update and closing.
CREATE TABLE IvaRiep (
    Anno SMALLINT NOT NULL,
    DitAttivita TEXT COLLATE NOCASE NOT NULL,
    TipoLiq TEXT COLLATE NOCASE,
    Plafond TEXT COLLATE NOCASE,
    PercDetrAcq REAL,
    PercDetrAcqAnnuale REAL,
    PercRecVend REAL,
    ImpMinVersIva NUMERIC,
    CreditoInizioAnno NUMERIC,
    DebitoInizioAnno NUMERIC,
    IncrIvaTrim REAL,
    Art74Ter TEXT COLLATE NOCASE,
    DataUltAgg DATE,
    DataUltChius DATE,
    UltPerElab SMALLINT,
    Art74UltPerElab SMALLINT,
    CredIniMargine NUMERIC,
    Art74TerCredCosIni REAL,
    IvaPerCassaUltAgg DATE,
    PRIMARY KEY (Anno, DitAttivita)
);

-- VAT plafond available and used, per year, period (0 = whole year) and activity.
CREATE TABLE Plafond (
    Anno SMALLINT NOT NULL,
    Periodo SMALLINT NOT NULL,
    DitAttivita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Plafond NUMERIC DEFAULT 0,
    PlafondUtil NUMERIC DEFAULT 0,
    PRIMARY KEY (Anno, Periodo, DitAttivita)
);

-- VAT progressives by year, VAT code, register kind, prefix and period.
CREATE TABLE IvaProg (
    Anno SMALLINT NOT NULL,
    Iva TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    TipoReg TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Pref TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    Imponibile NUMERIC DEFAULT 0,
    Imposta NUMERIC DEFAULT 0,
    ImponibileND NUMERIC DEFAULT 0,
    ImpostaND NUMERIC DEFAULT 0,
    ImponibCee NUMERIC DEFAULT 0,
    ImpostaCee NUMERIC DEFAULT 0,
    ImponibRevCharge NUMERIC DEFAULT 0,
    ImpostaRevCharge NUMERIC DEFAULT 0,
    ImponibAutImpNoCee NUMERIC DEFAULT 0,
    ImpostaAutImpNoCee NUMERIC DEFAULT 0,
    ImponibAutImpRSM NUMERIC DEFAULT 0,
    ImpostaAutImpRSM NUMERIC DEFAULT 0,
    ImponibSosp NUMERIC DEFAULT 0,
    ImpostaSosp NUMERIC DEFAULT 0,
    ImponibSplitPayIncSosp NUMERIC DEFAULT 0,
    ImpostaSplitPayIncSosp NUMERIC DEFAULT 0,
    ImponibSplitPay NUMERIC DEFAULT 0,
    ImpostaSplitPay NUMERIC DEFAULT 0,
    ImponibSospIncPag NUMERIC DEFAULT 0,
    ImpostaSospIncPag NUMERIC DEFAULT 0,
    ImponibSospIncPagAnno NUMERIC DEFAULT 0,
    ImpostaSospIncPagAnno NUMERIC DEFAULT 0,
    ImponibTrasp NUMERIC DEFAULT 0,
    ImpostaTrasp NUMERIC DEFAULT 0,
    BaseVentilaz NUMERIC DEFAULT 0,
    ImponibIvaCassa NUMERIC DEFAULT 0,
    ImpostaIvaCassa NUMERIC DEFAULT 0,
    ImponibIvaCassaIncPag NUMERIC DEFAULT 0,
    ImpostaIvaCassaIncPag NUMERIC DEFAULT 0,
    ImponibIvaCassaIncPagAnno NUMERIC DEFAULT 0,
    ImpostaIvaCassaIncPagAnno NUMERIC DEFAULT 0,
    ImponibIvaCassaIncPagScad NUMERIC DEFAULT 0,
    ImpostaIvaCassaIncPagScad NUMERIC DEFAULT 0,
    PRIMARY KEY (Anno, Iva, TipoReg, Pref, Periodo)
);

-- Working twin of IvaProg for simulations (same columns, same order).
CREATE TABLE IvaProgApp (
    Anno SMALLINT NOT NULL,
    Iva TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    TipoReg TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Pref TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    Imponibile NUMERIC DEFAULT 0,
    Imposta NUMERIC DEFAULT 0,
    ImponibileND NUMERIC DEFAULT 0,
    ImpostaND NUMERIC DEFAULT 0,
    ImponibCee NUMERIC DEFAULT 0,
    ImpostaCee NUMERIC DEFAULT 0,
    ImponibRevCharge NUMERIC DEFAULT 0,
    ImpostaRevCharge NUMERIC DEFAULT 0,
    ImponibAutImpNoCee NUMERIC DEFAULT 0,
    ImpostaAutImpNoCee NUMERIC DEFAULT 0,
    ImponibAutImpRSM NUMERIC DEFAULT 0,
    ImpostaAutImpRSM NUMERIC DEFAULT 0,
    ImponibSosp NUMERIC DEFAULT 0,
    ImpostaSosp NUMERIC DEFAULT 0,
    ImponibSplitPayIncSosp NUMERIC DEFAULT 0,
    ImpostaSplitPayIncSosp NUMERIC DEFAULT 0,
    ImponibSplitPay NUMERIC DEFAULT 0,
    ImpostaSplitPay NUMERIC DEFAULT 0,
    ImponibSospIncPag NUMERIC DEFAULT 0,
    ImpostaSospIncPag NUMERIC DEFAULT 0,
    ImponibSospIncPagAnno NUMERIC DEFAULT 0,
    ImpostaSospIncPagAnno NUMERIC DEFAULT 0,
    ImponibTrasp NUMERIC DEFAULT 0,
    ImpostaTrasp NUMERIC DEFAULT 0,
    BaseVentilaz NUMERIC DEFAULT 0,
    ImponibIvaCassa NUMERIC DEFAULT 0,
    ImpostaIvaCassa NUMERIC DEFAULT 0,
    ImponibIvaCassaIncPag NUMERIC DEFAULT 0,
    ImpostaIvaCassaIncPag NUMERIC DEFAULT 0,
    ImponibIvaCassaIncPagAnno NUMERIC DEFAULT 0,
    ImpostaIvaCassaIncPagAnno NUMERIC DEFAULT 0,
    ImponibIvaCassaIncPagScad NUMERIC DEFAULT 0,
    ImpostaIvaCassaIncPagScad NUMERIC DEFAULT 0,
    PRIMARY KEY (Anno, Iva, TipoReg, Pref, Periodo)
);

-- Receipts still to be spread by ventilation, per year, activity and period.
CREATE TABLE IvaProgPeriod (
    Anno SMALLINT NOT NULL,
    DitAttivita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    IncassiDaVent NUMERIC DEFAULT 0,
    PRIMARY KEY (Anno, DitAttivita, Periodo)
);

-- Working twin of IvaProgPeriod for simulations (same columns, same order).
CREATE TABLE IvaProgPeriodApp (
    Anno SMALLINT NOT NULL,
    DitAttivita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    IncassiDaVent NUMERIC DEFAULT 0,
    PRIMARY KEY (Anno, DitAttivita, Periodo)
);

-- Customer and supplier VAT totals per year and account (own rows and joint-holder rows).
CREATE TABLE PdcProgIva (
    Anno SMALLINT NOT NULL,
    PartTipo TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    CoPartGruppo TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    CoPartMastro TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    CoPartConto TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    CliCoint TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Imponibile NUMERIC DEFAULT 0,
    Imposta NUMERIC DEFAULT 0,
    Esente NUMERIC DEFAULT 0,
    NumFat INTEGER DEFAULT 0,
    CFImpon NUMERIC DEFAULT 0,
    CFImposta NUMERIC DEFAULT 0,
    CFEsente NUMERIC DEFAULT 0,
    CFNonImpon NUMERIC DEFAULT 0,
    CFImpNonEsposto NUMERIC DEFAULT 0,
    FornImpSenzaSepDic NUMERIC DEFAULT 0,
    ImponRifAnnoPrec NUMERIC DEFAULT 0,
    ImpostaRifAnnoPrec NUMERIC DEFAULT 0,
    EsenteRifAnnoPrec NUMERIC DEFAULT 0,
    NonImponRifAnnoPrec NUMERIC DEFAULT 0,
    ImpNonEspostoRifAnnoPrec NUMERIC DEFAULT 0,
    FornImpSenzaSepDicAnnoPrec NUMERIC DEFAULT 0,
    PRIMARY KEY (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, CliCoint)
);

-- Cash-basis VAT register: one header per invoice under the scheme.
CREATE TABLE MovPnCassaTes (
    Identif INTEGER NOT NULL,
    PreDoc TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    NumDoc TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    DataDoc DATE NOT NULL,
    GruppoPartita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    MastroPartita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    ContoPartita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    DataSaldo DATE,
    ImpTotale NUMERIC,
    ImpNotaVar NUMERIC DEFAULT 0,
    Saldato TEXT COLLATE NOCASE,
    SegnoPrinc TEXT COLLATE NOCASE,
    TipoReg TEXT COLLATE NOCASE,
    AnnoIva SMALLINT,
    PeriodoIva SMALLINT,
    PreProt TEXT COLLATE NOCASE,
    NumProt INTEGER,
    DataProt DATE,
    ImportoFineAnno NUMERIC,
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
    PreDoc TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    NumDoc TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    DataDoc DATE NOT NULL,
    GruppoPartita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    MastroPartita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    ContoPartita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    DataSaldo DATE,
    ImpTotale NUMERIC,
    ImpNotaVar NUMERIC DEFAULT 0,
    Saldato TEXT COLLATE NOCASE,
    SegnoPrinc TEXT COLLATE NOCASE,
    TipoReg TEXT COLLATE NOCASE,
    AnnoIva SMALLINT,
    PeriodoIva SMALLINT,
    PreProt TEXT COLLATE NOCASE,
    NumProt INTEGER,
    DataProt DATE,
    ImportoFineAnno NUMERIC,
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
    Iva TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigIva INTEGER,
    Imponibile NUMERIC DEFAULT 0,
    Imposta NUMERIC DEFAULT 0,
    ImponibileVar NUMERIC DEFAULT 0,
    ImpostaVar NUMERIC DEFAULT 0,
    PRIMARY KEY (Identif, Iva)
);

-- Working twin of MovPnCassaDet for simulations (same columns, same order).
CREATE TABLE MovPnCassaDetApp (
    Identif INTEGER NOT NULL,
    Iva TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigIva INTEGER,
    Imponibile NUMERIC DEFAULT 0,
    Imposta NUMERIC DEFAULT 0,
    ImponibileVar NUMERIC DEFAULT 0,
    ImpostaVar NUMERIC DEFAULT 0,
    PRIMARY KEY (Identif, Iva)
);

-- Collections and payments booked on a cash-basis invoice header.
CREATE TABLE MovPnCassaIncassi (
    Identif INTEGER NOT NULL,
    AnnoReg SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigReg INTEGER NOT NULL,
    Importo NUMERIC,
    DareAvere TEXT COLLATE NOCASE,
    AnnoMovIva SMALLINT,
    NumRegMovIva INTEGER,
    IncNotaVar TEXT COLLATE NOCASE,
    PRIMARY KEY (Identif, AnnoReg, NumReg, RigReg)
);
CREATE INDEX MovPnCassaIncassi_AnnoReg_NumReg ON MovPnCassaIncassi (AnnoReg, NumReg);

-- Working twin of MovPnCassaIncassi for simulations (same columns, same order).
CREATE TABLE MovPnCassaIncassiApp (
    Identif INTEGER NOT NULL,
    AnnoReg SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigReg INTEGER NOT NULL,
    Importo NUMERIC,
    DareAvere TEXT COLLATE NOCASE,
    AnnoMovIva SMALLINT,
    NumRegMovIva INTEGER,
    IncNotaVar TEXT COLLATE NOCASE,
    PRIMARY KEY (Identif, AnnoReg, NumReg, RigReg)
);
CREATE INDEX MovPnCassaIncassiApp_AnnoReg_NumReg ON MovPnCassaIncassiApp (AnnoReg, NumReg);

-- Split of collections, payments and expiries over VAT codes and settlement periods (several rows may share a key).
CREATE TABLE MovPnCassaIncDet (
    Identif INTEGER NOT NULL,
    Iva TEXT COLLATE NOCASE,
    AnnoPer SMALLINT,
    Periodo SMALLINT,
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigReg INTEGER,
    Imponibile NUMERIC,
    Imposta NUMERIC,
    PassatoAnno TEXT COLLATE NOCASE
);
CREATE INDEX MovPnCassaIncDet_Identif_Iva ON MovPnCassaIncDet (Identif, Iva);
CREATE INDEX MovPnCassaIncDet_AnnoPer_Periodo ON MovPnCassaIncDet (AnnoPer, Periodo);

-- Working twin of MovPnCassaIncDet for simulations (same columns, same order).
CREATE TABLE MovPnCassaIncDetApp (
    Identif INTEGER NOT NULL,
    Iva TEXT COLLATE NOCASE,
    AnnoPer SMALLINT,
    Periodo SMALLINT,
    AnnoReg SMALLINT,
    NumReg INTEGER,
    RigReg INTEGER,
    Imponibile NUMERIC,
    Imposta NUMERIC,
    PassatoAnno TEXT COLLATE NOCASE
);
CREATE INDEX MovPnCassaIncDetApp_Identif_Iva ON MovPnCassaIncDetApp (Identif, Iva);
CREATE INDEX MovPnCassaIncDetApp_AnnoPer_Periodo ON MovPnCassaIncDetApp (AnnoPer, Periodo);

-- Company's general data of the periodic VAT return (one row, read only).
CREATE TABLE IvaDichPeriodGen (
    LireEuro TEXT COLLATE NOCASE,
    Banca TEXT COLLATE NOCASE,
    AbiVersam TEXT COLLATE NOCASE,
    CabVersam TEXT COLLATE NOCASE,
    FirmaDich TEXT COLLATE NOCASE,
    AnagrIncompl TEXT COLLATE NOCASE,
    FormErrato TEXT COLLATE NOCASE,
    RisNonConf TEXT COLLATE NOCASE,
    ProtIdenModErrato TEXT COLLATE NOCASE,
    DichNonCompil TEXT COLLATE NOCASE,
    DichNonFirm TEXT COLLATE NOCASE,
    DichModNonConf TEXT COLLATE NOCASE,
    DichSmarrita TEXT COLLATE NOCASE,
    MezzoVersIva TEXT
);

-- Stored VAT settlement of one activity and period (98 annual, 13 art. 74-ter annual).
CREATE TABLE IvaDichPeriod (
    Anno SMALLINT NOT NULL,
    DitAttivita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Periodo SMALLINT NOT NULL,
    OpAttive NUMERIC,
    CessIntra NUMERIC,
    OpPass NUMERIC,
    AcqIntra NUMERIC,
    IvaDichPerImp10 NUMERIC,
    ImponOro NUMERIC,
    ImpostaOro NUMERIC,
    IvaDebPeriodo NUMERIC,
    IvaCredPeriodo NUMERIC,
    DebRisultPeriodo NUMERIC,
    CredRisultPeriodo NUMERIC,
    VarImpPrecDeb NUMERIC,
    VarImpPrecCred NUMERIC,
    IvaNonVersPrec NUMERIC,
    IvaNonVersPrecCr NUMERIC,
    IvaDichPerImp5 NUMERIC,
    IvaNonVersMin NUMERIC,
    CreditoPrec NUMERIC,
    CreditIvaComp NUMERIC,
    IvaDovutaPer NUMERIC,
    IvaCreditoPer NUMERIC,
    CredF24InfraAnn REAL,
    IvaDichPerImp6 REAL,
    IvaDichPerImp7 REAL,
    IvaDichPerCamp3 TEXT COLLATE NOCASE,
    IvaDichPerCamp6 TEXT COLLATE NOCASE,
    IvaDichPerImp13 NUMERIC,
    IvaDichPerImp14 NUMERIC,
    CredSpecDetr NUMERIC,
    Interessi NUMERIC,
    ImpDaVersare NUMERIC,
    ImpVersato NUMERIC,
    DataVersam DATE,
    Banca TEXT COLLATE NOCASE,
    AbiVersam TEXT COLLATE NOCASE,
    CabVersam TEXT COLLATE NOCASE,
    IvaDichPerCamp2 TEXT COLLATE NOCASE,
    AccontoVers NUMERIC,
    IvaDichPerCamp7 TEXT COLLATE NOCASE,
    CredF24 NUMERIC,
    CredRimb NUMERIC,
    ImponibSosp NUMERIC,
    ImpostaSosp NUMERIC,
    ImponibSospAcq NUMERIC,
    ImpostaSospAcq NUMERIC,
    ImponibSospInc NUMERIC,
    ImpostaSospInc NUMERIC,
    ImponibSospPag NUMERIC,
    ImpostaSospPag NUMERIC,
    ImponibSospIncAnno NUMERIC,
    ImpostaSospIncAnno NUMERIC,
    ImponibSospPagAnno NUMERIC,
    ImpostaSospPagAnno NUMERIC,
    ImponibIvaCassa NUMERIC,
    ImpostaIvaCassa NUMERIC,
    ImponibIvaCassaAcq NUMERIC,
    ImpostaIvaCassaAcq NUMERIC,
    ImponibIvaCassaInc NUMERIC,
    ImpostaIvaCassaInc NUMERIC,
    ImponibIvaCassaPag NUMERIC,
    ImpostaIvaCassaPag NUMERIC,
    ImponibIvaCassaIncAnno NUMERIC,
    ImpostaIvaCassaIncAnno NUMERIC,
    ImponibIvaCassaPagAnno NUMERIC,
    ImpostaIvaCassaPagAnno NUMERIC,
    ImponibIvaCassaIncAnnoScad NUMERIC,
    ImpostaIvaCassaIncAnnoScad NUMERIC,
    ImponibIvaCassaPagAnnoScad NUMERIC,
    ImpostaIvaCassaPagAnnoScad NUMERIC,
    ImponibSplitPay NUMERIC,
    ImpostaSplitPay NUMERIC,
    PlafondUtil NUMERIC,
    VersInEuro TEXT COLLATE NOCASE,
    CreInEuro TEXT COLLATE NOCASE,
    Art74CreCosto REAL,
    Art74Imponibile REAL,
    Art74Imposta REAL,
    VersEccez TEXT COLLATE NOCASE,
    SubFornit TEXT COLLATE NOCASE,
    ContrLiqTrim TEXT COLLATE NOCASE,
    AliqMedia TEXT COLLATE NOCASE,
    OpNonImp TEXT COLLATE NOCASE,
    VariazPeriodPrec TEXT COLLATE NOCASE,
    DichIntegrativa TEXT COLLATE NOCASE,
    DataStampaDich DATE,
    Protocollo TEXT,
    DaTrasmettere TEXT COLLATE NOCASE,
    IdentDichiaraz TEXT,
    ImpegnoTrasmContr TEXT COLLATE NOCASE,
    ImpegnoTrasmTrasm TEXT COLLATE NOCASE,
    FlagConferma TEXT COLLATE NOCASE,
    IdentifTelematico TEXT,
    ProgrInInvioTelem INTEGER,
    VistoConformita TEXT COLLATE NOCASE,
    ProRata INTEGER,
    Correttiva TEXT COLLATE NOCASE,
    AcqBeniAmmort TEXT COLLATE NOCASE,
    FirmaDich TEXT COLLATE NOCASE,
    AnagrIncompl TEXT COLLATE NOCASE,
    FormErrato TEXT COLLATE NOCASE,
    RisNonConf TEXT COLLATE NOCASE,
    ProtIdenModErrato TEXT COLLATE NOCASE,
    DichNonCompil TEXT COLLATE NOCASE,
    DichNonFirm TEXT COLLATE NOCASE,
    DichModNonConf TEXT COLLATE NOCASE,
    DichSmarrita TEXT COLLATE NOCASE,
    PRIMARY KEY (Anno, DitAttivita, Periodo)
);

-- What the definitive print of a stored settlement printed beyond the columns of its row
-- (IvaDichPeriod), kept in the same transaction, for its reprint. Chiusura74Ter 1 is the
-- "Art. 74 Ter" closing of a travel activity, 0 every other. Figure and Righe are JSON texts:
-- the kept figures, and the row's return lines as the reprint reads them back.
CREATE TABLE IvaDichPeriodStampa (
    Anno SMALLINT NOT NULL,
    DitAttivita TEXT COLLATE NOCASE NOT NULL DEFAULT '',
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
    Trimestre REAL,
    OpAttive NUMERIC,
    OpPass NUMERIC,
    IvaDebPeriodo NUMERIC,
    IvaCredPeriodo NUMERIC,
    DebRisultPeriodo NUMERIC,
    CredRisultPeriodo NUMERIC,
    CreditoAnnoPrec NUMERIC,
    IvaDichPerImp13 NUMERIC,
    IvaDichPerCamp3 TEXT COLLATE NOCASE,
    CreditIvaComp NUMERIC,
    IvaDichPerCamp4 TEXT COLLATE NOCASE,
    IvaDichPerCamp6 TEXT COLLATE NOCASE,
    IvaDichPerCamp7 TEXT COLLATE NOCASE,
    CredSpecDetr NUMERIC,
    CreditoCompRimasto NUMERIC,
    IvaNonVersMin NUMERIC,
    CreditoPrec NUMERIC,
    Interessi NUMERIC,
    IvaDovutaPer NUMERIC,
    IvaCreditoPer NUMERIC,
    ImpVersato NUMERIC,
    IvaDichPerImp8 NUMERIC,
    ImpDaVersare NUMERIC,
    AccontoVers NUMERIC,
    CredRimb NUMERIC,
    CredF24 NUMERIC,
    IvaDichPerImp6 NUMERIC,
    IvaDichPerImp14 NUMERIC,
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
    CreditoAnno NUMERIC,
    F24Tolti NUMERIC,
    F24Oltre NUMERIC,
    CreditoNonUtilizzabile NUMERIC,
    PRIMARY KEY (Anno, NumCom, Modulo)
);

-- Per-terminal scratch values (saved selections, phase of a final print).
CREATE TABLE AppoggioTemp (
    Utente TEXT COLLATE NOCASE NOT NULL,
    IdProgramma TEXT COLLATE NOCASE NOT NULL,
    IdCampo TEXT COLLATE NOCASE NOT NULL,
    ValoreStringa TEXT,
    ValoreNumero REAL,
    ValoreData DATE,
    Valorememo TEXT,
    UNIQUE (Utente, IdProgramma, IdCampo)
);
