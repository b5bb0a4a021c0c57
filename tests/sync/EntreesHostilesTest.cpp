// What a broken or hostile Core can send: each answer ends in the
// documented failure with the store exactly as it was, or in the documented
// result, never in a crash, a half-written store or a lost decision.
#include "sync/support/BancSynchro.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

using namespace zeltra;
using namespace zeltra::test;
using namespace std::chrono_literals;

namespace
{

// Messages are compared by their start, so the client may add details after these texts.
constexpr const char* ILLISIBLE = "Réponse illisible du Core";
constexpr const char* INJOIGNABLE = "Core injoignable : ";

// Alerts in the form the Core sends, about 200 bytes each.
std::string alertes_completes(int nombre)
{
    // Every text field is filled to bring each alert to a realistic size; the cases below choose
    // `nombre` to get a body of the length they need.
    std::vector<CoreFactice::Alerte> alertes;
    for (int i = 0; i < nombre; ++i) {
        auto a = CoreFactice::nouvelle("alerte-" + std::to_string(i),
                                       "La sauvegarde du serveur " + std::to_string(i) + " a échoué", 12);
        a.title = "Sauvegarde nocturne";
        a.severity = "important";
        a.due_at = "2026-12-15T02:00:00Z";
        alertes.push_back(a);
    }
    return CoreFactice::liste_json(alertes);
}

} // namespace

// --- Answers to the list request and to a decision ---

struct Contexte {
    std::string adresse_autre; // a second server, which must get nothing
};

// One answer of the Core with what it must lead to, for the two requests the client makes: reading
// the list and sending a decision. Both tests below run on every row.
struct CasHostile {
    const char* nom;
    // A function rather than a ready answer: the table is built before any fixture exists, and the
    // second server's address is known only once that server runs.
    std::function<ServeurHttpFactice::Reponse(const Contexte&)> reponse;
    // Expected failure, as the start of its message: for the list, and for
    // a decision (nothing: the decision is settled, since a decision's
    // answer is not looked into).
    std::string pour_la_liste;
    std::optional<std::string> pour_une_decision;
};

// GoogleTest finds this by its name and argument type; without it, a failure would print the raw
// bytes of the structure.
void PrintTo(const CasHostile& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

// Sets the body alone and leaves the other fields of the answer at their defaults.
ServeurHttpFactice::Reponse corps(std::string texte)
{
    ServeurHttpFactice::Reponse r;
    r.corps = std::move(texte);
    return r;
}

class ReponseHostile : public BancSynchro, public ::testing::WithParamInterface<CasHostile>
{
protected:
    // Open mirrored records and waiting decisions: a pull that went on with
    // an empty list would mark them done, a push that dropped them would
    // lose them.
    void peupler()
    {
        // Leaves two decisions waiting, the end of "cible" and the delay of "suivant", which is
        // the 2 that a successful push returns. The local reminder isn't the Core's and must not
        // change either.
        distant("ouvert");
        distant("reporte", "snoozed");
        distant("cible");
        moteur.terminer("zeltra_core:cible");
        distant("suivant");
        moteur.reporter("zeltra_core:suivant", 600);
        moteur.creer("local", "", horloge() + 1h);
    }

    // The target of the redirection to another host. Its count of requests must stay at 0 in every
    // case.
    ServeurHttpFactice autre;
    // Short, so that a silent server costs the test little.
    SynchroZeltraCore rapide{{core.adresse(), "", 0.5s}};
};

TEST_P(ReponseHostile, ListFailsAndTheStoreIsUntouched)
{
    const auto& cas = GetParam();
    peupler();
    // Taken after peupler and before the request, so the final comparison covers the mirrored rows
    // and the waiting decisions together.
    const auto avant = etat();
    toujours(cas.reponse({autre.adresse()}));

    const auto message = echec([&] { rapide.pull(store); });

    ASSERT_TRUE(message) << "no failure";
    EXPECT_TRUE(message->starts_with(cas.pour_la_liste)) << *message;
    EXPECT_EQ(etat(), avant);
    // Exactly one request: the client neither tries again nor follows a redirection.
    EXPECT_EQ(core.nombre(), 1u);
    EXPECT_EQ(autre.nombre(), 0u);
}

TEST_P(ReponseHostile, DecisionIsKeptWithEveryLaterOne)
{
    const auto& cas = GetParam();
    peupler();
    const auto avant = etat();
    toujours(cas.reponse({autre.adresse()}));

    // Starts at -1, which no push that settled decisions returns, so the 2 expected below can only
    // come from the call.
    int reglees = -1;
    const auto message = echec([&] { reglees = rapide.push(store); });

    EXPECT_EQ(autre.nombre(), 0u);
    // The Core took the decision as far as the client can tell, so both are settled although the
    // same answer makes the list fail. A 404 is one such case.
    if (!cas.pour_une_decision) {
        EXPECT_EQ(message, std::nullopt);
        EXPECT_EQ(reglees, 2);
        EXPECT_TRUE(store.pending_actions().empty());
        return;
    }
    ASSERT_TRUE(message) << "no failure";
    EXPECT_TRUE(message->starts_with(*cas.pour_une_decision)) << *message;
    EXPECT_EQ(etat(), avant);
    // The first decision failed and the push stopped there; the second was not sent and still
    // waits, as the unchanged state shows.
    EXPECT_EQ(core.nombre(), 1u);
}

// Bodies that aren't valid JSON fail both requests. Valid JSON of the wrong shape fails the list
// only, hence the nullopt rows. The deep nesting belongs there too: its 100,000 brackets are
// balanced, so it is valid, but a parser or a destructor that recursed on each level could run out
// of stack.
const CasHostile CAS_HOSTILES[] = {
    {"du_bruit", [](auto&) { return corps("<html>502 proxy</html>"); }, ILLISIBLE, ILLISIBLE},
    {"json_tronque", [](auto&) { return corps(R"({"alerts":[{"id":"1","body":"a")"); }, ILLISIBLE, ILLISIBLE},
    {"blancs_seuls", [](auto&) { return corps(" \r\n"); }, ILLISIBLE, ILLISIBLE},
    {"alerts_objet", [](auto&) { return corps(R"({"alerts":{"id":"1"}})"); }, ILLISIBLE, std::nullopt},
    {"alerts_texte", [](auto&) { return corps(R"({"alerts":"[]"})"); }, ILLISIBLE, std::nullopt},
    {"alerts_null", [](auto&) { return corps(R"({"alerts":null})"); }, ILLISIBLE, std::nullopt},
    {"tableau_en_tete", [](auto&) { return corps(R"([{"id":"1"}])"); }, ILLISIBLE, std::nullopt},
    {"nombre_en_tete", [](auto&) { return corps("42"); }, ILLISIBLE, std::nullopt},
    {"utf8_invalide_dans_un_texte", [](auto&) { return corps("{\"alerts\":[{\"id\":\"a\",\"body\":\"\xff\xfe\"}]}"); },
     ILLISIBLE, ILLISIBLE},
    {"utf8_trop_long", [](auto&) { return corps("{\"alerts\":[{\"id\":\"\xc0\xaf\"}]}"); }, ILLISIBLE, ILLISIBLE},
    {"demi_paire_echappee", [](auto&) { return corps(R"({"alerts":[{"id":"\ud800"}]})"); }, ILLISIBLE, ILLISIBLE},
    {"imbrication_profonde", [](auto&) { return corps(std::string(100'000, '[') + std::string(100'000, ']')); },
     ILLISIBLE, std::nullopt},
    {"cinq_mo_coupes_au_plafond", [](auto&) { return corps(alertes_completes(25'000)); }, ILLISIBLE, ILLISIBLE},
    {"dix_mille_alertes_completes", [](auto&) { return corps(alertes_completes(10'000)); }, ILLISIBLE, ILLISIBLE},
    {"cinq_mo_d_octets",
     [](auto&) {
         // Asks the fake server for 5,000,000 bytes by count, so the table needn't hold them.
         ServeurHttpFactice::Reponse r;
         r.octets_generes = 5'000'000;
         return r;
     },
     ILLISIBLE, ILLISIBLE},
    {"erreur_serveur", [](auto&) { return reponse(500, R"({"error":"boom"})"); }, "Core HTTP 500", "Core HTTP 500"},
    {"introuvable", [](auto&) { return reponse(404); }, "Core HTTP 404", std::nullopt},
    {"redirection_en_boucle",
     [](auto&) {
         // Points back to the list itself: a client that followed it would get the same 302 again
         // and go round.
         auto r = reponse(302);
         r.entetes = {{"Location", "/api/v1/alerts?status=active,snoozed"}};
         return r;
     },
     "Core HTTP 302", "Core HTTP 302"},
    {"redirection_vers_un_autre_hote",
     [](const Contexte& c) {
         // The target is a server that is really listening, so a client that followed would be
         // counted there.
         auto r = reponse(301);
         r.entetes = {{"Location", c.adresse_autre + "/api/v1/alerts?status=active,snoozed"}};
         return r;
     },
     "Core HTTP 301", "Core HTTP 301"},
    {"connexion_coupee",
     [](auto&) {
         // Here the connection breaks before the whole answer has arrived, so the Core counts as
         // unreachable. In "json_tronque" the answer arrives whole and its text is what stops
         // short, so it is unreadable.
         auto r = corps(alertes_completes(100));
         r.couper_au_milieu = true;
         return r;
     },
     INJOIGNABLE, INJOIGNABLE},
    {"ne_repond_jamais",
     [](auto&) {
         // 30 s is far beyond the 0.5 s that `rapide` allows, so the client's own limit ends the
         // wait.
         ServeurHttpFactice::Reponse r;
         r.attente = 30s;
         return r;
     },
     std::string{INJOIGNABLE} + "délai dépassé", std::string{INJOIGNABLE} + "délai dépassé"},
};

// The row's name becomes the end of the test's name, so it must be unique and hold only ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Synchro, ReponseHostile, ::testing::ValuesIn(CAS_HOSTILES),
                         [](const auto& info) { return std::string{info.param.nom}; });

TEST_F(BancSynchro, UnreachableCoreChangesNothing)
{
    distant("ouvert");
    distant("cible");
    moteur.terminer("zeltra_core:cible");
    const auto avant = etat();
    // Nothing listens at this address. The decision on "cible" above gives the push something to
    // send; without it there would be no reason to connect.
    SynchroZeltraCore ferme{{ServeurHttpFactice::adresse_sans_ecoute(), ""}};

    const auto tire = echec([&] { ferme.pull(store); });
    const auto pousse = echec([&] { ferme.push(store); });

    ASSERT_TRUE(tire && pousse);
    EXPECT_TRUE(tire->starts_with(std::string{INJOIGNABLE} + "adresse injoignable")) << *tire;
    EXPECT_TRUE(pousse->starts_with(std::string{INJOIGNABLE} + "adresse injoignable")) << *pousse;
    EXPECT_EQ(etat(), avant);
}

// --- Odd but readable lists: the documented result ---

TEST_F(BancSynchro, OnlyObjectsWithAnIdentifierAreMirrored)
{
    // An identifier counts if it is a non-empty string or an integer. That keeps 12, -3,
    // 18446744073709551615 and "s", and drops the other entries without failing the list. The long
    // number is 2^64 - 1, the largest unsigned 64-bit value, and must come through without a
    // change of sign or rounding.
    toujours(reponse(200, R"({"alerts":[1,"x",null,[],{"id":""},{"id":null},{"id":true},{"id":{"a":1}},)"
                          R"({"id":4.5},{"body":"sans id"},{"id":12},{"id":-3},{"id":18446744073709551615},)"
                          R"({"id":"s","version":"7"}]})"));

    EXPECT_EQ(synchro.pull(store), 4);

    std::vector<std::string> ids;
    for (const auto& r : store.lister())
        ids.push_back(r.id);
    // Sorted because only the set of identifiers matters here, not the order the store lists them
    // in.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"zeltra_core:-3", "zeltra_core:12", "zeltra_core:18446744073709551615",
                                             "zeltra_core:s"}));
    // A version given as text is ignored, but the alert is mirrored all the same.
    EXPECT_EQ(store.get("zeltra_core:s")->remote_version, std::nullopt);
}

// Ten thousand alerts that fit under the cap, against a store that already
// mirrors them: only the changed, the new and the vanished rows are written.
// The rows are put in place in one transaction, as a first pull would leave
// them: a first pull writes each row in its own transaction, which takes
// minutes on a loaded disk.
TEST_F(BancSynchro, TenThousandAlertsWriteOnlyWhatChanged)
{
    constexpr int NOMBRE = 10'000;
    {
        // A second connection to the store's own file, closed at the end of this block, before the
        // pull starts writing.
        SQLite::Database base(store.chemin(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(base);
        // The row must hold what a pull makes of an alert with nothing but an "id", as most in the
        // list below are. Any other default, for instance a different body, would make every row
        // count as changed.
        SQLite::Statement insertion(base, "INSERT INTO reminders (id, body, title, severity, status, source, "
                                          "remote_id, created_at, updated_at, kind) VALUES (?, 'Rappel', '', "
                                          "'normal', 'active', 'zeltra_core', ?, '2026-12-01T08:00:00Z', "
                                          "'2026-12-01T08:00:00Z', 'reminder')");
        for (int i = 0; i < NOMBRE; ++i) {
            insertion.bind(1, "zeltra_core:" + std::to_string(i));
            insertion.bind(2, std::to_string(i));
            insertion.exec();
            // A statement that has run must be reset before new values can be bound to it.
            insertion.reset();
        }
        transaction.commit();
    }
    std::string liste = R"({"alerts":[)";
    // Stops at 9998, so alert 9999 is missing from the list and counts as vanished. With "neuf"
    // added at the end, the list holds 9,999 + 1 = 10,000 alerts.
    for (int i = 0; i < NOMBRE - 1; ++i)
        liste += std::string{i == 0 ? "" : ","} +
                 (i == 5 ? R"({"id":5,"body":"changé"})" : R"({"id":)" + std::to_string(i) + "}");
    liste += R"(,{"id":"neuf"}]})";
    // Above the cap the answer would fail as unreadable, and the test would no longer be about
    // what gets written.
    ASSERT_LT(liste.size(), SynchroZeltraCore::OCTETS_MAX);
    toujours(reponse(200, liste));
    std::map<std::string, nlohmann::ordered_json> avant;
    const auto export_avant = store.exporter();
    for (const auto& r : export_avant["rappels"])
        avant[r["id"]] = r;
    // Moved on after the first export, so that a row written by the pull shows by its new
    // updated_at.
    horloge.avancer(1h);

    // The result counts the alerts in the list, not the rows written, which are only three.
    EXPECT_EQ(synchro.pull(store), NOMBRE);

    const std::set<std::string> ecrits = {"zeltra_core:5", "zeltra_core:neuf", "zeltra_core:9999"};
    std::size_t nombre = 0;
    const auto export_apres = store.exporter();
    for (const auto& r : export_apres["rappels"]) {
        ++nombre;
        const std::string id = r["id"];
        // The whole exported row is compared, so a needless write shows even if it only touched
        // the date.
        if (!ecrits.contains(id))
            EXPECT_EQ(r, avant[id]);
        else
            EXPECT_EQ(r["updated_at"], iso(horloge())) << id;
    }
    // The vanished alert keeps its row and is marked done, so the new one brings the total to
    // 10,001.
    EXPECT_EQ(nombre, static_cast<std::size_t>(NOMBRE) + 1);
    EXPECT_EQ(store.get("zeltra_core:5")->body, "changé");
    EXPECT_EQ(store.get("zeltra_core:neuf")->status, "active");
    EXPECT_EQ(store.get("zeltra_core:9999")->status, "done");
}

// --- Identifiers are one path segment, whatever they hold ---

struct CasIdentifiant {
    // `id` is the identifier as the Core knows it, and `segment` the form it must take in the
    // request's path.
    const char* nom;
    std::string id;
    std::string segment;
};

// Shows the short name only, as one of the identifiers is 50,001 characters long.
void PrintTo(const CasIdentifiant& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

class IdentifiantDansLeChemin : public BancSynchro, public ::testing::WithParamInterface<CasIdentifiant>
{
};

TEST_P(IdentifiantDansLeChemin, DecisionReachesThatAlertOnly)
{
    const auto& cas = GetParam();
    core.poser(CoreFactice::nouvelle(cas.id, "cible", 2));
    // A neighbour that "../admin" would reach if the identifier were resolved as a path; it must
    // stay active in every case.
    core.poser(CoreFactice::nouvelle("admin", "voisine", 2));
    ASSERT_EQ(synchro.pull(store), 2);
    moteur.terminer("zeltra_core:" + cas.id);

    EXPECT_EQ(synchro.push(store), 1);

    const auto envoyes = posts(core.recues());
    ASSERT_EQ(envoyes.size(), 1u);
    // Compared in its encoded form. The status read next by the plain identifier shows that the
    // fake Core got back to the right alert from it.
    EXPECT_EQ(envoyes[0].chemin, "/api/v1/alerts/" + cas.segment + "/acknowledge");
    EXPECT_EQ(core.alerte(cas.id)->status, "acknowledged");
    EXPECT_EQ(core.alerte("admin")->status, "active");
    EXPECT_EQ(core.decisions_appliquees().size(), 1u);
}

// Bytes outside the unreserved set are encoded one by one, so "é" gives its two UTF-8 bytes,
// %C3%A9, and "%2F" becomes "%252F" rather than being taken as already encoded. A dot is normally
// kept, as in "..%2Fadmin", but an identifier that is just "." or ".." is encoded: HTTP clients
// may drop such segments and so change the path.
INSTANTIATE_TEST_SUITE_P(
    Synchro, IdentifiantDansLeChemin,
    ::testing::Values(CasIdentifiant{"barre", "a/b", "a%2Fb"}, CasIdentifiant{"point_point", "..", "%2E%2E"},
                      CasIdentifiant{"point", ".", "%2E"}, CasIdentifiant{"remontee", "../admin", "..%2Fadmin"},
                      CasIdentifiant{"question", "a?status=x", "a%3Fstatus%3Dx"},
                      CasIdentifiant{"pourcent", "50%", "50%25"}, CasIdentifiant{"deja_code", "%2F", "%252F"},
                      CasIdentifiant{"diese_et_blanc", "a b#c", "a%20b%23c"},
                      CasIdentifiant{"non_ascii", "é", "%C3%A9"},
                      CasIdentifiant{"non_reserves_gardes", "Az09-._~", "Az09-._~"},
                      CasIdentifiant{"immense", std::string(50'000, 'Z') + "/", std::string(50'000, 'Z') + "%2F"}),
    [](const auto& info) { return std::string{info.param.nom}; });
