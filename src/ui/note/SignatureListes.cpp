/*
 * Tells whether the lists differ from the last accepted ones, by comparing them with a flat copy
 * of their fields. changer asks egale first and replaces the copy only on a difference, so an
 * unchanged call builds no traces.
 */
#include "ui/note/SignatureListes.h"

namespace zeltra
{

bool SignatureListes::egale(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes) const
{
    const Places places{a_venir.debut, a_venir.total, notes.debut, notes.total};
    // The size test keeps the iterator below within traces_: 1 ringing, 2 scheduled and 3 notes
    // need exactly 6 traces.
    if (!traces_ || places != places_ || !a_venir.a_montrer.empty() || !notes.a_montrer.empty() ||
        traces_->size() != sonnent.size() + a_venir.rappels.size() + notes.rappels.size())
        return false;
    auto trace = traces_->begin();
    for (const auto* liste : {&sonnent, &a_venir.rappels, &notes.rappels}) {
        for (const auto& r : *liste) {
            if (trace->id != r.id || trace->body != r.body || trace->due_at != r.due_at || trace->status != r.status ||
                trace->severity != r.severity || trace->recurrence != r.recurrence || trace->missed != r.missed)
                return false;
            ++trace;
        }
    }
    return true;
}

bool SignatureListes::changer(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes)
{
    if (egale(sonnent, a_venir, notes))
        return false;
    std::vector<Trace> traces;
    traces.reserve(sonnent.size() + a_venir.rappels.size() + notes.rappels.size());
    // Same section order as the walk in egale, which matches traces by position alone.
    for (const auto* liste : {&sonnent, &a_venir.rappels, &notes.rappels})
        for (const auto& r : *liste)
            traces.push_back({r.id, r.body, r.due_at, r.status, r.severity, r.recurrence, r.missed});
    traces_ = std::move(traces);
    places_ = {a_venir.debut, a_venir.total, notes.debut, notes.total};
    return true;
}

} // namespace zeltra
