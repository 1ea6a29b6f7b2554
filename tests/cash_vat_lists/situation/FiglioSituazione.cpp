// The cash-basis situation of another terminal, run through its window as another program would
// run it, stopped inside its day-by-day simulation:
//   figlio-situazione COMPANY TERMINAL WORKING_DATE STOP_DAY ACTIVITY [PARAMETER=VALUE ...]
// COMPANY is a file or "ODBC;" and a connect text; the dates are "dd/mm/yyyy"; the parameters are
// the menu's. Once the simulation has run the day STOP_DAY, with what it wrote so far committed
// (its twins' and its marks), writes "pronto" and waits for a line: killed there, it dies inside
// its day loop; told to go on, it ends the situation of the activity and writes "fatto" with the
// messages it was shown (each answered "Ok").
#include "AmbienteSituazione.h"
#include "DbConnessioni.h"
#include "IvaPerCassa.h"
#include "MotoreSitCassa.h"
#include "PilotaModali.h"
#include "RegistraStaIvaCassa.h"
#include "StatoRunCassa.h"
#include "frmStaIvaCassa.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <iostream>
#include <string>

namespace
{

// The engine of the situation, which, on the stop day, commits the simulation's batch and waits.
class MotoreFermato : public MotoreSitCassa
{
public:
    MotoreFermato(const ContestoStaIvaCassa &contesto, const QString &fermata)
        : MotoreSitCassa(contesto), m_fermata(fermata)
    {
    }

    // The engine's run as MotoreSitCassa runs it, on a simulation of its own, whose batch it can
    // commit.
    QString AggiornaIvaCassa(const IvaPerCassa::RichiestaIvaCassa &rq) override
    {
        const ContestoStaIvaCassa &c = Contesto();
        StatoRunCassa stato;
        stato.connessioni = c.db;
        stato.conn = c.conn;
        stato.numDecMon = c.numDecMon;
        stato.numDecEuro = c.numDecEuro;
        stato.plafPeriodoDa = c.plafPeriodoDa;
        stato.arrotIvaEuro = c.arrotIvaEuro;
        stato.leggiParam = c.leggiParam;
        stato.dataLav = c.dataLav;
        if (!m_simulazione)
            m_simulazione = IvaPerCassa::NuovaSimulazione();
        stato.simulazione = m_simulazione;
        const QString esito = IvaPerCassa::AggiornaIvaCassa(rq, stato);
        if (rq.modoNote == 0 && rq.dataDa == m_fermata) {
            QString errore;
            if (!IvaPerCassa::ConcludiSimulazione(*m_simulazione, &errore))
                std::printf("errore %s\n", qPrintable(errore));
            std::puts("pronto");
            std::fflush(stdout);
            std::string riga;
            std::getline(std::cin, riga);
        }
        return esito;
    }
    bool AzzeraStatoIvaSimul(QString *errore) override
    {
        if (m_simulazione) {
            const bool conclusa = IvaPerCassa::ConcludiSimulazione(*m_simulazione, errore);
            m_simulazione.reset();
            if (!conclusa)
                return false;
        }
        return MotoreSitCassa::AzzeraStatoIvaSimul(errore);
    }

private:
    QString m_fermata;
    std::shared_ptr<IvaPerCassa::SimulazioneCassa> m_simulazione;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fputs("uso: figlio-situazione AZIENDA TERMINALE DATA_LAVORO GIORNO_FERMATA ATTIVITA"
                   " [PARAMETRO=VALORE ...]\n",
                   stderr);
        return 1;
    }
    QMap<QString, QString> parametri;
    for (int i = 6; i < argc; ++i) {
        const QString p = QString::fromLocal8Bit(argv[i]);
        const qsizetype uguale = p.indexOf(u'=');
        if (uguale > 0)
            parametri.insert(p.left(uguale), p.mid(uguale + 1));
    }
    DbConnessioni db;
    const QString conn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    if (conn.isEmpty()) {
        std::printf("errore %s\n", qPrintable(db.UltimoErrore()));
        return 2;
    }
    const QDate lavoro = QDate::fromString(QString::fromLocal8Bit(argv[3]), QStringLiteral("dd/MM/yyyy"));
    AmbienteSituazione ambiente(db, conn, lavoro, parametri, QString::fromLocal8Bit(argv[2]));
    PilotaModali pilota;
    QPointer<frmStaIvaCassa> f = RegistraStaIvaCassa::Crea();
    f->ImpostaMotore(std::make_unique<MotoreFermato>(ambiente.Contesto(), QString::fromLocal8Bit(argv[4])));
    f->setOsKeySec(QStringLiteral("IvaCassa"));
    f->Form_Load();
    if (f->oiLoadOk() != 1) {
        std::puts("errore caricamento");
        return 3;
    }
    ambiente.TestoFisso(*f->mgOpzSta);
    f->show();
    f->Txt(20)->setText(QString::fromLocal8Bit(argv[5]));
    for (int i = 0; i < 3; ++i)
        pilota.Premi(QStringLiteral("Ok"));
    f->findChild<QPushButton *>(QStringLiteral("ComStampa"))->click();
    std::printf("fatto %s\n", qPrintable(pilota.Testi().join(u'|')));
    std::fflush(stdout);
    delete f;
    return 0;
}
