#pragma once

#include <QString>

class DbConnessioni;
class QWidget;

// Lists the registrations dated from da to a (texts "dd/mm/yyyy") whose VAT lines are missing,
// in a window shown modally over proprietario, and answers whether the run may go on: false only
// when the user chose "&Annulla operazione". Nothing listed shows nothing and answers true.
bool ControllaRegIvaMancanti(QWidget *proprietario, DbConnessioni &db, const QString &conn, const QString &da,
                             const QString &a, const QString &keySec);
