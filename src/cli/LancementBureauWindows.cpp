#include "cli/LancementBureau.h"

#include "i18n/Traduction.h"

#include <windows.h>

#include <string>
#include <system_error>

namespace zeltra
{

int lancer_bureau(const std::filesystem::path& bureau, std::ostream& erreurs)
{
    // Windows cannot replace a process: the note starts detached from this
    // console, and this process ends as soon as it is running.
    auto programme = bureau;
    if (!programme.has_extension())
        programme += ".exe";
    std::wstring ligne = L"\"" + programme.wstring() + L"\"";
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION processus{};
    if (!::CreateProcessW(programme.c_str(), ligne.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                          &demarrage, &processus)) {
        const auto code = static_cast<int>(::GetLastError());
        const auto u8 = programme.u8string();
        erreurs << t("cli.err.bureau",
                     {{"chemin", std::string(u8.begin(), u8.end())}, {"raison", std::system_category().message(code)}})
                << '\n';
        return 1;
    }
    ::CloseHandle(processus.hThread);
    ::CloseHandle(processus.hProcess);
    return 0;
}

} // namespace zeltra
