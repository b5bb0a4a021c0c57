/*
 * Runs a child process with its output captured through an inherited pipe, and stubs out the
 * copying of a process, which Windows cannot do. The parent reads until no write end is left, then
 * waits for the child and takes its exit code. Handles sit in a small owner that closes them on
 * every way out, exceptions included.
 */
#include "support/Processus.h"

#include "platform/TexteWindows.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <stdexcept>

namespace zeltra::test
{
namespace
{

class Poignee
{
public:
    explicit Poignee(HANDLE h = nullptr) : h_(h) {}
    ~Poignee() { fermer(); }
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    HANDLE get() const { return h_; }
    HANDLE* adresse() { return &h_; }
    // Clearing the handle makes a second call harmless, so an early close and the destructor can
    // both happen.
    void fermer()
    {
        if (h_ != nullptr && h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_;
};

} // namespace

ProgrammeTermine executer_programme(std::vector<std::string> arguments)
{
    // CreateProcessW takes one command line, not a list, so each argument is quoted for the child
    // to split them back as given.
    std::wstring ligne;
    for (const auto& a : arguments)
        ligne += (ligne.empty() ? L"" : L" ") + texte_windows::citer_argument(texte_windows::large(a));
    // Handles made with these attributes pass to the child; the read end is then taken out of
    // inheritance, as it is the parent's alone.
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Poignee lecture, ecriture;
    if (!::CreatePipe(lecture.adresse(), ecriture.adresse(), &heritable, 0))
        throw std::runtime_error("CreatePipe");
    ::SetHandleInformation(lecture.get(), HANDLE_FLAG_INHERIT, 0);
    Poignee nul(
        ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritable, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = nul.get();
    demarrage.hStdOutput = ecriture.get();
    demarrage.hStdError = ecriture.get();
    PROCESS_INFORMATION processus{};
    if (!::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &demarrage,
                          &processus))
        throw std::runtime_error("CreateProcessW " + arguments.front());
    Poignee enfant(processus.hProcess);
    ::CloseHandle(processus.hThread);
    // Our copy of the write end closed, the pipe ends when the child's does.
    ecriture.fermer();
    std::string texte;
    std::array<char, 512> tampon{};
    DWORD lus = 0;
    // Once the last write end is closed and the pipe is empty, ReadFile fails and the loop ends.
    while (::ReadFile(lecture.get(), tampon.data(), static_cast<DWORD>(tampon.size()), &lus, nullptr) && lus > 0)
        texte.append(tampon.data(), lus);
    ::WaitForSingleObject(enfant.get(), INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(enfant.get(), &code);
    return {static_cast<int>(code), texte};
}

const bool Copie::POSSIBLE = false;

Copie::Copie(const std::function<int()>&)
{
    // Throwing here means no Copie ever holds a process, so the destructor has nothing to wait
    // for.
    throw std::logic_error("Windows has no fork");
}

Copie::Copie(Copie&& autre) noexcept : pid_(autre.pid_)
{
    autre.pid_ = -1;
}

Copie::~Copie() = default;

int Copie::attendre()
{
    return -1;
}

std::optional<std::size_t> poignees_ouvertes()
{
    // A running process always holds some handles: 0 means the count is not kept.
    DWORD nombre = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &nombre) == FALSE || nombre == 0)
        return std::nullopt;
    return nombre;
}

} // namespace zeltra::test
