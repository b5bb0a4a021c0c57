// The microphone's route on Windows: PortAudio's DLL found beside the
// program, every function the recorder uses resolved, PortAudio started, and
// the settings window's list taken from it.
#include "speech/capture/BibliothequePortAudio.h"
#include "speech/capture/Micros.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <filesystem>

namespace
{

using zeltra::BibliothequePortAudio;

std::filesystem::path dossier_du_programme()
{
    std::array<wchar_t, 32768> chemin{};
    const DWORD longueur = ::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
    return std::filesystem::path(std::wstring(chemin.data(), longueur)).parent_path();
}

TEST(PortAudioWindows, TheDllBesideTheProgramStartsAndListsTheMicrophones)
{
    if (!std::filesystem::exists(dossier_du_programme() / "libportaudio-2.dll"))
        GTEST_SKIP() << "libportaudio-2.dll is not beside the program (scripts/windows/audio.sh builds it)";

    const BibliothequePortAudio* pa = BibliothequePortAudio::charger();
    ASSERT_NE(pa, nullptr) << "the DLL is there: every function must resolve";
    EXPECT_EQ(BibliothequePortAudio::charger(), pa) << "loaded once";

    const BibliothequePortAudio::Session session(*pa);
    ASSERT_TRUE(session.pret()) << pa->texte(session.erreur());
    const int nombre = pa->nombre_peripheriques();
    ASSERT_GE(nombre, 0) << pa->texte(nombre);

    // Every microphone listed comes from PortAudio, with its index, and
    // names an input device.
    for (const auto& micro : zeltra::lister_micros()) {
        ASSERT_TRUE(micro.index.has_value()) << micro.nom;
        ASSERT_LT(*micro.index, nombre);
        const PaDeviceInfo* infos = pa->peripherique(*micro.index);
        ASSERT_NE(infos, nullptr);
        EXPECT_GT(infos->maxInputChannels, 0) << micro.nom;
    }
}

} // namespace
