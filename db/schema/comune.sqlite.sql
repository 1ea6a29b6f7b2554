-- Common database of the suite (menu database), SQLite dialect.
-- Kept column for column identical to comune.postgres.sql.

-- Memo rows of the suite: five numbered memo texts with their descriptions per code.
CREATE TABLE Appoggio (
    Codice TEXT COLLATE NOCASE NOT NULL,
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
    Size REAL,
    Bold TEXT COLLATE NOCASE,
    Italic TEXT COLLATE NOCASE,
    Strike TEXT COLLATE NOCASE,
    Underline TEXT COLLATE NOCASE,
    Progressivo SMALLINT NOT NULL,
    PRIMARY KEY (Progressivo)
);

-- Menu entries with the captions of their prints.
CREATE TABLE MenuDett (
    Chiave TEXT COLLATE NOCASE NOT NULL,
    ChiaveSec TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Caption TEXT,
    DescPrg TEXT,
    PRIMARY KEY (Chiave, ChiaveSec)
);
