/*
 * Starts and stops the local AI server through one IALocale object, and writes the settings that
 * select it. The configuration is checked on the calling thread, then a detached worker does the
 * start, holding its own reference to the object. A shared atomic flag keeps starts from
 * overlapping.
 */
#include "app/ServeurIALocale.h"

#include "ai/locale/IALocale.h"
#include "config/Config.h"
#include "log/Journal.h"

#include <thread>

namespace zeltra
{

ServeurIALocale::ServeurIALocale(std::filesystem::path data_dir, int port) : data_dir_(std::move(data_dir)), port_(port)
{
}

ServeurIALocale::~ServeurIALocale() = default;

void ServeurIALocale::demarrer_si_configure(const Config& config)
{
    try {
        // A new object is only a candidate: it is kept once the tests below pass, otherwise
        // ia_locale_ stays null and arreter() does nothing.
        auto ia_locale = ia_locale_ ? ia_locale_ : std::make_shared<IALocale>(data_dir_, SourcesIALocale{}, port_);
        const auto section = config.get({"ai"});
        // The object test comes first because value() throws on any other JSON type.
        if (!section.is_object() || section.value("provider", nlohmann::ordered_json{}) != "local" ||
            section.value("base_url", nlohmann::ordered_json{}) != ia_locale->url() || !ia_locale->installee())
            return;
        ia_locale_ = ia_locale;
        // One start at a time: a second worker could start a second server.
        if (demarrage_en_cours_->exchange(true))
            return;
        // Whether a server answers already is the worker's first probe, so
        // the GUI thread never waits on a busy port.
        std::thread([ia_locale, en_cours = demarrage_en_cours_] {
            executer_fil("ia-locale", [&] {
                // The destructor clears the flag however the worker's call ends, exceptions
                // included; left set, it would block every later start.
                struct Fin {
                    std::atomic<bool>& en_cours;
                    ~Fin() { en_cours = false; }
                } fin{*en_cours};
                try {
                    const bool pret = ia_locale->demarrer();
                    journal().info("ia locale : serveur {}", pret ? "prêt" : "non démarré");
                } catch (const std::exception&) {
                    journaliser_echec(journal(), spdlog::level::err, "ia locale");
                }
            });
        }).detach();
    } catch (const std::exception&) {
        journaliser_echec(journal(), spdlog::level::err, "ia locale");
    }
}

void ServeurIALocale::arreter()
{
    if (ia_locale_)
        ia_locale_->arreter();
}

void ServeurIALocale::choisir(Config& config)
{
    // Assigns the whole section, so other keys it held are dropped.
    config.donnees()["ai"] = nlohmann::ordered_json{
        {"provider", "local"}, {"model", std::string{IALocale::MODELE_ID}}, {"base_url", IALocale::URL}};
    config.sauver();
}

} // namespace zeltra
