/*
 * Changes the environment of the running test process through the C library, so programs started
 * afterwards inherit it.
 */
#include "support/Environnement.h"

#include <cstdlib>
#include <ctime>

namespace zeltra::test
{

// The final 1 replaces a value that is already set.
void definir_variable(const std::string& nom, const std::string& valeur)
{
    ::setenv(nom.c_str(), valeur.c_str(), 1);
}

void retirer_variable(const std::string& nom)
{
    ::unsetenv(nom.c_str());
}

void fixer_fuseau(const std::string& tz)
{
    definir_variable("TZ", tz);
    ::tzset();
}

// The XDG variables are set as well as HOME, because values inherited from the user's session
// would take precedence over it. The folders returned are not created here.
DossiersProgramme isoler_dossiers(const std::filesystem::path& home)
{
    definir_variable("HOME", home.string());
    definir_variable("XDG_CONFIG_HOME", (home / ".config").string());
    definir_variable("XDG_DATA_HOME", (home / ".local/share").string());
    definir_variable("XDG_STATE_HOME", (home / ".local/state").string());
    definir_variable("XDG_CACHE_HOME", (home / ".cache").string());
    return {home / ".config/zeltra-memo", home / ".local/share/zeltra-memo", home / ".local/state/zeltra-memo",
            home / ".local/state/zeltra-memo/logs"};
}

} // namespace zeltra::test
