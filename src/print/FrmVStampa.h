#pragma once

#include "IAnteprima.h"

#include <QImage>
#include <QMap>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollBar;
class QTemporaryDir;
class QToolButton;

// The preview window "Visualizzazione Stampa": the engine shows each page of a print sent to
// the screen here and waits in Continua until the user asks for the next page or leaves.
// Pages already seen may be kept as picture files in the window's own temporary folder, so
// the first, previous and last arrows can show them again; the folder goes with the window.
class FrmVStampa : public QWidget, public IAnteprima
{
    Q_OBJECT

public:
    explicit FrmVStampa(QWidget *parent = nullptr);
    ~FrmVStampa() override;

    // The program's single instance, created when missing (not shown).
    static FrmVStampa &Istanza();
    static FrmVStampa *IstanzaEsistente();

    // IAnteprima, driven by the engine.
    void ImpostaStampa(Stampa *pgStampa) override;
    void MostraPagina(const QImage &pgPagina, int piPagina) override;
    void Continua() override;
    void ScriviMessaggio(const QString &psTesto) override;
    void AbilitaComandi() override;

    Stampa *ogStampa() const { return m_stampa; }
    // The job is being released: the window keeps its pages and counters without it.
    void LasciaStampa(const Stampa *pgStampa);
    void SistImgFrecce();

    bool obAttivo = false;
    QString osRisVidKey;

    // What the window shows and keeps, for its callers and tests.
    int PaginaVisualizzata() const { return m_pagVis; }
    int UltimaPagina() const { return m_ultPag; }
    int UltimaPaginaSalvata() const { return m_ultPagSalv; }
    const QImage &Immagine() const { return m_pagina; }
    // True while the engine waits in Continua for the user.
    bool InAttesa() const { return m_inAttesa && !mbContinua && !mbEsci; }
    QString FilePagina(int piPagina) const;
    // The part of the page in view, in screen coordinates; empty before the first page.
    QRect PaginaSulloSchermo() const;
    QString CartellaPagine() const;

    // The arrows: 1 first, 2 previous, 3 next, 4 last.
    void imaMuovi_Click(int piIndice);
    void ComEsci_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The wheel and PgUp/PgDn, Up/Down, Home/End move the page; F1 opens the help.
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *pgOggetto, QEvent *pgEvento) override;

private:
    void MostraDaFile(int piPagina);
    void Etichetta(int piPagina);
    void Scrivi();
    void Disabilita();
    void DimensionaPagina();
    // The window fits the screen it opens on, with its title bar and frame, at its left edge.
    void Sistema();
    // The progress window of the running print beside the page, where the screen has room for it;
    // out of sight while the page shows, where it has none.
    void SistemaAvanzamento();

    bool SalvaPaginaCorrente();
    bool Terminata() const;

    Stampa *m_stampa = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString msPrefFile;
    bool mbContinua = false;
    bool mbEsci = false;
    bool m_inAttesa = false;
    int miPaginaDa = 0;
    int m_pagVis = 1, m_ultPag = 1, m_ultPagSalv = 0;
    bool m_memVid = true;
    QImage m_pagina;
    int m_altTasti = 0; // the toolbar's height, as scaled to the screen
    bool m_avanzamentoNascosto = false; // the progress window hidden off the page

    QWidget *PicTasti;
    QPushButton *ComEsci;
    QMap<int, QToolButton *> imaMuovi;
    QLabel *labPage;
    QLabel *LabMsg;
    QWidget *PicPrinc;
    QLabel *PicSec;
    QScrollBar *hscPosOri;
    QScrollBar *vscPosVert;
};
