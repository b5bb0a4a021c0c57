/*
 * Turns a captured exception into text by rethrowing it and recursing into its nested causes, each
 * level appending to the same string.
 */
#include "log/TraceEchec.h"

#include "log/SystemeJournal.h"

#include <typeinfo>

namespace zeltra
{
namespace
{

void decrire(std::exception_ptr echec, std::string& trace, int profondeur)
{
    if (!trace.empty())
        trace += '\n';
    if (profondeur > 0)
        trace += "  causée par : ";
    try {
        std::rethrow_exception(echec);
    } catch (const std::exception& e) {
        // `typeid` on the reference gives the thrown object's own type, not `std::exception`.
        trace += systeme_journal::nom_type(typeid(e));
        trace += ": ";
        trace += e.what();
        // A cause nested by std::throw_with_nested goes on the next line.
        try {
            std::rethrow_if_nested(e);
        } catch (...) {
            // Depth starts at 0, so at most 17 failures are written; deeper causes are dropped.
            if (profondeur < 16)
                decrire(std::current_exception(), trace, profondeur + 1);
        }
    } catch (...) {
        trace += systeme_journal::type_echec_courant();
    }
}

} // namespace

std::string trace_echec(std::exception_ptr echec) noexcept
{
    // Rethrowing a null pointer is undefined behaviour, so it must be stopped here.
    if (!echec)
        return {};
    try {
        std::string trace;
        decrire(echec, trace, 0);
        return trace;
    } catch (...) {
        return "?";
    }
}

} // namespace zeltra
