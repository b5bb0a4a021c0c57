/*
 * Decides whether the lists differ from those last kept. changer() asks egale() to compare them
 * field by field with the flat traces_, and replaces traces_ only on a difference.
 */
#include "ui/note/SignatureListes.h"

namespace zeltra
{

bool SignatureListes::egale(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                            const std::vector<Rappel>& notes) const
{
    // Without a kept signature even three empty lists count as a change. The equal total also
    // keeps the iterator below from running past the end.
    if (!traces_ || traces_->size() != sonnent.size() + a_venir.size() + notes.size())
        return false;
    auto trace = traces_->begin();
    // Must walk the lists in the order changer() stores them.
    for (const auto* liste : {&sonnent, &a_venir, &notes}) {
        for (const auto& r : *liste) {
            if (trace->id != r.id || trace->body != r.body || trace->due_at != r.due_at || trace->status != r.status ||
                trace->severity != r.severity)
                return false;
            ++trace;
        }
    }
    return true;
}

bool SignatureListes::changer(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                              const std::vector<Rappel>& notes)
{
    if (egale(sonnent, a_venir, notes))
        return false;
    std::vector<Trace> traces;
    traces.reserve(sonnent.size() + a_venir.size() + notes.size());
    for (const auto* liste : {&sonnent, &a_venir, &notes})
        for (const auto& r : *liste)
            traces.push_back({r.id, r.body, r.due_at, r.status, r.severity});
    traces_ = std::move(traces);
    return true;
}

} // namespace zeltra
