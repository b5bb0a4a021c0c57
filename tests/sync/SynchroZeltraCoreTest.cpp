// The Core backend against the fake Core, through the real HTTP transport,
// on a real store: what is sent, what is mirrored, what is settled.
#include "sync/support/BancSynchro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

using namespace zeltra;
using namespace zeltra::test;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace
{

// Received order is kept, so the caller can check order as well as values. Names are compared with
// exact case here: a header spelled "host" is dropped, and the expected list then fails to match.
std::vector<std::pair<std::string, std::string>> entetes_nommees(const ServeurHttpFactice::Entetes& entetes)
{
    std::vector<std::pair<std::string, std::string>> gardees;
    for (const auto& e : entetes)
        if (e.first == "Content-Type" || e.first == "Accept" || e.first == "User-Agent" || e.first == "Host")
            gardees.push_back(e);
    return gardees;
}

// Counts without regard to case, unlike the filter above, so a second Host header in another
// spelling is still found.
std::size_t nombre_de(const ServeurHttpFactice::Entetes& entetes, std::string_view nom)
{
    return static_cast<std::size_t>(std::count_if(entetes.begin(), entetes.end(), [nom](const auto& e) {
        // The four-iterator form also compares lengths: "Hos" or "Host2" does not count as "Host".
        return std::equal(e.first.begin(), e.first.end(), nom.begin(), nom.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    }));
}

} // namespace

// --- Requests ---

TEST(SynchroCoreReglages, DefaultsAndTrailingSlashes)
{
    // Empty settings select the defaults. The transport given here is a stub that no request
    // reaches, as only the accessors are read.
    const SynchroZeltraCore defaut{{}, [](const RequeteHttp&, std::chrono::duration<double>) { return ""; }};
    EXPECT_EQ(defaut.url(), "http://127.0.0.1:18787");
    // The default host carries port 8787 while the default url uses 18787. Host is a setting of
    // its own, not derived from the address when both are left out.
    EXPECT_EQ(defaut.host(), "127.0.0.1:8787");
    EXPECT_EQ(defaut.nom(), "zeltra_core");
    EXPECT_EQ(defaut.actor(), "pinola");

    RequeteHttp vue;
    std::chrono::duration<double> delai{};
    Storage store{":memory:"};
    // The stub replaces HTTP and records what the backend hands to its transport. It writes into
    // vue and delai by reference, so both are declared before the backend.
    SynchroZeltraCore barres{{"http://core.example:18787///", ""},
                             [&](const RequeteHttp& r, std::chrono::duration<double> d) {
                                 vue = r;
                                 delai = d;
                                 return std::string{"{\"alerts\":[]}"};
                             }};
    // All three slashes go, so joining the path below gives one slash and not four.
    EXPECT_EQ(barres.url(), "http://core.example:18787");
    EXPECT_EQ(barres.pull(store), 0);
    EXPECT_EQ(vue.url, "http://core.example:18787/api/v1/alerts?status=active,snoozed");
    // 262144 is 256 * 1024. This limit and the delay below come from the backend itself, so a
    // change to either one shows up here without a server.
    EXPECT_EQ(vue.octets_max, 262144u);
    // A duration<double> without a ratio counts seconds, so this is ten seconds.
    EXPECT_EQ(delai.count(), 10.0);
}

struct CasHote {
    const char* nom;
    // Appended as is to the fake Core's address, to show that the ending has no effect on the
    // paths requested.
    const char* fin_d_url;
    const char* host; // sent as configured; empty: the address's own
};

class EntetesDeRequete : public BancSynchro, public ::testing::WithParamInterface<CasHote>
{
};

TEST_P(EntetesDeRequete, HeadersInOrderWithTheConfiguredHost)
{
    const auto& cas = GetParam();
    // The fixture's own backend has a fixed address and an empty host, so each case builds another
    // one over the same store and the same fake Core.
    SynchroZeltraCore s{{core.adresse() + cas.fin_d_url, cas.host}};
    distant("7");
    // Finishing a mirrored record queues a decision, which the push below turns into an
    // acknowledge request. Without it there would be no POST to inspect.
    moteur.terminer("zeltra_core:7");

    // The push comes first, which fixes the order of the requests checked below. No alert was
    // placed in the fake Core, so the pull counts 0, while the push still counts its one decision.
    ASSERT_EQ(s.push(store), 1);
    ASSERT_EQ(s.pull(store), 0);

    const std::string hote = *cas.host != '\0' ? cas.host : core.adresse().substr(std::string{"http://"}.size());
    const auto recues = core.recues();
    ASSERT_EQ(recues.size(), 2u);
    EXPECT_EQ(recues[0].methode, "POST");
    EXPECT_EQ(recues[0].chemin, "/api/v1/alerts/7/acknowledge");
    EXPECT_EQ(recues[1].methode, "GET");
    EXPECT_EQ(recues[1].chemin, "/api/v1/alerts?status=active,snoozed");
    EXPECT_EQ(recues[1].corps, "");
    for (const auto& r : recues) {
        // A configured host must take the place of the client's own header. Were it merely added,
        // the request would carry two.
        EXPECT_EQ(nombre_de(r.entetes, "Host"), 1u) << r.methode;
        const auto nommees = entetes_nommees(r.entetes);
        // The same list holds for both methods: the GET names a Content-Type too, although its
        // body is empty.
        std::vector<std::pair<std::string, std::string>> attendues = {
            {"Content-Type", "application/json"}, {"Accept", "application/json"}, {"User-Agent", "zeltra-pinola/0.1"}};
        // A configured Host replaces the client's own where the client puts
        // it: first.
        attendues.insert(attendues.begin(), {"Host", hote});
        EXPECT_EQ(nommees, attendues) << r.methode;
    }
}

INSTANTIATE_TEST_SUITE_P(Synchro, EntetesDeRequete,
                         ::testing::Values(CasHote{"adresse_seule", "", ""}, CasHote{"barres_finales", "///", ""},
                                           CasHote{"hote_configure", "/", "127.0.0.1:8787"}),
                         [](const auto& info) { return std::string{info.param.nom}; });

struct CasCorps {
    const char* nom;
    const char* action;
    // Nothing and a number lead to different bodies: without a version the member is still sent,
    // as null.
    std::optional<std::int64_t> version;
    // Used for snooze only. Both nothing and 0 are sent as 600 seconds, while 300 goes out
    // unchanged.
    std::optional<std::int64_t> secondes;
    const char* action_id;
    const char* chemin;
    const char* corps;
};

class CorpsDeDecision : public BancSynchro, public ::testing::WithParamInterface<CasCorps>
{
};

TEST_P(CorpsDeDecision, MembersInOrderNonAsciiEscaped)
{
    const auto& cas = GetParam();
    distant("b-12");
    // Queued straight into the store instead of through the engine, so that the action id is known
    // and the body can be compared as a literal.
    store.queue_action(cas.action_id, "zeltra_core:b-12", cas.action, cas.version, cas.secondes);
    // The fake Core holds no alert b-12, so the answer is scripted.
    toujours(reponse(200, "{}"));

    EXPECT_EQ(synchro.push(store), 1);

    const auto recues = core.recues();
    ASSERT_EQ(recues.size(), 1u);
    EXPECT_EQ(recues[0].methode, "POST");
    EXPECT_EQ(recues[0].chemin, cas.chemin);
    // Compared as text, not as parsed JSON: a change in member order, spacing or escaping fails
    // the test.
    EXPECT_EQ(recues[0].corps, cas.corps);
    EXPECT_TRUE(store.pending_actions().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Synchro, CorpsDeDecision,
    ::testing::Values(
        CasCorps{"acquittement", "acknowledge", 3, std::nullopt, "a1", "/api/v1/alerts/b-12/acknowledge",
                 R"({"action_id":"a1","expected_version":3,"actor":"pinola"})"},
        CasCorps{"sans_version", "acknowledge", std::nullopt, std::nullopt, "a2", "/api/v1/alerts/b-12/acknowledge",
                 R"({"action_id":"a2","expected_version":null,"actor":"pinola"})"},
        CasCorps{"report", "snooze", 4, 300, "a3", "/api/v1/alerts/b-12/snooze",
                 R"({"action_id":"a3","expected_version":4,"actor":"pinola","seconds":300})"},
        CasCorps{"report_de_zero", "snooze", 4, 0, "a4", "/api/v1/alerts/b-12/snooze",
                 R"({"action_id":"a4","expected_version":4,"actor":"pinola","seconds":600})"},
        CasCorps{"report_sans_duree", "snooze", 4, std::nullopt, "a5", "/api/v1/alerts/b-12/snooze",
                 R"({"action_id":"a5","expected_version":4,"actor":"pinola","seconds":600})"},
        CasCorps{"non_ascii", "acknowledge", 1, std::nullopt, "décision-☃-😀", "/api/v1/alerts/b-12/acknowledge",
                 R"({"action_id":"d\u00e9cision-\u2603-\ud83d\ude00","expected_version":1,"actor":"pinola"})"}),
    [](const auto& info) { return std::string{info.param.nom}; });

// --- Mirroring ---

struct CasMiroir {
    const char* nom;
    // Raw JSON of one alert, spliced as text into the list, so a case can leave out members or
    // give them the wrong type.
    const char* element;
    const char* id;
    // The alert's body without surrounding blanks; if nothing is left, the trimmed title; if that
    // is empty too, "Rappel". So "\t \n" with the title " " gives "Rappel".
    const char* body;
    // Kept exactly as received, blanks included, even when its trimmed form serves as the body.
    const char* title;
    // Values the mirror does not know, such as "critical", and a missing severity both become
    // "normal".
    const char* severity;
    // "acknowledged" becomes "done". An unknown status, a missing one or one that is not text
    // becomes "active", so the reminder stays visible.
    const char* status;
    // Version 0 is a real version and must not be confused with a missing one.
    std::optional<std::int64_t> version;
    // Copied as written, with its offset: +01:00 is not converted to UTC. An empty text counts as
    // no due date.
    std::optional<std::string> due_at;
    std::optional<std::string> created_at; // nothing: the moment of the pull
};

class MiroirDUneAlerte : public BancSynchro, public ::testing::WithParamInterface<CasMiroir>
{
};

TEST_P(MiroirDUneAlerte, BecomesOneMirroredRecord)
{
    const auto& cas = GetParam();
    toujours(reponse(200, std::string{R"({"alerts":[)"} + cas.element + "]}"));
    // Rounded down so that a stamp written in whole seconds still passes: a pull at 09:00:00.7
    // stamped 09:00:00 would otherwise seem earlier than its own start.
    const auto avant = std::chrono::floor<std::chrono::seconds>(maintenant_utc());

    ASSERT_EQ(synchro.pull(store), 1);

    const auto apres = maintenant_utc();
    const auto tous = store.lister();
    ASSERT_EQ(tous.size(), 1u);
    const auto& r = tous.front();
    EXPECT_EQ(r.id, cas.id);
    // The remote id is what follows the "zeltra_core:" prefix, held as text even if the Core sent
    // a number: 42 becomes "42".
    EXPECT_EQ(r.remote_id, std::string{cas.id}.substr(std::string{"zeltra_core:"}.size()));
    EXPECT_EQ(r.source, "zeltra_core");
    EXPECT_EQ(r.kind, "reminder");
    EXPECT_EQ(r.body, cas.body);
    EXPECT_EQ(r.title, cas.title);
    EXPECT_EQ(r.severity, cas.severity);
    EXPECT_EQ(r.status, cas.status);
    EXPECT_EQ(r.remote_version, cas.version);
    EXPECT_EQ(r.due_at, cas.due_at);
    EXPECT_EQ(r.hidden_until, std::nullopt);
    if (cas.created_at) {
        EXPECT_EQ(r.created_at, *cas.created_at);
    } else {
        // The moment is bracketed by maintenant_utc and not by the fixture's clock, which stands
        // still.
        const auto cree = depuis_iso(r.created_at);
        ASSERT_TRUE(cree) << r.created_at;
        EXPECT_GE(*cree, avant);
        EXPECT_LE(*cree, apres);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Synchro, MiroirDUneAlerte,
    ::testing::Values(
        CasMiroir{"numerique_acquitte", R"({"id": 42, "status": "acknowledged", "version": 3})", "zeltra_core:42",
                  "Rappel", "", "normal", "done", 3, std::nullopt, std::nullopt},
        CasMiroir{"complet",
                  R"({"id":"b7","title":"Titre","body":"  Corps  ","severity":"urgent","status":"snoozed",)"
                  R"("version":7,"due_at":"2026-12-24T18:00:00+01:00","created_at":"2026-12-01T08:00:00Z"})",
                  "zeltra_core:b7", "Corps", "Titre", "urgent", "snoozed", 7, "2026-12-24T18:00:00+01:00",
                  "2026-12-01T08:00:00Z"},
        CasMiroir{"statut_inconnu", R"({"id":"p","status":"paused","title":"T"})", "zeltra_core:p", "T", "T", "normal",
                  "active", std::nullopt, std::nullopt, std::nullopt},
        CasMiroir{"severite_inconnue", R"({"id":"c","body":"x","severity":"critical","status":"scheduled"})",
                  "zeltra_core:c", "x", "", "normal", "scheduled", std::nullopt, std::nullopt, std::nullopt},
        CasMiroir{"titre_si_corps_vide", R"({"id":"t","body":"","title":"  Seul titre ","severity":"important"})",
                  "zeltra_core:t", "Seul titre", "  Seul titre ", "important", "active", std::nullopt, std::nullopt,
                  std::nullopt},
        CasMiroir{"blancs_seuls", R"({"id":"w","body":"\t \n","title":" ","status":"cancelled","created_at":""})",
                  "zeltra_core:w", "Rappel", " ", "normal", "cancelled", std::nullopt, std::nullopt, std::nullopt},
        CasMiroir{"statut_pas_texte", R"({"id":"n","body":"b","status":5,"version":0,"due_at":""})", "zeltra_core:n",
                  "b", "", "normal", "active", 0, std::nullopt, std::nullopt},
        CasMiroir{"non_ascii", R"({"id":"é","body":"Réunion \u2603","status":"active"})", "zeltra_core:é", "Réunion ☃",
                  "", "normal", "active", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string{info.param.nom}; });

struct CasMiseAJour {
    const char* nom;
    const char* element;
    std::optional<std::int64_t> version;
    // A hidden mirror stays hidden only while its version is unchanged. A version that disappears
    // counts as a change, just like a higher one.
    std::optional<std::string> hidden_until;
    std::optional<std::string> due_at;
};

class MiseAJourDUnMiroir : public BancSynchro, public ::testing::WithParamInterface<CasMiseAJour>
{
};

TEST_P(MiseAJourDUnMiroir, VersionShowsAgainAndMissingDueKeepsTheOld)
{
    const auto& cas = GetParam();
    // Starts from version 3, due on 2026-12-20. The second upsert adds the hiding to the same id,
    // since distant leaves it unset.
    auto avant = distant("m", "active", 3);
    avant.hidden_until = "2026-12-15T10:00:00Z";
    store.upsert(avant);
    toujours(reponse(200, std::string{R"({"alerts":[)"} + cas.element + "]}"));

    ASSERT_EQ(synchro.pull(store), 1);

    const auto r = store.get("zeltra_core:m");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "Nouveau");
    EXPECT_EQ(r->remote_version, cas.version);
    EXPECT_EQ(r->hidden_until, cas.hidden_until);
    EXPECT_EQ(r->due_at, cas.due_at);
    // None of the answers gives a creation date, and the mirror must then keep its own instead of
    // taking the moment of the pull.
    EXPECT_EQ(r->created_at, avant.created_at);
}

// A missing or empty due_at leaves 2026-12-20 in place; only the last case, which names a date,
// replaces it. The first case keeps version 3 and so its hidden_until.
INSTANTIATE_TEST_SUITE_P(
    Synchro, MiseAJourDUnMiroir,
    ::testing::Values(CasMiseAJour{"meme_version", R"({"id":"m","body":"Nouveau","version":3})", 3,
                                   "2026-12-15T10:00:00Z", "2026-12-20T10:00:00Z"},
                      CasMiseAJour{"nouvelle_version", R"({"id":"m","body":"Nouveau","version":4,"due_at":""})", 4,
                                   std::nullopt, "2026-12-20T10:00:00Z"},
                      CasMiseAJour{"version_disparue", R"({"id":"m","body":"Nouveau","due_at":"2026-12-31T00:00:00Z"})",
                                   std::nullopt, std::nullopt, "2026-12-31T00:00:00Z"}),
    [](const auto& info) { return std::string{info.param.nom}; });

// The number 7 and the text "7" name the same record, so the four elements make two records and
// the count is 2.
TEST_F(BancSynchro, RepeatedIdentifiersCountOnceAndTheLastWins)
{
    toujours(reponse(200, R"({"alerts":[{"id":"x","body":"un"},{"id":7,"body":"nombre"},)"
                          R"({"id":"x","body":"deux","version":2},{"id":"7","body":"texte"}]})"));

    EXPECT_EQ(synchro.pull(store), 2);

    ASSERT_EQ(store.lister().size(), 2u);
    EXPECT_EQ(store.get("zeltra_core:x")->body, "deux");
    EXPECT_EQ(store.get("zeltra_core:x")->remote_version, 2);
    EXPECT_EQ(store.get("zeltra_core:7")->body, "texte");
}

// Only what the answer changes is written again; the rest keeps its row
// untouched, updated_at included.
TEST_F(BancSynchro, PullWritesOnlyWhatChanged)
{
    core.poser(CoreFactice::nouvelle("a", "a"));
    core.poser(CoreFactice::nouvelle("b", "b"));
    ASSERT_EQ(synchro.pull(store), 2);
    const auto premier = etat();

    // Without this step a needless rewrite would carry the same updated_at and the comparison
    // below could not notice it.
    horloge.avancer(1h);
    // The count is that of the alerts listed, not of the rows written: it is 2 again although
    // nothing changes.
    ASSERT_EQ(synchro.pull(store), 2);
    EXPECT_EQ(etat(), premier);

    auto b = *core.alerte("b");
    b.body = "b modifié";
    ++b.version;
    core.poser(b);
    horloge.avancer(1h);
    ASSERT_EQ(synchro.pull(store), 2);
    EXPECT_EQ(store.get("zeltra_core:a")->updated_at, premier.rappels[0]["updated_at"]);
    // The clock started at 09:00 and moved twice by an hour, so b carries 11:00, while a keeps the
    // stamp of the first pull.
    EXPECT_EQ(store.get("zeltra_core:b")->updated_at, iso(horloge()));
    EXPECT_EQ(store.get("zeltra_core:b")->body, "b modifié");
}

// --- Records gone from the list ---

class DisparitionDeLaListe : public BancSynchro, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DisparitionDeLaListe, OpenRecordsBecomeDoneUnlessADecisionWaits)
{
    // One mirror for each status, to separate the open ones, which the pull closes, from "done"
    // and "cancelled", which it must leave alone.
    for (const char* s : {"active", "snoozed", "scheduled", "done", "cancelled"})
        distant(std::string{"r-"} + s, s);
    distant("attend");
    // The waiting decision protects its record: closing it here would settle it before the Core
    // has answered.
    store.queue_action("act-1", "zeltra_core:attend", "acknowledge", 3);
    // A reminder of another source is not the Core's to close, even though the list does not name
    // it. The whole record is compared afterwards.
    const auto local = moteur.creer("local", "", horloge() - 1min);
    toujours(reponse(200, GetParam()));

    EXPECT_EQ(synchro.pull(store), 0);

    for (const auto& [id, statut] :
         std::vector<std::pair<std::string, std::string>>{{"zeltra_core:r-active", "done"},
                                                          {"zeltra_core:r-snoozed", "done"},
                                                          {"zeltra_core:r-scheduled", "done"},
                                                          {"zeltra_core:r-done", "done"},
                                                          {"zeltra_core:r-cancelled", "cancelled"},
                                                          {"zeltra_core:attend", "active"}})
        EXPECT_EQ(store.get(id)->status, statut) << id;
    EXPECT_EQ(store.get(local.id), local);
    // Pulling leaves the queue alone; only a push settles decisions.
    EXPECT_EQ(store.pending_actions().size(), 1u);
}

// An empty list, an object without "alerts" and an empty body are all read as no alerts. None of
// them is an error, so each closes the open mirrors.
INSTANTIATE_TEST_SUITE_P(Synchro, DisparitionDeLaListe, ::testing::Values(R"({"alerts":[]})", R"({"autre":1})", ""));

TEST_F(BancSynchro, ListedRecordStaysOthersAreDone)
{
    distant("garde");
    distant("part");
    core.poser(CoreFactice::nouvelle("garde", "toujours là", 3));

    EXPECT_EQ(synchro.pull(store), 1);

    EXPECT_EQ(store.get("zeltra_core:garde")->status, "active");
    EXPECT_EQ(store.get("zeltra_core:part")->status, "done");
}

// --- Decisions ---

struct CasStatut {
    int statut;
    // True when the answer settles the decision, be it accepted or refused; false when it must
    // stay queued and be sent again.
    bool definitif;
};

class StatutDUneDecision : public BancSynchro, public ::testing::WithParamInterface<CasStatut>
{
};

TEST_P(StatutDUneDecision, FinalIsSettledTemporaryKeepsTheQueueInOrder)
{
    const auto [statut, definitif] = GetParam();
    distant("a");
    distant("b");
    distant("c");
    store.queue_action("act-a", "zeltra_core:a", "acknowledge", 3);
    store.queue_action("act-b", "zeltra_core:b", "snooze", 3, 300);
    store.queue_action("act-c", "zeltra_core:c", "acknowledge", 3);
    // Taken before the push, to compare what remains with the original entries and their order.
    const auto file = store.pending_actions();
    // The second decision gets the status under test; the others 200.
    core.scripter([statut](const ServeurHttpFactice::RequeteRecue& r) -> std::optional<ServeurHttpFactice::Reponse> {
        if (r.chemin.find("/b/") != std::string::npos)
            return reponse(statut, R"({"error":"x"})");
        return reponse(200, "{}");
    });

    // Stays at -1 when push throws, as the assignment is then not reached; the count is therefore
    // checked only in the final branch.
    int reglees = -1;
    const auto message = echec([&] { reglees = synchro.push(store); });

    if (definitif) {
        EXPECT_EQ(message, std::nullopt);
        EXPECT_EQ(reglees, 3);
        EXPECT_TRUE(store.pending_actions().empty());
        EXPECT_EQ(posts(core.recues()).size(), 3u);
    } else {
        EXPECT_EQ(message, "Core HTTP " + std::to_string(statut));
        // The decision for a was settled before the failure and is gone. Those for b and c remain,
        // in order.
        EXPECT_EQ(store.pending_actions(), std::vector(file.begin() + 1, file.end()));
        // The push stops at the first temporary failure: c is not sent, so it cannot overtake b.
        EXPECT_EQ(posts(core.recues()).size(), 2u);
    }
}

// 404, 409 and 422 are final like the 2xx answers, since sending the same decision again would not
// help. Redirects, other client errors and server errors keep it queued.
INSTANTIATE_TEST_SUITE_P(Synchro, StatutDUneDecision,
                         ::testing::Values(CasStatut{200, true}, CasStatut{201, true}, CasStatut{204, true},
                                           CasStatut{404, true}, CasStatut{409, true}, CasStatut{422, true},
                                           CasStatut{301, false}, CasStatut{302, false}, CasStatut{400, false},
                                           CasStatut{401, false}, CasStatut{429, false}, CasStatut{500, false},
                                           CasStatut{503, false}),
                         [](const auto& info) { return std::to_string(info.param.statut); });

TEST_F(BancSynchro, QueuedDecisionsGoAgainWithTheSameIdsOnceTheCoreIsBack)
{
    for (const char* id : {"a", "b", "c"})
        core.poser(CoreFactice::nouvelle(id, id));
    ASSERT_EQ(synchro.pull(store), 3);
    moteur.terminer("zeltra_core:a");
    moteur.reporter("zeltra_core:b", 300);
    moteur.terminer("zeltra_core:c");
    // The ids are saved now because a push removes settled decisions from the queue, and they are
    // needed later to show that a retry reuses them.
    const auto ids = [this] {
        std::vector<std::string> v;
        for (const auto& a : store.pending_actions())
            v.push_back(a.action_id);
        return v;
    }();
    ASSERT_EQ(ids.size(), 3u);

    // The Core answers the first decision, then fails.
    // The script is copied for each request: the count is shared.
    auto postes = std::make_shared<std::atomic<int>>(0);
    // Only POSTs advance the count, thanks to the short circuit. An empty optional leaves the
    // answer to the fake Core's own logic, so the first decision is really applied and the second
    // gets 503.
    core.scripter([postes](const ServeurHttpFactice::RequeteRecue& r) -> std::optional<ServeurHttpFactice::Reponse> {
        if (r.methode == "POST" && ++*postes >= 2)
            return reponse(503);
        return std::nullopt;
    });
    EXPECT_EQ(echec([&] { synchro.push(store); }), "Core HTTP 503");
    EXPECT_EQ(core.decisions_appliquees(), std::vector<std::string>{ids[0]});

    // A pull meanwhile keeps the records that wait for their decision.
    core.scripter({});
    // The acknowledged alert a has left the list, so two alerts remain.
    ASSERT_EQ(synchro.pull(store), 2);
    EXPECT_EQ(store.get("zeltra_core:a")->status, "done");
    EXPECT_EQ(store.get("zeltra_core:b")->status, "active"); // the Core's older view, until the decision lands
    EXPECT_EQ(store.get("zeltra_core:c")->status, "active");

    EXPECT_EQ(synchro.push(store), 2);
    EXPECT_EQ(core.decisions_appliquees(), ids);
    std::vector<std::string> envoyes;
    for (const auto& r : posts(core.recues()))
        envoyes.push_back(Json::parse(r.corps)["action_id"]);
    // The id of b appears twice, once for the 503 and once for the retry. That of c appears once,
    // as the first push stopped before it.
    EXPECT_EQ(envoyes, (std::vector<std::string>{ids[0], ids[1], ids[1], ids[2]}));

    ASSERT_EQ(synchro.pull(store), 1);
    EXPECT_EQ(store.get("zeltra_core:b")->status, "snoozed");
    EXPECT_EQ(store.get("zeltra_core:c")->status, "done");
}

// Four ways for a decision to have nothing to tell the Core: its record was deleted from the
// store, belongs to another source, has no remote id, or was deleted through the engine.
TEST_F(BancSynchro, DecisionsSettledWithoutARequest)
{
    distant("parti");
    store.queue_action("act-parti", "zeltra_core:parti", "acknowledge", 3);
    store.supprimer("zeltra_core:parti");
    const auto local = moteur.creer("local", "", horloge() - 1min);
    store.queue_action("act-local", local.id, "acknowledge", std::nullopt);
    ChampsRappel vide;
    vide.body = "sans identifiant distant";
    vide.source = "zeltra_core";
    // The source is the Core's but the remote id is empty, so no request path can be built for
    // this record.
    vide.remote_id = "";
    vide.id = "zeltra_core:";
    vide.status = "active";
    Rappel sans_id{vide};
    store.upsert(sans_id);
    store.queue_action("act-sans-id", sans_id.id, "acknowledge", 3);
    core.poser(CoreFactice::nouvelle("efface", "vu du Core", 9));
    ASSERT_EQ(synchro.pull(store), 1);
    moteur.supprimer("zeltra_core:efface");
    // Three decisions were queued by hand; the fourth comes from the deletion through the engine.
    ASSERT_EQ(store.pending_actions().size(), 4u);

    // Decisions dropped without a request leave the queue but are not counted, hence 0 and not 4.
    EXPECT_EQ(synchro.push(store), 0);

    EXPECT_TRUE(store.pending_actions().empty());
    EXPECT_TRUE(posts(core.recues()).empty());
    // The deletion stayed local: the Core still lists the alert, which comes
    // back as a new record.
    ASSERT_EQ(synchro.pull(store), 1);
    const auto revenu = store.get("zeltra_core:efface");
    ASSERT_TRUE(revenu);
    EXPECT_EQ(revenu->status, "active");
    EXPECT_EQ(revenu->remote_version, 9);
}

// A decision travels to the Core and the Core's next list settles the record.
TEST_F(BancSynchro, DoneAndSnoozeReachTheCoreAndComeBack)
{
    auto a1 = CoreFactice::nouvelle("A1", "Serveur chaud");
    a1.title = "Alerte";
    a1.severity = "urgent";
    core.poser(a1);
    core.poser(CoreFactice::nouvelle("B2", "Sauvegarde", 5));
    core.poser(CoreFactice::nouvelle("C3", "Disque", 2));
    ASSERT_EQ(synchro.pull(store), 3);

    moteur.terminer("zeltra_core:A1");
    moteur.reporter("zeltra_core:B2", 300);
    moteur.terminer("zeltra_core:C3");
    // Changed on the Core meanwhile: the decision is refused for good.
    auto c3 = *core.alerte("C3");
    // The queued decision expects version 2, the one seen at the pull. With the Core now at 3 the
    // versions no longer match.
    c3.version = 3;
    c3.body = "Disque plein";
    core.poser(c3);

    // The refused decision counts as settled too, so the result is 3 although only two were
    // applied.
    EXPECT_EQ(synchro.push(store), 3);
    const auto envoyes = posts(core.recues());
    ASSERT_EQ(envoyes.size(), 3u);
    EXPECT_EQ(envoyes[0].chemin, "/api/v1/alerts/A1/acknowledge");
    EXPECT_EQ(Json::parse(envoyes[0].corps)["expected_version"], 1);
    EXPECT_EQ(Json::parse(envoyes[0].corps)["actor"], "pinola");
    EXPECT_EQ(envoyes[1].chemin, "/api/v1/alerts/B2/snooze");
    EXPECT_EQ(Json::parse(envoyes[1].corps)["seconds"], 300);
    EXPECT_EQ(core.alerte("A1")->status, "acknowledged");
    EXPECT_EQ(core.alerte("B2")->status, "snoozed");
    EXPECT_EQ(core.alerte("C3")->status, "active");

    // A1, once acknowledged, is no longer listed, and its absence marks the mirror done. B2 and C3
    // make the count.
    EXPECT_EQ(synchro.pull(store), 2);
    EXPECT_EQ(store.get("zeltra_core:A1")->status, "done");
    const auto b2 = store.get("zeltra_core:B2");
    EXPECT_EQ(b2->status, "snoozed");
    // The snooze raised the Core's version from 5 to 6, and the mirror takes the new one, which
    // the next decision will have to expect.
    EXPECT_EQ(b2->remote_version, 6);
    EXPECT_EQ(b2->due_at, core.alerte("B2")->due_at);
    const auto c = store.get("zeltra_core:C3");
    // Finished locally, but the Core refused it: with no decision left waiting, the pull puts the
    // Core's status, body and version back.
    EXPECT_EQ(c->status, "active");
    EXPECT_EQ(c->body, "Disque plein");
    EXPECT_EQ(c->remote_version, 3);
    EXPECT_TRUE(store.pending_actions().empty());
}
