#pragma once

#include "i18n/Langue.h"
#include "i18n/ParametreMessage.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra
{

// Message key to text, for one language.
using TableMessages = std::map<std::string, std::string, std::less<>>;

// Called with the language code in force after each definir_langue.
using EcouteurLangue = std::function<void(const std::string&)>;

// Gives the raw content of a language's message file, or nothing when it cannot be read.
using LecteurMessages = std::function<std::optional<std::string>(const std::string& code)>;

// The message tables of every language, the current language and the listeners
// told of its changes. Every member is safe to call from any thread; listeners
// run on the thread that changes the language.
class Catalogue
{
public:
    explicit Catalogue(LecteurMessages lecteur);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Reads "<code>.json" from `dossier`.
    static LecteurMessages depuis_dossier(std::filesystem::path dossier);

    // Reads from `lecteur` from now on: every table is read again on its next
    // request; tables already handed out stay valid.
    void changer_lecteur(LecteurMessages lecteur);

    // The text of `cle` in the current language, else in English, else the key itself.
    std::string t(std::string_view cle) const;
    // The same text with its placeholders filled; the unformatted text when they do not match.
    std::string t(std::string_view cle, std::initializer_list<ParametreMessage> parametres) const;

    // Sets "fr", "en" or "es" (anything else sets English), tells every listener and
    // returns the code in force.
    std::string definir_langue(std::string_view code);
    std::string langue_courante() const;
    // Listeners are kept for the catalogue's life and called in registration order.
    void sur_changement(EcouteurLangue ecouteur);

    // The table of a language, read on first request and kept: empty when its file
    // is missing or invalid, or when the code is not a plain language code.
    std::shared_ptr<const TableMessages> charger(std::string_view code) const;

private:
    std::string texte(std::string_view cle) const;

    LecteurMessages lecteur_;
    // Counts the readers, so that a read begun with a former one is not kept.
    std::size_t generation_ = 0;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::shared_ptr<const TableMessages>, std::less<>> tables_;
    std::string langue_ = LANGUE_DEFAUT;
    // Shared so that a notification works on the listeners themselves, not on copies.
    std::vector<std::shared_ptr<EcouteurLangue>> ecouteurs_;
};

} // namespace zeltra
