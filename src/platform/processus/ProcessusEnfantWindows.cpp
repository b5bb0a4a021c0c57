// Windows side of a child process. A job object plays the part of the process
// group: stopping reaches every process the child started. Anonymous pipes
// cannot be polled, so both captured streams are peeked in turn and only
// what is there is read, which never blocks on the one not being read.
// Windows has no polite stop for a console-less child: terminating is killing.
#include "platform/processus/ProcessusEnfant.h"

#include "platform/TexteWindows.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <thread>

namespace zeltra
{
namespace
{

using namespace std::chrono_literals;
using texte_windows::citer_argument;
using texte_windows::large;
using texte_windows::message_systeme;

// The pipes are only peeked between waits: a buffer as large as a read lets
// a child that writes a lot go on meanwhile instead of waiting for each
// small default-sized buffer to be drained.
constexpr DWORD TAILLE_TUBE = 1 << 16;

[[noreturn]] void echec(DWORD code = ::GetLastError())
{
    throw ErreurProcessus(message_systeme(code));
}

void fermer_poignee(HANDLE& poignee) noexcept
{
    if (poignee != nullptr && poignee != INVALID_HANDLE_VALUE)
        ::CloseHandle(poignee);
    poignee = nullptr;
}

// Our environment block with the caller's variables added or replacing ours.
std::wstring bloc_environnement(const std::vector<std::pair<std::string, std::string>>& ajouts)
{
    std::wstring bloc;
    wchar_t* actuel = ::GetEnvironmentStringsW();
    for (const wchar_t* e = actuel; e != nullptr && *e != L'\0'; e += std::wcslen(e) + 1) {
        const std::wstring_view entree(e);
        // Names are compared without case, as Windows does; "=C:" entries are kept.
        const std::wstring_view nom = entree.substr(0, entree.find(L'=', 1));
        const bool remplace = std::any_of(ajouts.begin(), ajouts.end(), [&](const auto& ajout) {
            const std::wstring autre = large(ajout.first);
            return ::CompareStringOrdinal(nom.data(), static_cast<int>(nom.size()), autre.data(),
                                          static_cast<int>(autre.size()), TRUE) == CSTR_EQUAL;
        });
        if (!remplace)
            bloc.append(entree).push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(actuel);
    for (const auto& [nom, valeur] : ajouts)
        bloc.append(large(nom + "=" + valeur)).push_back(L'\0');
    bloc.push_back(L'\0');
    return bloc;
}

bool executable(const std::filesystem::path& chemin)
{
    const DWORD attributs = ::GetFileAttributesW(chemin.c_str());
    return attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

struct ProcessusEnfant::Systeme {
    HANDLE processus = nullptr;
    HANDLE job = nullptr;
    DWORD pid = 0;
    // Our ends of the captured streams, [0] stdout and [1] stderr.
    std::array<HANDLE, 2> tubes{nullptr, nullptr};

    ~Systeme()
    {
        for (HANDLE& tube : tubes)
            fermer_poignee(tube);
        fermer_poignee(processus);
        // Closing the last handle of the job ends what is left in it.
        fermer_poignee(job);
    }
};

void ProcessusEnfant::LibererSysteme::operator()(Systeme* systeme) const noexcept
{
    delete systeme;
}

ProcessusEnfant::ProcessusEnfant(std::vector<std::string> arguments, OptionsProcessus options)
    : systeme_(new Systeme()), octets_max_(options.octets_max)
{
    if (arguments.empty())
        echec(ERROR_INVALID_PARAMETER);
    const auto programme = chercher_programme(arguments[0]);
    if (!programme)
        echec(ERROR_FILE_NOT_FOUND);

    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE entree =
        ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritable, OPEN_EXISTING, 0, nullptr);
    std::array<HANDLE, 2> ecriture{nullptr, nullptr};
    struct Nettoyage {
        HANDLE& entree;
        std::array<HANDLE, 2>& ecriture;
        ~Nettoyage()
        {
            fermer_poignee(entree);
            for (HANDLE& h : ecriture)
                fermer_poignee(h);
        }
    } nettoyage{entree, ecriture};
    if (entree == INVALID_HANDLE_VALUE)
        echec();

    const std::array<bool, 2> captures{options.sortie_capturee, options.erreurs_capturees};
    const std::array<DWORD, 2> standards{STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (std::size_t i = 0; i < 2; ++i) {
        if (captures[i]) {
            if (!::CreatePipe(&systeme_->tubes[i], &ecriture[i], &heritable, TAILLE_TUBE))
                echec();
            // Only the child's end is inherited.
            ::SetHandleInformation(systeme_->tubes[i], HANDLE_FLAG_INHERIT, 0);
        } else if (options.sorties_jetees ||
                   !::DuplicateHandle(::GetCurrentProcess(), ::GetStdHandle(standards[i]), ::GetCurrentProcess(),
                                      &ecriture[i], 0, TRUE, DUPLICATE_SAME_ACCESS)) {
            // Thrown away, or no console of ours (a GUI program): the child
            // writes nowhere.
            ecriture[i] = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritable,
                                        OPEN_EXISTING, 0, nullptr);
        }
    }

    // Only these three handles reach the child, whatever else is inheritable.
    std::array<HANDLE, 3> transmises{entree, ecriture[0], ecriture[1]};
    SIZE_T taille = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &taille);
    std::vector<char> memoire(taille);
    auto* attributs = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoire.data());
    if (!::InitializeProcThreadAttributeList(attributs, 1, 0, &taille))
        echec();
    struct Liste {
        LPPROC_THREAD_ATTRIBUTE_LIST liste;
        ~Liste() { ::DeleteProcThreadAttributeList(liste); }
    } liste{attributs};
    if (!::UpdateProcThreadAttribute(attributs, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, transmises.data(),
                                     sizeof(HANDLE) * transmises.size(), nullptr, nullptr))
        echec();

    STARTUPINFOEXW demarrage{};
    demarrage.StartupInfo.cb = sizeof demarrage;
    demarrage.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    demarrage.StartupInfo.hStdInput = entree;
    demarrage.StartupInfo.hStdOutput = ecriture[0];
    demarrage.StartupInfo.hStdError = ecriture[1];
    demarrage.lpAttributeList = attributs;

    std::wstring ligne = citer_argument(programme->wstring());
    for (std::size_t i = 1; i < arguments.size(); ++i)
        ligne += L" " + citer_argument(large(arguments[i]));
    // cmd.exe reads its own command line: the shell line goes as it is.
    if (arguments.size() == 5 && arguments[1] == "/d" && arguments[2] == "/s" && arguments[3] == "/c")
        ligne = citer_argument(programme->wstring()) + L" /d /s /c \"" + large(arguments[4]) + L"\"";
    std::wstring environnement = bloc_environnement(options.environnement);
    const std::wstring dossier = options.dossier ? options.dossier->wstring() : std::wstring();

    if (options.groupe_propre) {
        systeme_->job = ::CreateJobObjectW(nullptr, nullptr);
        if (systeme_->job == nullptr)
            echec();
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
        limites.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(systeme_->job, JobObjectExtendedLimitInformation, &limites, sizeof limites);
    }
    PROCESS_INFORMATION infos{};
    // Suspended until it is in its job, so that nothing it starts escapes.
    const DWORD drapeaux = CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT |
                           (options.sans_console ? CREATE_NO_WINDOW : 0) |
                           (options.groupe_propre ? CREATE_SUSPENDED : 0);
    if (!::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, drapeaux, environnement.data(),
                          dossier.empty() ? nullptr : dossier.c_str(), &demarrage.StartupInfo, &infos))
        echec();
    systeme_->processus = infos.hProcess;
    systeme_->pid = infos.dwProcessId;
    if (options.groupe_propre) {
        ::AssignProcessToJobObject(systeme_->job, infos.hProcess);
        ::ResumeThread(infos.hThread);
    }
    ::CloseHandle(infos.hThread);
}

ProcessusEnfant ProcessusEnfant::par_le_shell(const std::string& ligne, OptionsProcessus options)
{
    return ProcessusEnfant({"cmd.exe", "/d", "/s", "/c", ligne}, std::move(options));
}

void ProcessusEnfant::recolter() noexcept
{
    ::WaitForSingleObject(systeme_->processus, INFINITE);
}

long ProcessusEnfant::identifiant() const
{
    return systeme_ ? static_cast<long>(systeme_->pid) : -1;
}

void ProcessusEnfant::arreter(bool)
{
    // 128 + SIGKILL, the code a killed child has on the other systems.
    constexpr UINT code = 128 + 9;
    if (systeme_->job != nullptr)
        ::TerminateJobObject(systeme_->job, code);
    else
        ::TerminateProcess(systeme_->processus, code);
}

bool ProcessusEnfant::attendre_jusqu_a(std::chrono::steady_clock::time_point fin)
{
    auto& tubes = systeme_->tubes;
    char tampon[65536];
    // Reads what is there now; false once the stream has ended.
    const auto lire = [&](std::size_t i) {
        for (;;) {
            DWORD disponible = 0;
            if (!::PeekNamedPipe(tubes[i], nullptr, 0, nullptr, &disponible, nullptr)) {
                fermer_poignee(tubes[i]);
                return false;
            }
            if (disponible == 0)
                return true;
            DWORD lus = 0;
            if (!::ReadFile(tubes[i], tampon, std::min<DWORD>(disponible, sizeof tampon), &lus, nullptr) || lus == 0) {
                fermer_poignee(tubes[i]);
                return false;
            }
            recevoir(i == 1, tampon, lus);
        }
    };

    auto pause = 1ms;
    for (;;) {
        bool lu = false;
        for (std::size_t i = 0; i < tubes.size(); ++i) {
            if (tubes[i] != nullptr) {
                DWORD avant = 0;
                ::PeekNamedPipe(tubes[i], nullptr, 0, nullptr, &avant, nullptr);
                lire(i);
                lu = lu || avant > 0;
            }
        }
        if (::WaitForSingleObject(systeme_->processus, 0) == WAIT_OBJECT_0) {
            for (std::size_t i = 0; i < tubes.size(); ++i) {
                if (tubes[i] != nullptr)
                    lire(i);
                fermer_poignee(tubes[i]);
            }
            DWORD code = 0;
            ::GetExitCodeProcess(systeme_->processus, &code);
            statut_ = static_cast<int>(code);
            return true;
        }
        const auto reste =
            std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
        if (reste <= 0ms)
            return false;
        if (lu) {
            pause = 1ms;
            continue;
        }
        const bool tubes_ouverts = tubes[0] != nullptr || tubes[1] != nullptr;
        // Without open pipes the end itself can be waited for.
        if (!tubes_ouverts)
            ::WaitForSingleObject(systeme_->processus, static_cast<DWORD>(std::min(reste, 20ms).count()));
        else
            std::this_thread::sleep_for(std::min(reste, pause));
        pause = std::min(pause * 2, 20ms);
    }
}

std::optional<std::filesystem::path> chercher_programme(std::string_view nom)
{
    if (nom.empty())
        return std::nullopt;
    const std::filesystem::path donne = std::filesystem::u8path(nom);
    std::vector<std::wstring> extensions{L""};
    if (!donne.has_extension()) {
        const wchar_t* variable = ::_wgetenv(L"PATHEXT");
        const std::wstring liste = variable != nullptr ? variable : L".COM;.EXE;.BAT;.CMD";
        for (std::size_t debut = 0; debut <= liste.size();) {
            const std::size_t fin = std::min(liste.find(L';', debut), liste.size());
            if (fin > debut)
                extensions.push_back(liste.substr(debut, fin - debut));
            debut = fin + 1;
        }
    }
    const auto essayer = [&](const std::filesystem::path& base) -> std::optional<std::filesystem::path> {
        for (const auto& extension : extensions) {
            std::filesystem::path candidat = base;
            candidat += extension;
            if (executable(candidat))
                return candidat;
        }
        return std::nullopt;
    };
    if (donne.has_parent_path())
        return essayer(donne);
    const wchar_t* variable = ::_wgetenv(L"PATH");
    const std::wstring chemins = variable != nullptr ? variable : L"";
    for (std::size_t debut = 0; debut <= chemins.size();) {
        const std::size_t fin = std::min(chemins.find(L';', debut), chemins.size());
        if (fin > debut) {
            if (auto trouve = essayer(std::filesystem::path(chemins.substr(debut, fin - debut)) / donne))
                return trouve;
        }
        debut = fin + 1;
    }
    return std::nullopt;
}

std::string citer_pour_le_shell(std::string_view texte)
{
    // For cmd.exe: inside double quotes only the quote itself needs doubling.
    // A '%' is still expanded there; callers pass paths, which rarely hold one.
    std::string resultat = "\"";
    for (const char c : texte) {
        if (c == '"')
            resultat += "\"\"";
        else
            resultat += c;
    }
    resultat += '"';
    return resultat;
}

} // namespace zeltra
