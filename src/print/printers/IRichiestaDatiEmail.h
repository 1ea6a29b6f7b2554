#pragma once

class OpzSta;

// The window that asks the user for the e-mail data of a print being sent (login,
// password, recipients) and puts them in the menu's parameters; the destination dialog
// offers it.
class IRichiestaDatiEmail
{
public:
    virtual ~IRichiestaDatiEmail() = default;
    // pgOpzSta: the options of the print being sent, or null. True when the user
    // confirmed the data, false when cancelled.
    virtual bool RichDatiEmail(OpzSta *pgOpzSta) = 0;
};
