#pragma once

class QEvent;

// What the settlement's windows do with some events before their handlers see them.

// True for a field's focus event that only follows another window coming in front or going
// away: the field was neither entered nor left by the user, so its handlers do not run.
bool SoloCambioFinestra(const QEvent *evento);
