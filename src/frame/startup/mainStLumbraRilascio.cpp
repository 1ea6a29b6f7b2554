#include "mainStLumbraRilascio.h"

namespace mainStLumbra
{
namespace
{

std::function<void()> &rilascio()
{
    static std::function<void()> r;
    return r;
}

} // namespace

void ImpostaRilascio(std::function<void()> r)
{
    rilascio() = std::move(r);
}

void AbbandonaAvvio(bool rilascia)
{
    if (!rilascia || !rilascio())
        return;
    try {
        rilascio()();
    } catch (...) {
        // Giving up must not fail: whatever could not be released goes with the process.
    }
}

} // namespace mainStLumbra
