// The whole program synchronising with a fake reminder server on a loopback
// port: its alerts in the note, decisions made with real X events sent back,
// the server going down and coming back.
#include "app/support/NoteReelle.h"
#include "sync/support/CoreFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::CoreFactice;

namespace
{

// The decisions the server received, as (path, body).
std::vector<std::pair<std::string, nlohmann::json>> decisions(const CoreFactice& core)
{
    std::vector<std::pair<std::string, nlohmann::json>> liste;
    for (const auto& r : core.recues())
        if (r.methode == "POST")
            liste.emplace_back(r.chemin, nlohmann::json::parse(r.corps, nullptr, false));
    return liste;
}

} // namespace

TEST(SynchroBureau, AlertsShowDecisionsGoBackAndNothingIsLostWhileTheServerIsDown)
{
    CoreFactice core;
    core.poser(CoreFactice::nouvelle("a1", "Serveur : sauvegarde en échec", 3));
    core.poser(CoreFactice::nouvelle("a2", "Serveur : disque presque plein", 7));

    zeltra::test::NoteReelle note;
    ::setenv("no_proxy", "127.0.0.1", 1);
    const auto config = note.dossier / "home/.config/zeltra-memo";
    fs::create_directories(config);
    std::ofstream(config / "config.json")
        << nlohmann::json{{"sync",
                           {{"zeltra_core", {{"enabled", true}, {"url", core.adresse()}, {"interval_seconds", 1}}}}}}
               .dump();
    note.demarrer();
    EXPECT_TRUE(note.journal_contient("synchros=[zeltra_core]")) << note.journal();

    // The server's alerts ring in the note.
    ASSERT_TRUE(attendre_que([&] { return note.controle("termine", "zeltra_core:a1").has_value(); })) << note.journal();
    note.capture("synchro-alertes");

    // Done in the note: one acknowledge with the record's version, by "pinola".
    note.cliquer("termine", "zeltra_core:a1");
    ASSERT_TRUE(attendre_que([&] { return decisions(core).size() == 1; }));
    const auto [chemin, corps] = decisions(core).front();
    EXPECT_EQ(chemin, "/api/v1/alerts/a1/acknowledge");
    EXPECT_EQ(corps["expected_version"], 3);
    EXPECT_EQ(corps["actor"], "pinola");
    EXPECT_EQ(core.alerte("a1")->status, "acknowledged");
    // The following pulls leave it done.
    const auto avant = core.nombre();
    ASSERT_TRUE(attendre_que([&] { return core.nombre() >= avant + 2; }));
    EXPECT_NE(note.ligne_de("sauvegarde en échec").find("done"), std::string::npos)
        << note.ligne_de("sauvegarde en échec");
    EXPECT_EQ(decisions(core).size(), 1u);

    // The server down: the snooze waits in the store, the note goes on.
    core.scripter([](const auto&) { return zeltra::test::ServeurHttpFactice::Reponse{503, {}, "{}"}; });
    note.cliquer("reporter", "zeltra_core:a2");
    const auto menu = [&] {
        std::vector<zeltra::test::Controle> actions;
        attendre_que([&] { return !(actions = note.actions()).empty(); });
        return actions;
    }();
    ASSERT_FALSE(menu.empty());
    note.cliquer(menu.front());
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("WARNING pinola: zeltra_core : "); }))
        << note.journal();
    EXPECT_TRUE(note.en_vie());

    // Back: the decision goes out once, with the action id it was queued with.
    const auto essais = [&] {
        std::vector<std::string> ids;
        for (const auto& [c, b] : decisions(core))
            if (c == "/api/v1/alerts/a2/snooze")
                ids.push_back(b.value("action_id", ""));
        return ids;
    };
    ASSERT_TRUE(attendre_que([&] { return !essais().empty(); }));
    core.scripter({});
    ASSERT_TRUE(attendre_que([&] { return core.alerte("a2")->status == "snoozed"; })) << note.journal();
    const auto ids = essais();
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [&](const auto& id) { return id == ids.front() && !id.empty(); }));
    const auto appliquees = core.decisions_appliquees();
    EXPECT_EQ(std::count(appliquees.begin(), appliquees.end(), ids.front()), 1);
    const auto toutes = decisions(core);
    const auto snooze = std::find_if(toutes.rbegin(), toutes.rend(),
                                     [](const auto& d) { return d.first == "/api/v1/alerts/a2/snooze"; });
    ASSERT_NE(snooze, toutes.rend());
    EXPECT_EQ(snooze->second["seconds"], 300);
    note.capture("synchro-reprise");

    // A server that never answers: the command line's "sync" starts an
    // exchange, and quitting waits for it no longer than its time-out.
    core.scripter([](const auto&) {
        return zeltra::test::ServeurHttpFactice::Reponse{200, {}, "{}", std::chrono::milliseconds{60000}};
    });
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("INFO pinola: prêt"); }));
    const auto envoyees = core.nombre();
    ASSERT_EQ(note.zm("sync").second, 0);
    ASSERT_TRUE(attendre_que([&] { return core.nombre() > envoyees; }));
    const auto debut = std::chrono::steady_clock::now();
    zeltra::test::shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(std::chrono::milliseconds{20000}), 0) << note.journal();
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 12s);
}
