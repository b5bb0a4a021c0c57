// A failure's reason as the user reads it: in the language in force when it
// is shown, whoever made it; the client's own words stay as they came.
#include "ui/dialogues/RaisonEchec.h"
#include "ai/locale/EchecIALocale.h"
#include "i18n/Traduction.h"
#include "platform/http/EchecHttp.h"

#include <gtest/gtest.h>

#include <functional>

namespace zeltra
{
namespace
{

// Each case is really thrown and caught as a plain std::exception, so raison_echec has to find the
// kind and the translatable message behind the base reference.
TEST(RaisonEchec, OurOwnWordsInTheLanguageInForceTheClientsAsTheyCame)
{
    using Genre = EchecHttp::Genre;
    struct Cas {
        // A function that throws, not a stored exception, lets one table hold failures of
        // different types.
        std::function<void()> lever;
        const char* fr;
        const char* en;
        const char* es;
    };
    // The first case carries no MessageTraduisible: only the words before the colon change with
    // the language.
    const std::initializer_list<Cas> cas = {
        {[] { throw EchecHttp(Genre::injoignable, "Could not resolve host: x"); },
         "adresse injoignable : Could not resolve host: x", "address unreachable: Could not resolve host: x",
         "dirección inaccesible: Could not resolve host: x"},
        {[] {
             // The key picks the sentence and the named values fill it: recus 10 and annonce 20
             // give "10 of 20 bytes". The French literal beside them is what what() returns.
             throw EchecHttp(Genre::entree_sortie, "transfert incomplet : 10 octets sur 20",
                             MessageTraduisible{"http.err.incomplet", {{"recus", "10"}, {"annonce", "20"}}});
         },
         "erreur d'entrée-sortie : transfert incomplet : 10 octets sur 20",
         "input/output error: incomplete transfer: 10 of 20 bytes",
         "error de entrada/salida: transferencia incompleta: 10 de 20 bytes"},
        {[] {
             throw EchecHttp(Genre::delai, "aucune donnée depuis 30000 ms",
                             MessageTraduisible{"http.err.sans_donnees", {{"ms", "30000"}}});
         },
         "délai dépassé : aucune donnée depuis 30000 ms", "timed out: no data for 30000 ms",
         "tiempo de espera agotado: ningún dato desde hace 30000 ms"},
        {[] {
             // This type has no Genre, so the expected text has no prefix before the message.
             throw EchecIALocale("empreinte inattendue (moteur)", {"ialoc.err.empreinte_moteur", {}});
         },
         "empreinte inattendue (moteur)", "unexpected checksum (engine)", "suma de comprobación inesperada (motor)"},
        {[] {
             throw EchecIALocale("llama-server absent de l'archive", {"ialoc.err.serveur_absent", {}});
         },
         "llama-server absent de l'archive", "llama-server missing from the archive",
         "llama-server no está en el archivo"},
    };
    for (const auto& c : cas) {
        try {
            c.lever();
            FAIL();
        } catch (const std::exception& e) {
            // The same exception object is read in three languages, which shows that the reason is
            // put together at each call and not when the failure was made.
            for (const auto& [langue, attendu] : {std::pair{"fr", c.fr}, {"en", c.en}, {"es", c.es}}) {
                definir_langue(langue);
                EXPECT_EQ(raison_echec(e), attendu) << langue;
            }
            // The log keeps the French.
            EXPECT_EQ(std::string(e.what()), std::string(c.fr));
        }
    }
    // The loop ends on Spanish, and that setting would outlive the test.
    definir_langue("en");
}

} // namespace
} // namespace zeltra
