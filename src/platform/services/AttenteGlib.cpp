#include "platform/services/AttenteGlib.h"

#include <utility>

namespace zeltra
{
namespace
{

gboolean annuler(gpointer annulation)
{
    g_cancellable_cancel(G_CANCELLABLE(annulation));
    return G_SOURCE_REMOVE;
}

} // namespace

AttenteGlib::AttenteGlib(std::chrono::milliseconds delai)
    : contexte_(g_main_context_new()), annulation_(g_cancellable_new()),
      minuterie_(g_timeout_source_new(static_cast<guint>(delai.count())))
{
    // Callbacks of calls started from now on come back to this context.
    g_main_context_push_thread_default(contexte_);
    g_source_set_callback(minuterie_, annuler, annulation_, nullptr);
    g_source_attach(minuterie_, contexte_);
}

AttenteGlib::~AttenteGlib()
{
    g_source_destroy(minuterie_);
    g_source_unref(minuterie_);
    // Calls finish their own cleanup in callbacks queued after the result:
    // left undispatched, what they hold would never be freed.
    while (g_main_context_iteration(contexte_, FALSE)) {
    }
    g_main_context_pop_thread_default(contexte_);
    if (resultat_ != nullptr)
        g_object_unref(resultat_);
    g_object_unref(annulation_);
    g_main_context_unref(contexte_);
}

void AttenteGlib::terminee(GObject* /*source*/, GAsyncResult* resultat, gpointer attente)
{
    static_cast<AttenteGlib*>(attente)->resultat_ = G_ASYNC_RESULT(g_object_ref(resultat));
}

ObjetGlib<GAsyncResult> AttenteGlib::attendre()
{
    // GIO calls back every started call, cancelled or not.
    while (resultat_ == nullptr)
        g_main_context_iteration(contexte_, TRUE);
    return ObjetGlib<GAsyncResult>(std::exchange(resultat_, nullptr));
}

} // namespace zeltra
