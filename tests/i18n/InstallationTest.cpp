// Where the program finds its message files: installed beside it when they
// are, else the copies built into it.
#include "support/Processus.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zeltra
{
namespace
{

std::string executer(const std::filesystem::path& programme, const std::string& code, const std::string& cle)
{
    return test::executer_programme({programme.string(), code, cle}).sortie;
}

TEST(Installation, LitLesFichiersInstallesSinonSesCopiesIntegrees)
{
    EXPECT_EQ(executer(ZM_SONDE, "fr", "memo.valider"), "Ajouter");

    test::RepertoireTemporaire prefixe;
    const auto bin = prefixe / ZM_INSTALL_BINDIR;
    const auto messages = prefixe / ZM_INSTALL_DATADIR / "zeltra-memo" / "i18n";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(messages);
    const auto sonde = bin / std::filesystem::path(ZM_SONDE).filename();
    std::filesystem::copy_file(ZM_SONDE, sonde);
    std::ofstream(messages / "fr.json") << R"({"memo.valider": "Installé"})";
    std::ofstream(messages / "en.json") << R"({"memo.vide": "Installed"})";

    EXPECT_EQ(executer(sonde, "fr", "memo.valider"), "Installé");
    // The installed folder is the whole source: what it lacks falls back, as for any file.
    EXPECT_EQ(executer(sonde, "fr", "memo.vide"), "Installed");
    EXPECT_EQ(executer(sonde, "es", "memo.question"), "memo.question");
}

} // namespace
} // namespace zeltra
