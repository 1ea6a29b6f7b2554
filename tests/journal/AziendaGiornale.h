#pragma once

#include "ContestoStampaLibro.h"
#include "DbConnessioni.h"
#include "EsitoStampa.h"
#include "SelGioBolla.h"
#include "SuDueMotori.h"
#include "Valuta.h"
#include "Variant.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "UscitaRegistra.h"

class OpzSta;
class StGioBolla;

// The recording back end that presses the stop button of the progress window, as a user does,
// when it is handed page pagina (0: as the job opens, before the first row).
class UscitaFermata : public UscitaRegistra
{
public:
    explicit UscitaFermata(int pagina);
    QString Apri(const ContestoUscita &c) override;
    QString Pagina(const PaginaStampa &p, bool ultima) override;

private:
    static void Ferma();
    int m_pagina;
};

// How a print is interrupted: the user stops it as page fermaAPagina is handed over (0: as the
// job opens, before the first row; -1: never), or the job cannot start (no file named).
struct Interruzione {
    int fermaAPagina = -1;
    bool rifiutata = false;
};

// The demo company of 2023 (120 registrations, balanced, nothing printed on the journal yet),
// in a temporary SQLite file or in a PostgreSQL database of its own reached through ODBC
// (SF_ODBC_CONNECT), with the menu parameters the menu would give and the notices and errors
// shown meanwhile.
class AziendaGiornale
{
public:
    enum class Motore { SQLite, PostgreSQL };

    // esistente: open a company another fixture made (its Nome()), without making a new one.
    explicit AziendaGiornale(Motore motore = Motore::SQLite, int registrazioni = 120,
                             const QString &esistente = {});
    ~AziendaGiornale();
    AziendaGiornale(const AziendaGiornale &) = delete;
    AziendaGiornale &operator=(const AziendaGiornale &) = delete;

    static constexpr int Anno = 2023;

    // What another process opens the company with: the file, or "ODBC;" and the connect text.
    QString Nome() const { return m_nome; }
    Motore motore;
    QTemporaryDir cartella;
    DbConnessioni db;
    QString conn;
    QHash<QString, QString> parametri; // key in lower case
    QStringList messaggi;              // "title: text"
    QStringList errori;

    ContestoStampaLibro Contesto();
    void ImpostaParPers(const QString &sezione, const QString &chiave, const QString &valore);
    // Some entries with a free description, some lines with a description of their own.
    void Descrizioni();

    // A print of the whole year 2023 as the window prepares it: every data column, portrait,
    // numbered pages, continuing from the year's stored counters (last line, progressives, last
    // page), by terminal T1.
    SelGioBolla Selezioni(int tipoStampa = 0);
    // Options of a fixed-length text print (132 columns, 66 lines, 2 blank lines top and bottom).
    std::unique_ptr<OpzSta> OpzioniTesto(int colonne = 132, int righe = 66);

    struct Stampato {
        EsitoStampa esito = EsitoStampa::Fallita;
        QString testo; // pages as lines joined by "\n"
        qint32 paginaSuccessiva = 0;
    };
    // The journal printed to fixed-length text from page primaPagina of year Anno, on pages of
    // righe lines.
    Stampato StampaTesto(SelGioBolla &sel, int primaPagina = 1, Interruzione interruzione = Interruzione(),
                         int righe = 66);
    // The journal printed in graphic mode, as to a printer, to the back end given, from page 1 of
    // year Anno.
    Stampato StampaGrafica(SelGioBolla &sel, std::unique_ptr<UscitaStampa> uscita);
    // The same as the print a protocol runs; its text goes to stampati.
    std::function<EsitoStampa()> Lancio(SelGioBolla &sel, int primaPagina = 1,
                                        Interruzione interruzione = Interruzione(), int righe = 66);
    QStringList stampati;

    void Esegui(const QString &sql, const QList<Variant> &parametri = {});
    // The first column, named v, of every row joined by "\n".
    QString Valore(const QString &sql, const QList<Variant> &parametri = {});
    qint64 Conta(const QString &sql, const QList<Variant> &parametri = {});
    // Money of one expression (v), exact to the ten-thousandth.
    Valuta Somma(const QString &sql, const QList<Variant> &parametri = {});

    // The year's counters "UltRiga ProgrDare ProgrAvere DataUltArt UltPag".
    QString Contatori();
    // Journal states of the entries: "headers <state> <count>" and "lines <state> <count>" by state.
    QString Stati();
    // The phase rows "terminal phase".
    QString Fasi();

private:
    QString m_nome;
    QString m_dbPg;  // the PostgreSQL database made for this company
    QString m_admin; // the connect text of the server's own database
};
