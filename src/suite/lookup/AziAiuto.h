#pragma once

#include "ElencoAiuto.h"
#include "ParamAiuto.h"
#include "ParamCampo.h"
#include "Variant.h"
#include "frmAiuto.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class DbConnessioni;
class MenuClient;
struct DefinizioneAiuto;

// The suite's lookup component: lookup windows over the company's tables ("DitAttivita",
// "Banca", "Conto") opened on a field, and the decoding of a typed code into its description.
// Failures (an unknown lookup, a table that cannot be read) throw ErroreAiuto.
class AziAiuto : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *Inesistente = "** INESISTENTE **";

    explicit AziAiuto(QObject *parent = nullptr);
    ~AziAiuto() override;

    // The program's main window, menu link, company database and colours (the suite's form).
    void Inizializza(QWidget *pgFormPrinc, MenuClient *pgMenu, DbConnessioni *pgDb, const QString &psConn,
                     qint32 plColFinestra, qint32 plColErrore, const QString &psCodAiuto = {},
                     const QString &psFormatoData = QStringLiteral("dd/mm/yyyy"));

    // Opens the lookup psChiave on a field. piTasto 114 (F3) lists the rows whose description
    // holds the field's text; any other key (F2, F4 to F12, or a negative key when the program
    // opens the window itself) lists every row and stands on the first code from the field's
    // text on. pvMaschera is an account-kind mask. psColonne lists the columns ("§pri§" code and
    // description, "§dop§" the usual others, or column names of the table). Answers 1, with
    // piScelto -1 when a row was chosen (field and description filled, "RetField" and "Text"
    // set, RetVal gives the row); when no row matches and "RetZeroRec" is 1 the window does
    // not open and the description reads "** INESISTENTE **" (a window left without a choice
    // clears that mark). Empty when a lookup window is
    // already waiting.
    Variant ApriAiuto(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr, int piTasto,
                      QWidget *pgFormAttiva, const std::optional<Variant> &pvMaschera, int &piScelto,
                      int piOpzione, const QString &psColonne, const QString &psFiltro);

    // Decodes the field's code: -1 when it exists (description shown, field in the colour
    // olColBackOk, pvCampiRit's column names replaced by their values); 0 otherwise (an empty
    // field clears the description, an unknown code shows "** INESISTENTE **" and paints the
    // field in the error colour).
    int Decodifica(const QString &psChiave, QWidget *pgCampo, QWidget *pgDescr,
                   const std::optional<Variant> &pvMaschera, int piParDecod, const QString &psParDecod,
                   qint32 plParDecod, Variant &pvCampiRit, const QString &psFiltro);

    ::ParamAiuto &ParamAiuto() { return m_paramAiuto; }
    ::ParamCampo &ParamCampo() { return m_paramCampo; }
    void ImpostaOpzione(const QString &psNome, int piTipo, const Variant &pvValore);
    Variant LeggiOpzione(const QString &psNome) const;
    AziAiuto *Eventi() { return this; }
    // The lookup window, created when first needed.
    frmAiuto *FormAiuto();
    // A column's value in the row chosen last; Empty when none was chosen.
    Variant RetVal(const QString &psColonna) const;

    // The account kind of a mask and a typed value (letters g, f, c for kinds 1, 2, 3; a
    // leading x makes the mask exclusive). pvValore loses a kind letter it begins with.
    static void AnalizzaMaschConto(const Variant &pvMaschera, QString &pvValore, const Variant &pvChiave,
                                   Variant &pvTipo, int &piEsclusivo, QString &psResto);

signals:
    // The user asked for the suite's menu from the lookup window.
    void ClsMainMenuFrm();
    // Before decoding: the program may decode on its own; an answer other than -1 (or Empty)
    // in pvRitorno is taken as the decoding's answer.
    void ClsPrepDecod(const QString &psId, const QString &psKeyBase, const QString &psCampo,
                      const Variant &pvValore, const Variant &pvSoloDecod, Variant &pvSqlNoFiltro,
                      Variant &pvRitorno);
    // Keys of a program launched from a lookup, for the menu's "keyprgprim" and "keyprgsec".
    void LanciaKeyPrim(const QString &psLanciaKeyPrim);
    void LanciaKeySec(const QString &psLanciaKeySec);

private:
    struct Colonna {
        QString nome, intestazione;
    };
    QList<Colonna> Colonne(const DefinizioneAiuto &def, const QString &psColonne) const;
    ElencoAiuto Leggi(const DefinizioneAiuto &def, const QList<Colonna> &colonne, const QString &filtro,
                      const QString &tipo, const QString &testo, frmAiuto::Ricerca modo) const;
    QString Tipo(const DefinizioneAiuto &def, const std::optional<Variant> &maschera, QString &testo,
                 int tasto) const;

    QPointer<QWidget> m_formPrinc;
    MenuClient *m_menu = nullptr;
    DbConnessioni *m_db = nullptr;
    QString m_conn;
    qint32 m_colFinestra = qint32(0x80000005);
    qint32 m_colErrore = 255;
    ::ParamAiuto m_paramAiuto;
    ::ParamCampo m_paramCampo;
    OpzioniAiuto m_opzioni;
    QPointer<frmAiuto> m_form;
    ElencoAiuto m_ultimo;
    int m_rigaScelta = -1;
};
