#include "ui/focus/FocusX11.h"

#include <dlfcn.h>

#include <optional>

namespace zeltra
{
namespace
{

// The few Xlib entry points, declared here rather than taken from the headers
// so that a system without libX11 still runs the program.
struct Display;
struct XErrorEvent;
using XErrorHandler = int (*)(Display*, XErrorEvent*);
using XOpenDisplayFn = Display* (*)(const char*);
using XSetInputFocusFn = int (*)(Display*, unsigned long, int, unsigned long);
using XSyncFn = int (*)(Display*, int);
using XCloseDisplayFn = int (*)(Display*);
using XSetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);

constexpr int REVERT_TO_PARENT = 2;
constexpr unsigned long CURRENT_TIME = 0;

struct Xlib {
    void* bibliotheque = nullptr;
    XOpenDisplayFn ouvrir = nullptr;
    XSetInputFocusFn focus = nullptr;
    XSyncFn synchroniser = nullptr;
    XCloseDisplayFn fermer = nullptr;
    XSetErrorHandlerFn gestionnaire = nullptr;
};

// Process-wide cache, read and written on the GUI thread only.
struct Cache {
    std::optional<Xlib> xlib;
    bool ko = false;
    std::vector<std::string> noms{"libX11.so.6", "libX11.so"};
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

template <class T> T symbole(void* bibliotheque, const char* nom)
{
    return reinterpret_cast<T>(::dlsym(bibliotheque, nom));
}

std::optional<Xlib> charger()
{
    for (const auto& nom : cache().noms) {
        void* b = ::dlopen(nom.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (b == nullptr)
            continue;
        Xlib x{b,
               symbole<XOpenDisplayFn>(b, "XOpenDisplay"),
               symbole<XSetInputFocusFn>(b, "XSetInputFocus"),
               symbole<XSyncFn>(b, "XSync"),
               symbole<XCloseDisplayFn>(b, "XCloseDisplay"),
               symbole<XSetErrorHandlerFn>(b, "XSetErrorHandler")};
        if (x.ouvrir && x.focus && x.synchroniser && x.fermer && x.gestionnaire)
            return x;
        ::dlclose(b);
    }
    return std::nullopt;
}

// Xlib's default error handler ends the process; a window that vanished
// between the check and the request must only make this call fail.
bool erreur_x = false;
int noter_erreur(Display*, XErrorEvent*)
{
    erreur_x = true;
    return 0;
}

} // namespace

bool forcer_focus_x11(unsigned long fenetre_x11) noexcept
{
    auto& c = cache();
    if (c.ko)
        return false;
    if (!c.xlib) {
        c.xlib = charger();
        if (!c.xlib) {
            c.ko = true;
            return false;
        }
    }
    const Xlib& x = *c.xlib;
    Display* d = x.ouvrir(nullptr);
    if (d == nullptr)
        return false; // not remembered: the next call tries again
    erreur_x = false;
    const XErrorHandler precedent = x.gestionnaire(noter_erreur);
    x.focus(d, fenetre_x11, REVERT_TO_PARENT, CURRENT_TIME);
    // Waiting for the server's answer (rather than only flushing) reports an
    // error while our handler is still in place.
    x.synchroniser(d, 0);
    x.fermer(d);
    x.gestionnaire(precedent);
    return !erreur_x;
}

EtatXlib etat_xlib() noexcept
{
    const auto& c = cache();
    if (c.ko)
        return EtatXlib::echec;
    return c.xlib ? EtatXlib::chargee : EtatXlib::non_chargee;
}

void reinitialiser_xlib(std::vector<std::string> bibliotheques)
{
    auto& c = cache();
    c.xlib.reset(); // the library stays loaded: Xlib cannot be unloaded safely
    c.ko = false;
    c.noms = std::move(bibliotheques);
}

} // namespace zeltra
