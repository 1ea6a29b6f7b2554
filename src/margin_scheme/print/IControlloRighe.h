#pragma once

// The room check of a print class, through which a block printed on the class's job (the
// margin-scheme summary) asks for the lines it needs before each of its parts.
class IControlloRighe
{
public:
    virtual ~IControlloRighe() = default;

    // When piNumRig more lines do not fit on the current page: starts a new page with the class's
    // page header and sets pbSaltato to true (never back to false); when they fit, touches neither.
    // piQualeIntestazione 0 asks for no column headings under the header (the class may still print
    // its own); 1 asks for them. Errors are the caller's to handle, as any error of the job.
    virtual void CtrRiga(int piNumRig, bool &pbSaltato, int piQualeIntestazione) = 0;
};
