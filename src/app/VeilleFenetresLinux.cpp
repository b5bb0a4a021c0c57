// X11: the root window's _NET_ACTIVE_WINDOW, which the window manager sets
// whenever another window takes the keyboard (and, nearly always, comes to
// the top), read from the toolkit's own connection.
#include "app/VeilleFenetres.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace zeltra
{

struct VeilleFenetres::Systeme : QAbstractNativeEventFilter {
    explicit Systeme(std::function<void()> changement_) : changement(std::move(changement_))
    {
        // The interface answers on other platforms too, without a connection.
        const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connexion = x11 != nullptr && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
        if (connexion == nullptr)
            return;
        racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
        constexpr const char* NOM = "_NET_ACTIVE_WINDOW";
        auto* atome = xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 0, std::strlen(NOM), NOM), nullptr);
        auto* attributs =
            xcb_get_window_attributes_reply(connexion, xcb_get_window_attributes(connexion, racine), nullptr);
        if (atome != nullptr && attributs != nullptr) {
            active = atome->atom;
            // Added to what the toolkit already asked of the root window.
            const std::uint32_t masque = attributs->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connexion, racine, XCB_CW_EVENT_MASK, &masque);
            xcb_flush(connexion);
            QCoreApplication::instance()->installNativeEventFilter(this);
            installe = true;
        }
        std::free(atome);
        std::free(attributs);
    }

    ~Systeme() override
    {
        if (installe && QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
        if ((evenement->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* propriete = reinterpret_cast<const xcb_property_notify_event_t*>(evenement);
        if (propriete->window == racine && propriete->atom == active)
            changement();
        return false;
    }

    std::function<void()> changement;
    xcb_connection_t* connexion = nullptr;
    xcb_window_t racine = XCB_NONE;
    xcb_atom_t active = XCB_NONE;
    bool installe = false;
};

VeilleFenetres::VeilleFenetres(std::function<void()> changement)
    : systeme_(std::make_unique<Systeme>(std::move(changement)))
{
}

VeilleFenetres::~VeilleFenetres() = default;

} // namespace zeltra
