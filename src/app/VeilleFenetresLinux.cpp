// X11: two properties of the root window, read from the toolkit's own
// connection: _NET_ACTIVE_WINDOW, set whenever another window takes the
// keyboard, and _NET_CLIENT_LIST_STACKING, the windows' order, which a raise
// without a change of keyboard alters. Window managers write the order again
// unchanged after many requests, the note's own raise among them: only a
// changed order counts, so that a raise the manager refuses brings no loop.
#include "app/VeilleFenetres.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zeltra
{

namespace
{

template <class T> using Reponse = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atome(xcb_connection_t* connexion, const char* nom)
{
    const Reponse<xcb_intern_atom_reply_t> reponse(
        xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 0, std::strlen(nom), nom), nullptr), &std::free);
    return reponse ? reponse->atom : XCB_NONE;
}

} // namespace

struct VeilleFenetres::Systeme : QAbstractNativeEventFilter {
    explicit Systeme(std::function<void()> changement_) : changement(std::move(changement_))
    {
        // The interface answers on other platforms too, without a connection.
        const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connexion = x11 != nullptr && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr;
        if (connexion == nullptr)
            return;
        racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
        active = atome(connexion, "_NET_ACTIVE_WINDOW");
        pile = atome(connexion, "_NET_CLIENT_LIST_STACKING");
        const Reponse<xcb_get_window_attributes_reply_t> attributs(
            xcb_get_window_attributes_reply(connexion, xcb_get_window_attributes(connexion, racine), nullptr),
            &std::free);
        if (active == XCB_NONE || pile == XCB_NONE || !attributs)
            return;
        ordre = lire_ordre();
        // Added to what the toolkit already asked of the root window.
        const std::uint32_t masque = attributs->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connexion, racine, XCB_CW_EVENT_MASK, &masque);
        xcb_flush(connexion);
        QCoreApplication::instance()->installNativeEventFilter(this);
        installe = true;
    }

    ~Systeme() override
    {
        if (installe && QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    Systeme(const Systeme&) = delete;
    Systeme& operator=(const Systeme&) = delete;

    std::vector<xcb_window_t> lire_ordre() const
    {
        const Reponse<xcb_get_property_reply_t> reponse(
            xcb_get_property_reply(connexion, xcb_get_property(connexion, 0, racine, pile, XCB_ATOM_WINDOW, 0, 4096),
                                   nullptr),
            &std::free);
        if (!reponse || reponse->format != 32)
            return {};
        const auto* fenetres = static_cast<const xcb_window_t*>(xcb_get_property_value(reponse.get()));
        return {fenetres, fenetres + xcb_get_property_value_length(reponse.get()) / sizeof(xcb_window_t)};
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
        if ((evenement->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* propriete = reinterpret_cast<const xcb_property_notify_event_t*>(evenement);
        if (propriete->window != racine)
            return false;
        if (propriete->atom == active) {
            changement();
        } else if (propriete->atom == pile) {
            auto nouvel_ordre = lire_ordre();
            if (nouvel_ordre != ordre) {
                ordre = std::move(nouvel_ordre);
                changement();
            }
        }
        return false;
    }

    std::function<void()> changement;
    xcb_connection_t* connexion = nullptr;
    xcb_window_t racine = XCB_NONE;
    xcb_atom_t active = XCB_NONE;
    xcb_atom_t pile = XCB_NONE;
    std::vector<xcb_window_t> ordre;
    bool installe = false;
};

VeilleFenetres::VeilleFenetres(std::function<void()> changement)
    : systeme_(std::make_unique<Systeme>(std::move(changement)))
{
}

VeilleFenetres::~VeilleFenetres() = default;

} // namespace zeltra
