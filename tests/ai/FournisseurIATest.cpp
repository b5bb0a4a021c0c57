/*
 * Checks what the provider base class answers by default, how a derived class replaces part of it,
 * and the small result and exception types used with it. Calls go through the base type, so
 * virtual dispatch is exercised as well. The connection message follows the language last set by
 * definir_langue.
 */
#include "ai/FournisseurIA.h"
#include "ai/AucuneIA.h"
#include "ai/IAInjoignable.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using zeltra::AucuneIA;
using zeltra::FournisseurIA;
using zeltra::ResultatTest;

TEST(FournisseurIA, SansIALeTestReussitAvecLeMessageTraduitEtRienNEstLu)
{
    const std::pair<const char*, const char*> cas[] = {
        {"fr", "Aucune IA choisie : Zeltra Memo utilise son lecteur intégré."},
        {"en", "No AI selected: Zeltra Memo uses its built-in reader."},
        {"es", "Ninguna IA elegida: Zeltra Memo usa su lector integrado."},
    };
    // The base class can be instantiated itself; it and AucuneIA must give the same answers and
    // differ only in their name.
    const std::unique_ptr<FournisseurIA> fournisseurs[] = {std::make_unique<FournisseurIA>(),
                                                           std::make_unique<AucuneIA>()};
    for (const auto& fournisseur : fournisseurs) {
        EXPECT_FALSE(fournisseur->disponible());
        EXPECT_EQ(fournisseur->analyser_rappel("appeler Jean demain à 15h"), std::nullopt);
        EXPECT_EQ(fournisseur->analyser_rappel("appeler Jean", zeltra::maintenant_utc()), std::nullopt);
        for (const auto& [langue, message] : cas) {
            zeltra::definir_langue(langue);
            EXPECT_EQ(fournisseur->tester_connexion(), (ResultatTest{true, message})) << langue;
        }
    }
    zeltra::definir_langue("en");
    EXPECT_EQ(fournisseurs[0]->nom(), "base");
    EXPECT_EQ(fournisseurs[1]->nom(), "none");
}

TEST(FournisseurIA, UnFournisseurNeRemplaceQueCeQuIlOffre)
{
    // Neither analyser_rappel nor tester_connexion is replaced, so being available does not change
    // what those two inherit.
    class Partiel : public FournisseurIA
    {
    public:
        std::string nom() const override { return "partiel"; }
        bool disponible() const override { return true; }
    };
    const Partiel partiel;
    const FournisseurIA& contrat = partiel;
    EXPECT_EQ(contrat.nom(), "partiel");
    EXPECT_TRUE(contrat.disponible());
    EXPECT_TRUE(contrat.tester_connexion().ok);
    EXPECT_EQ(contrat.analyser_rappel("x"), std::nullopt);
}

TEST(ResultatTest, AffichageAvecSaMarque)
{
    EXPECT_EQ((ResultatTest{true, "Connexion réussie."}).affichage(), "✅ Connexion réussie.");
    EXPECT_EQ((ResultatTest{false, "Clé refusée."}).affichage(), "❌ Clé refusée.");
    // An empty message still leaves the mark and its space.
    EXPECT_EQ((ResultatTest{false, ""}).affichage(), "❌ ");
}

TEST(IAInjoignable, LeMessageNommeLeGenreDeLEchec)
{
    try {
        throw zeltra::IAInjoignable("timeout");
    } catch (const zeltra::ErreurZeltra& e) {
        EXPECT_STREQ(e.what(), "IA injoignable : timeout");
        // Caught by its base type, the exception gives the full text directly, but its bare kind
        // needs the cast; a wrong type would make the cast throw.
        EXPECT_EQ(dynamic_cast<const zeltra::IAInjoignable&>(e).genre(), "timeout");
    }
}

} // namespace
