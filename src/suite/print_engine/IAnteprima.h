#pragma once

class QImage;
class QString;
class Stampa;

// The preview window as the engine drives it. The engine gives it the job, shows
// each page it produces, waits in Continua between pages, writes "Stampa Terminata"
// when the last page is out ("Stampa interrotta" when the job was stopped) and enables the
// arrows and the exit button.
// The window tells the engine the user left through the job's obFineVis and oiInterrompi.
class IAnteprima
{
public:
    virtual ~IAnteprima() = default;
    virtual void ImpostaStampa(Stampa *pgStampa) = 0;
    virtual void MostraPagina(const QImage &pgPagina, int piPagina) = 0;
    virtual void Continua() = 0;
    virtual void ScriviMessaggio(const QString &psTesto) = 0;
    virtual void AbilitaComandi() = 0;
};
