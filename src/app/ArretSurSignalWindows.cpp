// Windows has no SIGTERM for a windowed program: the console's control
// events (Ctrl+C, Ctrl+Break, its window closed) and the end of the session
// stand for SIGINT and SIGTERM.
#include "app/ArretSurSignal.h"

#include "log/Journal.h"
#include "ui/GardeInterface.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <memory>

#include <windows.h>

namespace zeltra
{

namespace
{

// What the console handler, on a thread the system starts for it, shares
// with the GUI thread: only an atomic number and an event.
struct Reception {
    std::atomic<int> recu{0};
    HANDLE fini = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);

    Reception() = default;
    Reception(const Reception&) = delete;
    Reception& operator=(const Reception&) = delete;
    ~Reception()
    {
        if (fini != nullptr)
            ::CloseHandle(fini);
    }
};

// The handler has no argument of its own; held shared so that a handler
// still running keeps it alive after the instance is gone.
std::atomic<std::shared_ptr<Reception>> active;

// The system waits for the handler this long at most before ending the process.
constexpr DWORD ATTENTE_FERMETURE_MS = 4500;

BOOL WINAPI sur_evenement_console(DWORD evenement)
{
    const auto reception = active.load();
    if (!reception)
        return FALSE;
    const bool interruption = evenement == CTRL_C_EVENT || evenement == CTRL_BREAK_EVENT;
    reception->recu.store(interruption ? SIGINT : SIGTERM);
    // For the other events the process ends as soon as the handler returns:
    // the shutdown must be done by then.
    if (!interruption && reception->fini != nullptr)
        ::WaitForSingleObject(reception->fini, ATTENTE_FERMETURE_MS);
    return TRUE;
}

// The session ends: the system asks every top-level window whether it may
// (WM_QUERYENDSESSION), then tells them it does (WM_ENDSESSION) and ends the
// process as soon as that message is answered, while the stop may still be
// running. So the stop is done whole while handling that message; a session
// end cancelled by another program stops nothing.
class FinDeSession : public QAbstractNativeEventFilter
{
public:
    explicit FinDeSession(std::function<void(int)> arret) : arret_(std::move(arret)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG" || message == nullptr)
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam != FALSE && !fait_) {
            fait_ = true;
            garde([this] { arret_(SIGTERM); });
        }
        // Qt still answers the system itself.
        return false;
    }

private:
    std::function<void(int)> arret_;
    bool fait_ = false;
};

} // namespace

struct ArretSurSignal::Interne {
    std::shared_ptr<Reception> reception = std::make_shared<Reception>();
    std::unique_ptr<FinDeSession> session;
    QTimer releve;
    bool console = false;
};

ArretSurSignal::ArretSurSignal(std::function<void(int)> arret, std::function<void(int)> arret_immediat)
    : interne_(std::make_unique<Interne>())
{
    auto& i = *interne_;
    i.session = std::make_unique<FinDeSession>(arret_immediat ? arret_immediat : arret);
    QCoreApplication::instance()->installNativeEventFilter(i.session.get());
    active.store(i.reception);
    i.console = ::SetConsoleCtrlHandler(sur_evenement_console, TRUE) != FALSE;
    if (!i.console)
        journal().warn("console : gestionnaire d'arrêt non installé (erreur {})", ::GetLastError());
    // The handler must not call Qt: the GUI thread reads what it left.
    QObject::connect(&i.releve, &QTimer::timeout, [reception = i.reception.get(), arret] {
        if (const int numero = reception->recu.exchange(0); numero != 0)
            garde([&] { arret(numero); });
    });
    i.releve.start(200);
}

ArretSurSignal::~ArretSurSignal()
{
    auto& i = *interne_;
    i.releve.stop();
    if (auto* application = QCoreApplication::instance())
        application->removeNativeEventFilter(i.session.get());
    if (i.console)
        ::SetConsoleCtrlHandler(sur_evenement_console, FALSE);
    active.store(nullptr);
    // Built once the application has stopped in order: a handler waiting
    // for that may let the system end the process now.
    if (i.reception->fini != nullptr)
        ::SetEvent(i.reception->fini);
}

} // namespace zeltra
