#pragma once

class QWidget;

// Which modal window blocks the whole program: a library of its own, with Qt Widgets alone, so that
// the test drivers that answer the program's modal windows ask the program's own rule.
namespace FinestreModali
{

// The window of the modal display on screen, the newest, that blocks the whole program; nullptr
// when there is none. A window shown over its owner (MostraSopra) blocks its owner only: it is none.
QWidget *Aperta();

} // namespace FinestreModali
