#pragma once

#include "Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class DbConnessioni;
class QSqlQueryModel;

// Recordsets addressed by a text handle. Rows stream forward from the database (going back
// re-reads the query), so reading large selections keeps memory flat. An updatable recordset
// writes rows back by the primary key of their table; nothing here throws, failures return
// false (or an empty handle) and leave their text in UltimoErrore.
class DbRecordset
{
public:
    static constexpr int Aggiornabile = 2;
    static constexpr int SoloLettura = 4;
    static constexpr int PassThrough = 64; // accepted; the text always reaches the database as written

    DbRecordset();
    ~DbRecordset();
    DbRecordset(const DbRecordset &) = delete;
    DbRecordset &operator=(const DbRecordset &) = delete;

    // Opens sql with positional "?" parameters and stands on its first row; empty on failure.
    QString Apri(DbConnessioni &db, const QString &chiave, const QString &sql, const QList<Variant> &parametri = {},
                 int tipo = SoloLettura, int opzioni = 0);
    void Chiudi(const QString &handle);

    bool Vuoto(const QString &handle) const; // no row when it was opened
    bool Fine(const QString &handle) const;  // past the last row
    bool Primo(const QString &handle);
    bool Succ(const QString &handle);
    qint32 NumRec(const QString &handle);

    // A column by name, case-blind, bare ("Col") or table-qualified ("Tab.Col").
    // Campo gives a Null as Empty (0, "", the empty date); CampoNull keeps it Null.
    Variant Campo(const QString &handle, const QString &nome) const;
    Variant CampoNull(const QString &handle, const QString &nome) const;
    // The position of a column as Campo finds it by name (-1 when there is none), and the column
    // read by it: a loop over many rows resolves its names once per query.
    int Posizione(const QString &handle, const QString &nome) const;
    Variant Campo(const QString &handle, int posizione) const;
    Variant CampoNull(const QString &handle, int posizione) const;
    // The value as stored, to quote it: on the embedded database a text kept in a column of numbers or
    // dates ('', a blank, a word) stays that text, where CampoNull reads it as Null; otherwise as
    // CampoNull.
    Variant CampoComeScritto(const QString &handle, const QString &nome) const;

    bool Nuovo(const QString &handle);    // start a new row
    bool Modifica(const QString &handle); // start editing the current row
    bool ScriviCampo(const QString &handle, const QString &nome, const Variant &valore);
    bool Aggiorna(const QString &handle); // write the new or edited row
    bool Cancella(const QString &handle); // delete the current row

    // Position of the current row counted from 0; going back to it also drops values
    // written to the row in a transaction since rolled back.
    qint64 LeggiSegnalibro(const QString &handle) const;
    bool VaiSegnalibro(const QString &handle, qint64 segnalibro);

    // A model of the same rows for a grid; owned by the recordset until Chiudi.
    QSqlQueryModel *RecordsetDao(const QString &handle);

    // Copy the current row of a source into a new row of this recordset, left open for
    // ScriviCampo and Aggiorna; CopiaTutti copies and writes every row of the source.
    // Columns go by name; source columns the target lacks are skipped.
    bool CopiaRec(const QString &handle, DbRecordset &origine, const QString &handleOrigine);
    bool CopiaTutti(const QString &handle, DbRecordset &origine, const QString &handleOrigine);

    QString UltimoErrore() const { return m_errore; }

    struct Cursore;

private:
    Cursore *Trova(const QString &handle) const;
    bool Errore(const QString &testo) const;

    QHash<QString, std::shared_ptr<Cursore>> m_cursori;
    // The cursor found last: a loop over one recordset reaches it without a lookup.
    mutable QString m_ultimoHandle;
    mutable Cursore *m_ultimo = nullptr;
    mutable QString m_errore;
};
