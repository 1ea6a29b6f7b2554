-- Common database of the suite (menu database), PostgreSQL dialect.
-- Codes are CITEXT; the loader runs CREATE EXTENSION IF NOT EXISTS citext first.
-- Kept column for column identical to comune.sqlite.sql.

-- Memo rows of the suite: five numbered memo texts with their descriptions per code.
CREATE TABLE Appoggio (
    Codice CITEXT NOT NULL,
    Memo1 TEXT,
    Memo2 TEXT,
    Memo3 TEXT,
    Memo4 TEXT,
    Memo5 TEXT,
    Descr1 TEXT,
    Descr2 TEXT,
    Descr3 TEXT,
    Descr4 TEXT,
    Descr5 TEXT,
    PRIMARY KEY (Codice)
);

-- Personal print fonts, registered as styles of every print job.
CREATE TABLE StaLasFontPers (
    Nome TEXT,
    Size DOUBLE PRECISION,
    Bold CITEXT,
    Italic CITEXT,
    Strike CITEXT,
    Underline CITEXT,
    Progressivo SMALLINT NOT NULL,
    PRIMARY KEY (Progressivo)
);

-- Menu entries with the captions of their prints.
CREATE TABLE MenuDett (
    Chiave CITEXT NOT NULL,
    ChiaveSec CITEXT NOT NULL DEFAULT '',
    Caption TEXT,
    DescPrg TEXT,
    PRIMARY KEY (Chiave, ChiaveSec)
);
