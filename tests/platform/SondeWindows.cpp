// Another process for the Windows tests, one role per first argument:
//   tenir <file> <ms>  opens the file without sharing its deletion, prints
//                      "tenu", keeps it open that long, then closes it;
//   console            prints "fenetre" when it has a console window, else "sans";
//   flots <n>          writes lines 1 to n on stderr, then on stdout, and ends with 3;
//   arbre <file>       starts a sleeping copy of itself, writes that copy's pid
//                      to the file, and sleeps;
//   dormir             sleeps a minute.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

int tenir(const char* fichier, const char* ms)
{
    const HANDLE poignee =
        ::CreateFileA(fichier, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (poignee == INVALID_HANDLE_VALUE)
        return 1;
    std::printf("tenu\n");
    std::fflush(stdout);
    ::Sleep(static_cast<DWORD>(std::stoul(ms)));
    ::CloseHandle(poignee);
    return 0;
}

// Each stream in one write, as a program flushing a large buffer does.
bool ecrire_tout(DWORD flot, const std::string& texte)
{
    DWORD ecrits = 0;
    return ::WriteFile(::GetStdHandle(flot), texte.data(), static_cast<DWORD>(texte.size()), &ecrits, nullptr) &&
           ecrits == texte.size();
}

int flots(const char* n)
{
    std::string texte;
    for (int i = 1, fin = std::stoi(n); i <= fin; ++i)
        texte += std::to_string(i) + '\n';
    return ecrire_tout(STD_ERROR_HANDLE, texte) && ecrire_tout(STD_OUTPUT_HANDLE, texte) ? 3 : 1;
}

int arbre(const char* fichier)
{
    wchar_t soi[MAX_PATH];
    ::GetModuleFileNameW(nullptr, soi, MAX_PATH);
    std::wstring ligne = L"\"" + std::wstring(soi) + L"\" dormir";
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    PROCESS_INFORMATION infos{};
    if (!::CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &demarrage, &infos)) {
        std::fprintf(stderr, "arbre: CreateProcessW: erreur %lu\n", ::GetLastError());
        return 1;
    }
    ::CloseHandle(infos.hThread);
    ::CloseHandle(infos.hProcess);
    std::ofstream(fichier) << infos.dwProcessId;
    ::Sleep(60000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Lines end with a line feed alone, as the tests compare them.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    if (argc == 4 && std::strcmp(argv[1], "tenir") == 0)
        return tenir(argv[2], argv[3]);
    if (argc == 2 && std::strcmp(argv[1], "console") == 0) {
        std::printf(::GetConsoleWindow() != nullptr ? "fenetre\n" : "sans\n");
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "flots") == 0)
        return flots(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "arbre") == 0)
        return arbre(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "dormir") == 0) {
        ::Sleep(60000);
        return 0;
    }
    return 2;
}
