/*
 * Turns the exception being handled into a text and hands it to a replaceable handler, or to the
 * log while none is set.
 */
#include "ui/GardeInterface.h"

#include "ui/JournalUi.h"

#include <string>

namespace zeltra
{
namespace
{

RapportErreur& rapport()
{
    static RapportErreur instance;
    return instance;
}

} // namespace

void definir_rapport_erreur(RapportErreur r)
{
    rapport() = std::move(r);
}

// Call it inside a catch block: a bare rethrow with no current exception terminates the program.
void signaler_erreur_interface() noexcept
{
    try {
        std::string quoi = "exception inconnue";
        try {
            throw;
        } catch (const std::exception& e) {
            quoi = e.what();
        } catch (...) {
        }
        if (rapport())
            rapport()(quoi);
        else
            qCCritical(journal_pinola, "erreur d'interface : %s", quoi.c_str());
    } catch (...) {
        // Reporting must not become a failure of its own.
    }
}

} // namespace zeltra
