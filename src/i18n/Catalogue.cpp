/*
 * Turns message keys into text: t asks texte, which asks charger for a language's table, parsed
 * from JSON on first use and then cached. One mutex guards the reader, its generation number, the
 * cache, the current language and the listeners. It is not recursive, so the reader and the
 * listeners are called with it released. Tables are immutable and shared, so a lookup may finish
 * on one that changer_lecteur has just dropped from the cache.
 */
#include "i18n/Catalogue.h"

#include "i18n/Formatage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <utility>

namespace zeltra
{
namespace
{

// Only plain codes name a file, so no code can reach outside the message folder.
bool est_code_de_fichier(std::string_view code)
{
    // Explicit ranges keep the test independent of the C locale: "pt-BR" passes, "../fr" fails on
    // its first character.
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool est_langue_connue(std::string_view code)
{
    // Compares the text exactly, case included: "FR" is not known.
    return std::any_of(LANGUES.begin(), LANGUES.end(), [code](const Langue& l) { return code == l.code; });
}

TableMessages analyser(const std::string& contenu)
{
    // The last argument turns exceptions off, so invalid JSON comes back as a discarded value.
    const auto json = nlohmann::json::parse(contenu, nullptr, false);
    TableMessages table;
    if (json.is_discarded() || !json.is_object())
        return table;
    // Only the top level is read: {"a.b": "x"} gives the key "a.b", {"a": {"b": "x"}} gives
    // nothing.
    for (const auto& [cle, valeur] : json.items()) {
        // A member that is not text is treated as a missing key, so it falls back.
        if (valeur.is_string())
            table.emplace(cle, valeur.get<std::string>());
    }
    return table;
}

const std::shared_ptr<const TableMessages>& table_vide()
{
    static const auto vide = std::make_shared<const TableMessages>();
    return vide;
}

} // namespace

Catalogue::Catalogue(LecteurMessages lecteur) : lecteur_(std::move(lecteur)) {}

LecteurMessages Catalogue::depuis_dossier(std::filesystem::path dossier)
{
    // The reader owns its copy of the path and can outlive this call. It joins the code to the
    // path unchecked, relying on the test in charger.
    return [dossier = std::move(dossier)](const std::string& code) -> std::optional<std::string> {
        std::ifstream fichier(dossier / (code + ".json"), std::ios::binary);
        if (!fichier)
            return std::nullopt;
        std::string contenu{std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
        if (fichier.bad())
            return std::nullopt;
        return contenu;
    };
}

std::shared_ptr<const TableMessages> Catalogue::charger(std::string_view code) const
{
    if (!est_code_de_fichier(code))
        return table_vide();
    LecteurMessages lecteur;
    std::size_t generation = 0;
    {
        const std::scoped_lock verrou(mutex_);
        if (const auto trouve = tables_.find(code); trouve != tables_.end())
            return trouve->second;
        // Copied under one lock, so the number belongs to this very reader.
        lecteur = lecteur_;
        generation = generation_;
    }
    // Read outside the lock: two threads may both read a file, and either equal table is kept.
    auto table = std::make_shared<const TableMessages>();
    try {
        if (const auto contenu = lecteur(std::string(code)))
            table = std::make_shared<const TableMessages>(analyser(*contenu));
    } catch (...) {
        // An unreadable file leaves the language empty; lookups fall back.
    }
    const std::scoped_lock verrou(mutex_);
    // A reader change during the read makes the numbers differ, say 0 and 1: the table serves this
    // call but must not enter the new reader's cache.
    if (generation != generation_)
        return table;
    // If another thread stored its table first, that one is returned. An empty table from a failed
    // read is kept too, so the file is not tried again until the reader changes.
    return tables_.try_emplace(std::string(code), std::move(table)).first->second;
}

void Catalogue::changer_lecteur(LecteurMessages lecteur)
{
    const std::scoped_lock verrou(mutex_);
    lecteur_ = std::move(lecteur);
    ++generation_;
    tables_.clear();
}

std::string Catalogue::texte(std::string_view cle) const
{
    // langue_courante releases the mutex before charger takes it. An empty text counts as missing,
    // so an untranslated entry falls back.
    for (const auto& code : {langue_courante(), std::string(LANGUE_DEFAUT)}) {
        const auto table = charger(code);
        if (const auto trouve = table->find(cle); trouve != table->end() && !trouve->second.empty())
            return trouve->second;
    }
    return std::string(cle);
}

std::string Catalogue::t(std::string_view cle) const
{
    return texte(cle);
}

std::string Catalogue::t(std::string_view cle, std::initializer_list<ParametreMessage> parametres) const
{
    auto brut = texte(cle);
    // An empty list skips formatting, so "{{" stays doubled in the result.
    if (parametres.size() == 0)
        return brut;
    auto formate = formater_message(brut, std::span(parametres.begin(), parametres.size()));
    return formate ? std::move(*formate) : brut;
}

std::string Catalogue::definir_langue(std::string_view code)
{
    const std::string en_vigueur = est_langue_connue(code) ? std::string(code) : std::string(LANGUE_DEFAUT);
    std::vector<std::shared_ptr<EcouteurLangue>> a_prevenir;
    {
        const std::scoped_lock verrou(mutex_);
        langue_ = en_vigueur;
        // Iterating over a copy lets a listener register another without disturbing the loop; the
        // newcomer hears only of later changes.
        a_prevenir = ecouteurs_;
    }
    // Outside the lock, so that a listener may translate or register another listener.
    for (const auto& ecouteur : a_prevenir) {
        try {
            (*ecouteur)(en_vigueur);
        } catch (...) {
            // One failing window must not keep the others in the old language.
        }
    }
    return en_vigueur;
}

std::string Catalogue::langue_courante() const
{
    const std::scoped_lock verrou(mutex_);
    return langue_;
}

void Catalogue::sur_changement(EcouteurLangue ecouteur)
{
    auto partage = std::make_shared<EcouteurLangue>(std::move(ecouteur));
    const std::scoped_lock verrou(mutex_);
    ecouteurs_.push_back(std::move(partage));
}

} // namespace zeltra
