/*
 * Fixture for saves that must fail: a test blocks the save in its own way, then calls
 * verifier_echec to check the exception and the untouched file.
 */
#pragma once

#include "config/Config.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zeltra::test
{

// A save that fails must leave the previous file whole and no config.tmp.
class SauvegardeRatee : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(chemin_, std::ios::binary) << R"({"langue": "fr"})";
        config_.donnees()["langue"] = "es";
    }

    void verifier_echec()
    {
        EXPECT_THROW(config_.sauver(), std::filesystem::filesystem_error);
        EXPECT_EQ(lire_fichier(chemin_), R"({"langue": "fr"})");
    }

    RepertoireTemporaire tmp_;
    const std::filesystem::path chemin_ = tmp_ / "config.json";
    const std::filesystem::path temporaire_ = tmp_ / "config.tmp";
    // Loaded before SetUp writes the file, so it holds the defaults. The members above must stay
    // first, since each is built from them.
    zeltra::Config config_ = Config::charger(chemin_);
};

} // namespace zeltra::test
