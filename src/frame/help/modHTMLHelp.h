#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The program's help: HTML pages installed with it, found through a map file that names the
// page of each help context ("44810=chiusura-riepilogativa.html") and the pages "Sommario"
// and "Indice". Windows and controls carry their help context in the dynamic property
// "HelpContextID" (a number; 0 or less means none).
namespace modHTMLHelp
{

// The help file of the launch switch "H": the map file, or a file of another kind (any
// extension) whose ".map" twin stands beside it.
void ImpostaFileHelp(const QString &psFile);
QString FileHelpImpostato();
// How pages are opened: the desktop's opener (xdg-open, run without waiting; a page it cannot
// open, or an opener that does not start, is named to the user once it has ended) unless
// replaced, again when given none. A replacement answers at once whether the page opened (false:
// the page is named to the user); tests record the URLs.
void ImpostaApritore(std::function<bool(const QUrl &)> apritore);

// F1 opens the page of the context (plContesto, or with -1 that of the active control, its
// containers or the window); Ctrl+F1 the contents; Alt+F1 the index. True, with piKeyCode
// set to 0, when the key was F1 and a help file is there; otherwise the key is left alone.
bool TastoAiuto(int &piKeyCode, int piShift, QWidget *pgForm, qint32 plContesto = -1);

// The map file to open: empty when there is none (no help).
QString FileHelpChm();
// The help context of the active control of the window, else of its containers, else the window's.
qint32 HelpContextAttivo(QWidget *pgForm);
// The first positive help context up the container chain of a control; 0 when none.
qint32 HelpContextContenitore(QWidget *pgControllo);
// The help context a widget carries itself (0 when none).
qint32 HelpContextID(const QWidget *pgControllo);

void HelpArgomento(QWidget *pgForm, const QString &psFile);
void HelpContesto(QWidget *pgForm, const QString &psFile, qint32 plContesto);
void HelpIndice(QWidget *pgForm, const QString &psFile);

// The page of a context in the map (contents page for a context without a page of its own).
QUrl PaginaContesto(const QString &psFile, qint32 plContesto);

} // namespace modHTMLHelp
