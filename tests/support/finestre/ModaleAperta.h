#pragma once

class QWidget;

// The window of the program's modal display on screen, the newest, which waits for an answer and
// blocks the whole program (application modal); nullptr when there is none. A window shown modal
// to its owner alone (a book's recovery window, a per-book window) is none: the program goes on
// beside it, and its user answers it when the test says so.
QWidget *ModaleAperta();
