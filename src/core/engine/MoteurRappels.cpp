/*
 * Every operation works on a copy of a record read from the store, and a change lasts only once it
 * is upserted. Decisions on an existing record start with chercher; finishing or snoozing then
 * asks the repetition functions first, and their false answer means the record is handled as a
 * one-off. Decisions that concern a synchronised record's source are queued through signaler
 * before the store changes. On each tick, due local reminders become active, and the ringing list
 * comes out of sonnent, filtered and ordered.
 */
#include "core/engine/MoteurRappels.h"

#include "core/engine/Repetition.h"
#include "core/errors/PermissionRefusee.h"
#include "core/errors/RappelInconnu.h"
#include "core/errors/ValeurInvalide.h"
#include "core/record/Uuid.h"
#include "core/recurrence/RecurrenceDuRappel.h"
#include "core/recurrence/RegleRecurrence.h"
#include "core/texte/TexteUtf8.h"

#include <algorithm>
#include <tuple>

namespace zeltra
{

namespace chr = std::chrono;

namespace
{

// Lower ranks ring first; an unrecognised severity gets 3 and sorts after normal instead of
// failing.
int rang_severite(const std::string& severite)
{
    if (severite == "urgent")
        return 0;
    if (severite == "important")
        return 1;
    if (severite == "normal")
        return 2;
    return 3;
}

// The statuses of a reminder waiting to ring.
const std::vector<std::string> ATTENTE{"scheduled", "snoozed"};

} // namespace

// Keeps a reference, so the storage must outlive the engine; every reading of the time goes
// through the given clock.
MoteurRappels::MoteurRappels(Storage& storage, Horloge now) : storage_(storage), now_(std::move(now)) {}

Rappel MoteurRappels::chercher(const std::string& id) const
{
    auto rappel = storage_.get(id);
    if (!rappel)
        throw RappelInconnu(id);
    return std::move(*rappel);
}

void MoteurRappels::signaler(const Rappel& rappel, const char* action, std::optional<std::int64_t> secondes)
{
    if (rappel.est_local())
        return;
    // The record's current remote_version travels with the action, under a fresh identifier for
    // each call.
    storage_.queue_action(uuid4(), rappel.id, action, rappel.remote_version, secondes);
}

namespace
{

// The series' first occurrence on or after `debut`, and its rule as stored.
std::pair<Instant, std::string> serie_depuis(const std::string& regle, Instant debut)
{
    const auto lue = RegleRecurrence::lire(regle, debut);
    // When the rule yields no occurrence, debut itself stays the due time, so the caller still has
    // an instant to store.
    return {lue.premiere(debut).value_or(debut), lue.texte()};
}

} // namespace

Rappel MoteurRappels::creer(const std::string& body, const std::string& title, const Echeance& due_at,
                            const std::string& severity, const std::optional<std::string>& recurrence)
{
    const auto maintenant = now_();
    ChampsRappel champs;
    champs.body = body;
    champs.title = title;
    champs.severity = severity;
    std::optional<Instant> due = due_at.instant();
    if (recurrence) {
        // Unreadable due text also leaves no instant, so a rule given with it is refused before
        // anything is stored.
        if (!due)
            throw repetition_sans_echeance();
        auto [premiere, regle] = serie_depuis(*recurrence, *due);
        due = premiere;
        champs.recurrence = std::move(regle);
    }
    if (due) {
        champs.kind = std::string{RAPPEL};
        champs.due_at = iso(*due);
        // A due time equal to now already rings: created at 10:00, a reminder due at 10:00 is
        // active, one due at 10:01 is scheduled.
        champs.status = *due <= maintenant ? "active" : "scheduled";
    } else {
        champs.kind = std::string{MEMO};
        // A memo shares this status with waiting reminders; its kind is what keeps tick from
        // ringing it.
        champs.status = "scheduled";
    }
    Rappel rappel{std::move(champs), maintenant};
    storage_.upsert(rappel);
    return rappel;
}

Rappel MoteurRappels::modifier(const std::string& id, const std::optional<std::string>& body, const Echeance& due_at,
                               bool effacer_echeance, const std::optional<std::string>& recurrence)
{
    auto rappel = chercher(id);
    if (!rappel.est_local())
        throw PermissionRefusee("Un rappel synchronisé se modifie à sa source", {"err.source", {}});
    if (body) {
        // A body that is blank once trimmed is ignored and the old text stays.
        if (std::string nouveau{utf8::sans_espaces_autour(*body)}; !nouveau.empty())
            rappel.body = std::move(nouveau);
    }
    // Clearing wins over due_at: when both are passed, the new due time is not looked at.
    if (effacer_echeance && rappel.repete()) {
        // Only the text changed: the series goes on.
    } else if (effacer_echeance) {
        rappel.due_at.reset();
        rappel.kind = MEMO;
        rappel.status = "scheduled";
    } else if (auto due = due_at.instant()) {
        // An unreadable due text leaves the timing as it was rather than
        // turning the record into a reminder without a due time.
        rappel.recurrence.reset();
        rappel.missed = 0;
        if (recurrence) {
            auto [premiere, regle] = serie_depuis(*recurrence, *due);
            due = premiere;
            rappel.recurrence = std::move(regle);
        }
        rappel.due_at = iso(*due);
        rappel.kind = RAPPEL;
        rappel.status = *due <= now_() ? "active" : "scheduled";
        // An earlier hide would otherwise keep the rescheduled reminder out of the ringing list.
        rappel.hidden_until.reset();
    }
    storage_.upsert(rappel);
    return rappel;
}

std::vector<Rappel> MoteurRappels::tick()
{
    const auto maintenant = now_();
    auto etat = storage_.etat_du_tick(maintenant);
    bool active = false;
    for (auto& rappel : etat.a_examiner) {
        if (!rappel.est_local() || rappel.est_memo())
            continue;
        const auto due = rappel.echeance();
        // Only a due time still ahead makes a record wait; one without a due instant goes on to be
        // activated.
        if (due && *due > maintenant)
            continue;
        // May move the due time before it is stored. A daily reminder due Monday 09:00 and first
        // examined Wednesday 10:00 rings once, for Wednesday 09:00, with missed at 3.
        repetition::rattraper(rappel, maintenant);
        rappel.status = "active";
        rappel.hidden_until.reset();
        storage_.upsert(rappel);
        // The active rows in etat were read before this write, so they no longer suffice and the
        // list must be read again.
        active = true;
    }
    // Nothing changed (the usual second): the active rows already read are the answer.
    return active ? visibles() : sonnent(std::move(etat.actifs), now_());
}

std::vector<Rappel> MoteurRappels::visibles() const
{
    return sonnent(storage_.lister({"active"}), now_());
}

std::vector<Rappel> MoteurRappels::sonnent(std::vector<Rappel> actifs, Instant maintenant)
{
    std::erase_if(actifs, [maintenant](const Rappel& r) { return !r.visible(maintenant); });
    const auto cle = [](const Rappel& r) {
        // Severity outranks time: an urgent reminder due at 10:00 precedes a normal one due at
        // 09:00. Records without a due time use their creation time, and the identifier settles
        // ties so the order does not waver between ticks.
        return std::tuple<int, const std::string&, const std::string&>{rang_severite(r.severity),
                                                                       r.due_at ? *r.due_at : r.created_at, r.id};
    };
    std::stable_sort(actifs.begin(), actifs.end(),
                     [&cle](const Rappel& a, const Rappel& b) { return cle(a) < cle(b); });
    return actifs;
}

std::vector<Rappel> MoteurRappels::a_venir() const
{
    // The kind filter matters because memos are stored as scheduled too.
    return storage_.lister(ATTENTE, {}, std::string{RAPPEL});
}

std::vector<Rappel> MoteurRappels::notes() const
{
    return storage_.lister({"scheduled"}, {}, std::string{MEMO});
}

std::vector<Rappel> MoteurRappels::a_venir(std::size_t debut, std::size_t nombre) const
{
    // Uses the same statuses and kind as the full list, so pages and counts describe the same
    // records.
    return storage_.lister_page(ATTENTE, std::string{RAPPEL}, debut, nombre);
}

std::vector<Rappel> MoteurRappels::notes(std::size_t debut, std::size_t nombre) const
{
    return storage_.lister_page({"scheduled"}, std::string{MEMO}, debut, nombre);
}

std::size_t MoteurRappels::compter_a_venir(const Rappel* avant) const
{
    return storage_.compter(ATTENTE, std::string{RAPPEL}, avant);
}

std::size_t MoteurRappels::compter_notes(const Rappel* avant) const
{
    return storage_.compter({"scheduled"}, std::string{MEMO}, avant);
}

Rappel MoteurRappels::terminer(const std::string& id)
{
    auto rappel = chercher(id);
    // True means the record already holds its next occurrence and only needs storing. False may
    // have dropped an ended rule, which the upsert below saves.
    if (repetition::suivante_apres_fin(rappel, now_())) {
        storage_.upsert(rappel);
        return rappel;
    }
    rappel.status = "done";
    rappel.hidden_until.reset();
    signaler(rappel, "acknowledge");
    storage_.upsert(rappel);
    return rappel;
}

Rappel MoteurRappels::supprimer(const std::string& id)
{
    auto rappel = chercher(id);
    // Queued first, so if queueing throws, the record is still in the store.
    signaler(rappel, "delete");
    storage_.supprimer(rappel.id);
    return rappel;
}

Rappel MoteurRappels::reporter(const std::string& id, int secondes)
{
    if (std::find(REPORTS_AUTORISES.begin(), REPORTS_AUTORISES.end(), secondes) == REPORTS_AUTORISES.end())
        throw ValeurInvalide("Report autorisé : 5, 10, 30 ou 60 minutes", {"err.report", {}});
    auto rappel = chercher(id);
    const auto fin = now_() + chr::seconds{secondes};
    // For an hourly reminder that rang at 09:00, snoozing 60 minutes at 09:05 ends after 10:00, so
    // it waits for 10:00 as scheduled; 30 minutes ends at 09:35 and takes the branch below.
    if (!repetition::reporter(rappel, fin)) {
        rappel.status = "snoozed";
        rappel.due_at = iso(fin);
    }
    // A snoozed memo becomes a reminder, since tick passes over memos.
    rappel.kind = RAPPEL;
    rappel.hidden_until.reset();
    signaler(rappel, "snooze", secondes);
    storage_.upsert(rappel);
    return rappel;
}

Rappel MoteurRappels::reporter_a(const std::string& id, Instant moment)
{
    auto rappel = chercher(id);
    const auto ecart = chr::duration_cast<chr::seconds>(moment - now_()).count();
    // A moment already past counts as zero seconds, which makes a one-off active at once: 30
    // seconds ago gives 0, not -30.
    const std::int64_t secondes = std::max<std::int64_t>(0, ecart);
    if (!repetition::reporter(rappel, moment)) {
        rappel.status = secondes > 0 ? "snoozed" : "active";
        rappel.due_at = iso(moment);
    }
    rappel.kind = RAPPEL;
    rappel.hidden_until.reset();
    signaler(rappel, "snooze", secondes);
    storage_.upsert(rappel);
    return rappel;
}

Rappel MoteurRappels::fermer(const std::string& id, int minutes)
{
    auto rappel = chercher(id);
    // Zero or negative minutes still hide for one minute. The status is untouched, so the reminder
    // comes back by itself when the time is over.
    rappel.hidden_until = iso(now_() + chr::minutes{std::max(1, minutes)});
    storage_.upsert(rappel);
    return rappel;
}

int MoteurRappels::afficher_tout()
{
    int changes = 0;
    for (auto& rappel : storage_.lister({"active"})) {
        // Records not hidden are neither rewritten nor counted, so the result is the number
        // actually changed.
        if (!rappel.hidden_until)
            continue;
        rappel.hidden_until.reset();
        storage_.upsert(rappel);
        ++changes;
    }
    return changes;
}

} // namespace zeltra
