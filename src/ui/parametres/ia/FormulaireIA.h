#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra
{

// What the AI tab edits, without any widget: the principal kind, a working
// copy of each real kind's settings that survives switches between kinds,
// and the ticked backups. Nothing here touches the configuration; section()
// composes what Save writes.
class FormulaireIA
{
public:
    // Longer texts in the file are not a model name nor an address: they
    // are read as missing, and the fields accept no more.
    static constexpr std::size_t LONGUEUR_MAX = 1024;

    // `ai` is the configuration's "ai" section as found, whatever its shape:
    // wrong types and unknown kinds read as missing.
    explicit FormulaireIA(const nlohmann::ordered_json& ai);

    const std::string& principal() const { return principal_; }
    // The "fallback" list as read, real kinds only, each once.
    const std::vector<std::string>& ordre_repli() const { return ordre_repli_; }

    // The fields on screen go back to the kind they show: the model for
    // every real kind, the address for "local" and "custom" only.
    void memoriser(std::string_view modele, std::string_view url);
    // `genre` becomes the principal and the kind the fields show; an
    // unknown one is "none". Its own backup box, or every box under "none",
    // is unticked.
    void selectionner(std::string_view genre);
    // Sets a kind's model and address at once (the local AI once installed).
    void definir(std::string_view genre, std::string modele, std::string url);

    // Of the principal's working copy; empty when it has none.
    std::string modele() const;
    std::string base_url() const;

    // A kind cannot back itself up, and nothing backs up no AI.
    bool secours_permis(std::string_view genre) const;
    bool coche(std::string_view genre) const;
    // Ignored for a kind whose box is disabled.
    void cocher(std::string_view genre, bool oui);
    // The ticked kinds: those of the saved order in that order, then the
    // newly ticked ones in box order.
    std::vector<std::string> secours() const;
    // "Order: A → B" when the chain has more than one member, else empty.
    std::string ligne_ordre() const;

    // The "ai" section: flat and chained shapes together, with each kind
    // that has a model or an address. Call memoriser() first.
    nlohmann::ordered_json section() const;

private:
    std::string membre(std::string_view genre, const char* cle) const;

    nlohmann::ordered_json reglages_ = nlohmann::ordered_json::object();
    std::string principal_ = "none";
    std::string precedent_ = "none";
    std::vector<std::string> ordre_repli_;
    std::set<std::string, std::less<>> coches_;
};

} // namespace zeltra
