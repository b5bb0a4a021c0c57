#pragma once

#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "support/Environnement.h"
#include "support/HorlogeTest.h"
#include "support/RepertoireTemporaire.h"
#include "sync/SourceIndisponible.h"
#include "sync/SynchroZeltraCore.h"
#include "sync/support/CoreFactice.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zeltra::test
{

// An answer of this status and body.
inline ServeurHttpFactice::Reponse reponse(int statut, std::string corps = {})
{
    ServeurHttpFactice::Reponse r;
    r.statut = statut;
    r.corps = std::move(corps);
    return r;
}

// The backend with the real HTTP transport against the fake Core on the
// loopback, on a real store file; the store's clock moves only when told.
class BancSynchro : public ::testing::Test
{
protected:
    using Reponse = ServeurHttpFactice::Reponse;
    using Requete = ServeurHttpFactice::RequeteRecue;

    BancSynchro()
    {
        // A proxy named by the environment must not take the loopback.
        zeltra::test::definir_variable("no_proxy", "127.0.0.1");
    }

    // What a user or the Core can observe of the store: every record and
    // every waiting decision.
    struct Etat {
        nlohmann::ordered_json rappels;
        std::vector<ActionEnAttente> actions;
        bool operator==(const Etat&) const = default;
    };

    Etat etat() const { return {store.exporter()["rappels"], store.pending_actions()}; }

    // The message of the SourceIndisponible the operation threw, or nothing.
    static std::optional<std::string> echec(const std::function<void()>& operation)
    {
        try {
            operation();
        } catch (const SourceIndisponible& e) {
            return std::string{e.what()};
        }
        return std::nullopt;
    }

    // A record mirrored earlier, written as the backend writes one.
    Rappel distant(const std::string& remote_id, const std::string& status = "active", std::int64_t version = 3)
    {
        ChampsRappel c;
        c.body = "serveur " + remote_id;
        c.source = "zeltra_core";
        c.remote_id = remote_id;
        c.remote_version = version;
        c.id = "zeltra_core:" + remote_id;
        c.status = status;
        c.due_at = "2026-12-20T10:00:00Z";
        Rappel r{c, horloge()};
        store.upsert(r);
        return r;
    }

    // Every request is answered with `r`.
    void toujours(Reponse r)
    {
        core.scripter([r](const Requete&) { return std::optional<Reponse>{r}; });
    }

    static std::vector<Requete> posts(const std::vector<Requete>& recues)
    {
        std::vector<Requete> p;
        for (const auto& r : recues)
            if (r.methode == "POST")
                p.push_back(r);
        return p;
    }

    RepertoireTemporaire dossier;
    HorlogeTest horloge{"2026-12-15T09:00:00Z"};
    Storage store{dossier / "rappels.sqlite3", horloge.horloge()};
    MoteurRappels moteur{store, horloge.horloge()};
    CoreFactice core;
    SynchroZeltraCore synchro{{core.adresse(), ""}};
};

} // namespace zeltra::test
