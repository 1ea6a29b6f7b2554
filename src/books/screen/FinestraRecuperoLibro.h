#pragma once

#include "FinestraBase.h"

#include <QPointer>

class FinestraLibro;
class OpzSta;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// What the windows that recover an interrupted final print of a book (VAT or margin-scheme
// register, general journal) share: the two lines naming the interrupted print, the book
// window's destination, the buttons and, on closing, the book window told after this one,
// whatever the outcome (it then closes). Each window asks its own book's data and resumes its
// own print.
class FinestraRecuperoLibro : public FinestraBase
{
    Q_OBJECT

public:
    int oiNohelp = 0;
    QString osKeySec;

    void VisStaAttuale();
    virtual void ComProsegui_Click() = 0;
    void comSceStam_Click();
    void ComEsci_Click();
    // Open and idle, it asks the user how to resume the interrupted print: the program's end waits
    // for the answer, as for a dialog ("Maschera Modal"); while the recovery runs it refuses in its
    // book window's words.
    bool AttendeRisposta() const override { return isVisible() && !m_chiuso && m_recuperi == 0; }

protected:
    // Held while the window's recovery runs, a print to the screen until its preview closes: the
    // window refuses to unload meanwhile, in the book window's words, so that neither the
    // program's end, which asks it before the book window, nor its own close leaves the recovery
    // half done or the user's windows closed under it.
    class RecuperoInCorso
    {
    public:
        explicit RecuperoInCorso(FinestraRecuperoLibro &finestra) : m_finestra(finestra)
        {
            ++m_finestra.m_recuperi;
        }
        ~RecuperoInCorso() { --m_finestra.m_recuperi; }
        RecuperoInCorso(const RecuperoInCorso &) = delete;
        RecuperoInCorso &operator=(const RecuperoInCorso &) = delete;

    private:
        FinestraRecuperoLibro &m_finestra;
    };

    // titoloMsg: the title of the window's messages; libro: the book window that opened it.
    FinestraRecuperoLibro(const QString &nome, const QString &titoloMsg, FinestraLibro *libro);

    // The window's layout, with the two lines naming the interrupted print (Lab1, Lab2).
    QVBoxLayout *CreaTitolo();
    QLineEdit *Campo(int indice, QWidget *genitore);
    // The buttons' row at the bottom of l.
    void CreaPulsanti(QVBoxLayout *l);
    // The note under the first page on the sheets the recovery keeps of the dead print (LabFogliTenuti),
    // hidden, at the end of l.
    void CreaNotaFogliTenuti(QVBoxLayout *l);
    // Shows it (empty: hides it), the window growing as tall as the wrapped note needs at its width,
    // which a layout's minimum alone does not give.
    void MostraNotaFogliTenuti(const QString &testo);

    // What the window does on closing before the book window is told.
    virtual void AllaChiusura() {}

    void Form_Unload(bool &annulla) override;
    int Msg(const QString &testo);
    int Msg(const QString &testo, const QString &titolo);

    QLabel *Lab1 = nullptr;
    QLabel *Lab2 = nullptr;
    QLabel *labStaAttuale = nullptr;
    QGroupBox *FrmRistampa = nullptr;
    QCheckBox *CheStaNumPag = nullptr;
    QLabel *LabFogliTenuti = nullptr;
    // Null once the book window is gone.
    QPointer<FinestraLibro> m_libro;

private:
    QString m_titoloMsg;
    bool m_chiuso = false;
    int m_recuperi = 0;
};
