/*
 * Covers what surrounds the individual engines: the base contract, the factory that picks an
 * engine from the configuration, and the WAV reader. The factory receives a JSON section and the
 * data directory, and tolerates unknown or ill-typed values by falling back to defaults. The WAV
 * tests build their files byte by byte, which allows layouts that an ordinary writer would not
 * produce. They then compare the blocks read with the same bytes.
 */
#include "speech/DicteeIndisponible.h"
#include "speech/modele/Modele.h"
#include "speech/moteurs/CreerDictee.h"
#include "speech/moteurs/DicteeCommande.h"
#include "speech/moteurs/DicteeVosk.h"
#include "speech/moteurs/DicteeWhisper.h"
#include "speech/moteurs/FournisseurDictee.h"
#include "speech/moteurs/LectureWav.h"

#include "i18n/Traduction.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace
{

using zeltra::DicteeIndisponible;
using zeltra::FournisseurDictee;
using zeltra::test::RepertoireTemporaire;

// The recording does not exist, so an engine that wrongly tried to work could not succeed by
// chance.
std::string message(const FournisseurDictee& moteur)
{
    try {
        moteur.transcrire("/nulle/part.wav");
        return "réussite";
    } catch (const DicteeIndisponible& e) {
        return e.what();
    }
}

TEST(FournisseurDictee, LeContratSeulNeTranscritRienEtWhisperAbsentLeDit)
{
    zeltra::definir_langue("fr");
    // The base class can be instantiated and acts as the absence of an engine: it throws a clear
    // message and returns no empty text.
    const FournisseurDictee base;
    EXPECT_EQ(base.nom(), "base");
    EXPECT_FALSE(base.disponible());
    EXPECT_EQ(message(base), "Aucun moteur de dictée n'est configuré.");

    // No whisper.cpp library on this machine.
    const zeltra::DicteeWhisper whisper;
    EXPECT_EQ(whisper.nom(), "whisper");
    EXPECT_EQ(whisper.modele(), "base");
    EXPECT_FALSE(whisper.disponible());
    EXPECT_EQ(message(whisper), "Le moteur de dictée n'est pas installé.");
    zeltra::definir_langue("en");
    // The same object gives the message in the new language, so the text is chosen when the
    // failure occurs and not when the engine is built.
    EXPECT_EQ(message(whisper), "The dictation engine is not installed.");
}

TEST(CreerDictee, LaSectionChoisitLeMoteurEtSesReglages)
{
    const std::filesystem::path data = "/donnees/zeltra-memo";
    const auto defaut = data / "modeles" / "vosk-model-small-fr-0.22";
    EXPECT_EQ(zeltra::chemin_modele(data), defaut);
    // `reglage` is read according to the engine: the model folder for Vosk, the expanded line for
    // a command, the model name for Whisper. An unknown engine name falls back to Vosk but keeps
    // the model path given beside it.
    const struct {
        const char* section;
        std::string nom;
        std::string reglage;
    } cas[] = {
        {"{}", "vosk", defaut.string()},
        {"null", "vosk", defaut.string()},
        {R"({"moteur": "vosk", "modele_vosk": ""})", "vosk", defaut.string()},
        {R"({"moteur": "inconnu", "modele_vosk": "/mes/modeles/fr"})", "vosk", "/mes/modeles/fr"},
        {R"({"moteur": 3, "modele_vosk": 7})", "vosk", defaut.string()},
        {R"({"moteur": "commande", "commande": "whisper-cli -f {wav}"})", "commande", "whisper-cli -f '/a.wav'"},
        {R"({"moteur": "commande"})", "commande", ""},
        {R"({"moteur": "whisper", "modele": "small"})", "whisper", "small"},
        {R"({"moteur": "whisper"})", "whisper", "base"},
    };
    for (const auto& [texte, nom, reglage] : cas) {
        const auto moteur = zeltra::creer_dictee(nlohmann::ordered_json::parse(texte), data);
        ASSERT_TRUE(moteur) << texte;
        EXPECT_EQ(moteur->nom(), nom) << texte;
        // The interface does not expose the settings, so the concrete type has to be found first.
        // The last branch fails the test if the factory returns a type not handled here.
        if (const auto* vosk = dynamic_cast<const zeltra::DicteeVosk*>(moteur.get()))
            EXPECT_EQ(vosk->modele().string(), reglage) << texte;
        else if (const auto* commande = dynamic_cast<const zeltra::DicteeCommande*>(moteur.get()))
            EXPECT_EQ(commande->ligne("/a.wav"), reglage) << texte;
        else if (const auto* whisper = dynamic_cast<const zeltra::DicteeWhisper*>(moteur.get()))
            EXPECT_EQ(whisper->modele(), reglage) << texte;
        else
            ADD_FAILURE() << texte;
    }
    // An empty command is no engine: the session will refuse to start.
    EXPECT_FALSE(zeltra::creer_dictee(nlohmann::ordered_json::parse(R"({"moteur": "commande"})"), data)->disponible());
    // A Vosk model folder that is not there.
    EXPECT_FALSE(zeltra::creer_dictee(nlohmann::ordered_json::object(), data)->disponible());
}

// A WAV file written byte by byte: a header chunk the reader must skip
// (odd-sized, so padded), then `trames` frames counting up.
std::string wav_a_la_main(std::uint32_t trames, int canaux, bool taille_inconnue = false)
{
    std::string octets;
    // Appends the lowest `taille` bytes of the value, least significant first, as RIFF requires.
    // For example, 16000 on four bytes gives 80 3E 00 00.
    const auto mot = [&](std::uint32_t valeur, int taille) {
        for (int i = 0; i < taille; ++i)
            octets.push_back(static_cast<char>((valeur >> (8 * i)) & 0xFF));
    };
    // Two bytes for each sample, and one sample per channel in each frame.
    const std::uint32_t donnees = trames * 2 * static_cast<std::uint32_t>(canaux);
    octets += "RIFF";
    // Counts what follows this field: `WAVE` (4), the LIST chunk with its header and padding (8 +
    // 3 + 1), the format chunk (8 + 16), then the data header and its samples.
    mot(4 + 8 + 3 + 1 + 8 + 16 + 8 + donnees, 4);
    octets += "WAVE";
    octets += "LIST";
    // The size says 3 although 4 bytes follow. RIFF pads odd chunks to an even length without
    // counting the padding, so a reader that trusts the size alone would look for the next chunk
    // one byte too early.
    mot(3, 4);
    octets += "abc";
    octets.push_back('\0');
    octets += "fmt ";
    mot(16, 4);
    // Format 1 is plain PCM. The fields after it are the channels, the sample rate, the bytes per
    // second (16000 × 2 per channel), the bytes per frame and the bits per sample.
    mot(1, 2);
    mot(static_cast<std::uint32_t>(canaux), 2);
    mot(16000, 4);
    mot(32000 * static_cast<std::uint32_t>(canaux), 4);
    mot(2 * static_cast<std::uint32_t>(canaux), 2);
    mot(16, 2);
    octets += "data";
    mot(taille_inconnue ? 0 : donnees, 4);
    // Samples count up, so a lost, repeated or shifted block changes the content and not only the
    // length.
    for (std::uint32_t i = 0; i < trames * static_cast<std::uint32_t>(canaux); ++i)
        mot(i & 0xFFFF, 2);
    return octets;
}

TEST(LectureWav, LesTramesArriventParBlocsEntiersApresLesMorceauxInconnus)
{
    RepertoireTemporaire dossier;
    // Block sizes are in frames, not bytes. 4500 stereo frames give 4000 then 500, and 8000 mono
    // frames give two full blocks with no empty one after them.
    const struct {
        std::uint32_t trames;
        int canaux;
        bool taille_inconnue;
        std::vector<std::size_t> blocs;
    } cas[] = {
        {9000, 1, false, {4000, 4000, 1000}},
        {8000, 1, false, {4000, 4000}},
        {4500, 2, false, {4000, 500}},
        {0, 1, false, {}},
        // A recorder cut short may leave the data size at zero: read to the end.
        {5000, 1, true, {4000, 1000}},
    };
    for (const auto& [trames, canaux, taille_inconnue, blocs] : cas) {
        const auto wav = dossier / "essai.wav";
        std::ofstream{wav, std::ios::binary | std::ios::trunc} << wav_a_la_main(trames, canaux, taille_inconnue);
        zeltra::LectureWav lecture{wav};
        EXPECT_EQ(lecture.frequence(), 16000);
        EXPECT_EQ(lecture.canaux(), canaux);
        EXPECT_EQ(lecture.bits(), 16);
        std::vector<std::size_t> lus;
        std::string tout;
        std::string bloc;
        while (lecture.lire(4000, bloc)) {
            // Turns bytes back into frames: 16,000 bytes in stereo are 4000 frames of 4 bytes.
            lus.push_back(bloc.size() / (2 * static_cast<std::size_t>(canaux)));
            tout += bloc;
        }
        EXPECT_EQ(lus, blocs) << trames << " trames, " << canaux << " canaux";
        // The samples start at byte 56: 12 for the RIFF header, 12 for the padded LIST chunk, 24
        // for the format chunk and 8 for the data header. The file with an unknown size has to
        // yield the same bytes as one with the right size.
        EXPECT_EQ(tout, wav_a_la_main(trames, canaux).substr(56)) << trames;
    }

    using namespace std::string_literals;
    // Empty, cut in the header, data before any format, cut in the format.
    const std::string illisibles[] = {""s, "RIFF"s, "RIFF\x10\0\0\0WAVEdata\0\0\0\0"s,
                                      wav_a_la_main(10, 1).substr(0, 40)};
    // The `s` suffix keeps the zero bytes inside the literals, where a plain C string would end at
    // the first one. The cut at 40 bytes leaves only 8 of the format chunk's 16.
    for (const auto& contenu : illisibles) {
        const auto wav = dossier / "casse.wav";
        std::ofstream{wav, std::ios::binary | std::ios::trunc} << contenu;
        EXPECT_THROW(zeltra::LectureWav{wav}, std::runtime_error) << contenu.size();
    }
    EXPECT_THROW(zeltra::LectureWav{dossier / "absent.wav"}, std::runtime_error);
}

} // namespace
