#pragma once

// Internal to the keyring sources: GLib types appear here, so no public
// header includes it.
#include <gio/gio.h>

#include <chrono>
#include <memory>

namespace zeltra
{

struct LibererObjetGlib {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};
template <typename T> using ObjetGlib = std::unique_ptr<T, LibererObjetGlib>;

// Asynchronous GLib calls awaited one after the other on a main context of
// their own, so that they need no other loop to run (the program's Qt loop,
// or none at all on the command line), all cancelled once `delai` has
// passed since construction: a service that does not answer cannot hold the
// caller.
//
//   AttenteGlib attente(delai);
//   operation_async(..., attente.annulation(), AttenteGlib::terminee, &attente);
//   operation_finish(attente.attendre().get(), &erreur);
//
// Calls start and end on the constructing thread, while the object lives.
// The wait relies on the call reporting its cancellation: calls that open a
// prompt do not (libsecret waits for the prompt's own answer), so none must
// be started here.
class AttenteGlib
{
public:
    explicit AttenteGlib(std::chrono::milliseconds delai);
    ~AttenteGlib();
    AttenteGlib(const AttenteGlib&) = delete;
    AttenteGlib& operator=(const AttenteGlib&) = delete;

    GCancellable* annulation() const { return annulation_; }

    // The GAsyncReadyCallback to pass, with the object as its data.
    static void terminee(GObject* source, GAsyncResult* resultat, gpointer attente);

    // Runs the context until the call started last has ended, cancelled at
    // the latest when the time is up, and hands over its result.
    ObjetGlib<GAsyncResult> attendre();

private:
    GMainContext* contexte_;
    GCancellable* annulation_;
    GSource* minuterie_;
    GAsyncResult* resultat_ = nullptr;
};

} // namespace zeltra
