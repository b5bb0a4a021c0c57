/*
 * Checks a microphone recorder against the real arecord and PortAudio, with no sound card needed.
 * A sentence synthesised once per process serves as the microphone: an ALSA configuration written
 * in the home directory makes the default device read that file, a silent pipe, or a card that is
 * not there. The fixture gives each test its own TMPDIR, so leftover recordings can be counted,
 * and puts PATH back after tests that hide or fake arecord. Tests then start and stop a recorder
 * and compare the WAV's samples, or the error text, with what was fed in.
 */
#include "i18n/Traduction.h"
#include "platform/processus/ProcessusEnfant.h"
#include "speech/DicteeIndisponible.h"
#include "speech/capture/Enregistreur.h"
#include "speech/capture/Micros.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::DicteeIndisponible;
using zeltra::Enregistreur;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

// A French sentence spoken by espeak-ng, as raw 16 kHz mono S16_LE samples.
const fs::path& parole()
{
    // Built on the first call only and never deleted, so the sample outlives every test of the
    // process. If a tool fails, the exception leaves the static unset and the next call tries
    // again.
    static const RepertoireTemporaire* const dossier = [] {
        auto* d = new RepertoireTemporaire;
        // Order matters: sox reads the WAV espeak-ng has just written. Its headerless output has
        // the very format the recorder is expected to store, so recorded bytes can be compared
        // with it one for one.
        for (const auto& commande : std::vector<std::vector<std::string>>{
                 {"espeak-ng", "-v", "fr", "-w", (*d / "parole.wav").string(),
                  "Rappelle-moi d'appeler Pierre lundi à quatorze heures, puis d'arroser les plantes du salon."},
                 {"sox", (*d / "parole.wav").string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer",
                  "-t", "raw", (*d / "parole.raw").string()}}) {
            zeltra::ProcessusEnfant outil(commande);
            if (!outil.attendre(60s) || outil.statut() != 0)
                throw std::runtime_error("préparation de l'enregistrement : " + commande[0]);
        }
        return d;
    }();
    static const fs::path chemin = *dossier / "parole.raw";
    return chemin;
}

void ecrire(const fs::path& chemin, const std::string& texte)
{
    // The unnamed stream is closed at the end of the statement, so the file is complete before any
    // program started next reads it.
    std::ofstream(chemin, std::ios::binary) << texte;
}

// HOME must be set, and to a directory given over to these tests: they overwrite its .asoundrc and
// leave scripts and folders in it.
fs::path home()
{
    return std::getenv("HOME");
}

// The default capture device reads `source` (a file or a named pipe).
void micro_depuis(const fs::path& source)
{
    // ALSA's file plugin takes captured samples from "infile"; the null slave stands where the
    // hardware would be and sets no pace, which is why a capture can finish sooner than its length
    // in seconds.
    ecrire(home() / ".asoundrc", "pcm.!default {\n"
                                 "    type file\n"
                                 "    slave.pcm { type null }\n"
                                 "    file \"/dev/null\"\n"
                                 "    infile \"" +
                                     source.string() +
                                     "\"\n"
                                     "    format \"raw\"\n"
                                     "}\n");
}

std::string message_micro(const std::string& raison)
{
    // Goes through the same translation call as the program, so the expected text follows whatever
    // language is in force.
    return zeltra::t("dictee.err.micro", {{"raison", raison}});
}

// The samples of a WAV file, once its header says 16000 Hz, one channel, 16-bit PCM.
std::string echantillons_wav(const fs::path& chemin)
{
    const std::string octets = lire_fichier(chemin);
    // Reads a little-endian number by taking its bytes from last to first: 80 3E 00 00 gives 0x3E,
    // then 0x3E × 256 + 0x80 = 16000. The unsigned cast keeps a byte such as 0x80 from turning
    // negative, and at() throws on a truncated file.
    const auto mot = [&](std::size_t pos, int taille) {
        std::uint32_t valeur = 0;
        for (int i = taille - 1; i >= 0; --i)
            valeur = valeur << 8 | static_cast<unsigned char>(octets.at(pos + i));
        return valeur;
    };
    EXPECT_EQ(octets.substr(0, 4), "RIFF");
    EXPECT_EQ(octets.substr(8, 4), "WAVE");
    // The RIFF size leaves out its own eight bytes of tag and length: a 32044-byte file must say
    // 32036.
    EXPECT_EQ(mot(4, 4), octets.size() - 8);
    bool format_vu = false;
    // Chunks follow the 12-byte RIFF/WAVE header, each with four bytes of name and four of size.
    // Walking them, rather than assuming samples at byte 44, accepts extra chunks before the data.
    for (std::size_t pos = 12; pos + 8 <= octets.size();) {
        const std::string nom = octets.substr(pos, 4);
        const std::size_t taille = mot(pos + 4, 4);
        if (nom == "fmt ") {
            EXPECT_EQ(mot(pos + 8, 2), 1u);      // PCM
            EXPECT_EQ(mot(pos + 10, 2), 1u);     // channels
            EXPECT_EQ(mot(pos + 12, 4), 16000u); // rate
            EXPECT_EQ(mot(pos + 16, 4), 32000u); // bytes per second
            EXPECT_EQ(mot(pos + 20, 2), 2u);     // block
            EXPECT_EQ(mot(pos + 22, 2), 16u);    // bits
            format_vu = true;
        } else if (nom == "data") {
            EXPECT_TRUE(format_vu);
            // The samples must run exactly to the end of the file, so a size left unfinished in
            // the header, or anything after the data, fails here.
            EXPECT_EQ(pos + 8 + taille, octets.size());
            return octets.substr(pos + 8, taille);
        }
        // A chunk of odd size is followed by a padding byte: a size of 5 moves on by 8 + 5 + 1 =
        // 14.
        pos += 8 + taille + taille % 2;
    }
    ADD_FAILURE() << "pas de données dans " << chemin;
    return {};
}

class Capture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is never empty; the call is there to have the sample made now, before TMPDIR
        // changes, so that nothing it leaves in a temporary folder is counted as a recording.
        ASSERT_FALSE(parole().empty());
        // Every temporary WAV file lands here, where the test can count them.
        ::setenv("TMPDIR", temporaire_.chemin().c_str(), 1);
        chemins_ = std::getenv("PATH");
        micro_depuis(parole());
        // Only the test's own devices: the machine's configuration would have
        // PortAudio probe (and load) every sound plugin installed.
        ::setenv("ALSA_CONFIG_PATH", (home() / ".asoundrc").c_str(), 1);
    }
    // Runs before the fixture's members are destroyed, so TMPDIR stops naming the test's directory
    // while that directory's owner still exists. The .asoundrc is left as it is, since SetUp
    // writes it again.
    void TearDown() override
    {
        ::setenv("PATH", chemins_.c_str(), 1);
        ::unsetenv("TMPDIR");
    }

    // Directory order is unspecified, so a caller may take the first entry only after checking
    // that there is just one.
    std::vector<fs::path> fichiers_temporaires() const
    {
        std::vector<fs::path> fichiers;
        for (const auto& entree : fs::directory_iterator(temporaire_.chemin()))
            fichiers.push_back(entree.path());
        return fichiers;
    }

    // Waits (within a bound) until `condition` holds.
    static bool attendre(const std::function<bool()>& condition)
    {
        // 3000 tries 10 ms apart: gives up after some 30 s, plus the time the condition itself
        // takes.
        for (int essai = 0; essai < 3000; ++essai) {
            if (condition())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The PortAudio index of ALSA's default device.
    static int peripherique_par_defaut()
    {
        for (const auto& entree : zeltra::lister_micros()) {
            if (entree.nom == "default" && entree.index)
                return *entree.index;
        }
        // The test is marked as failed but goes on with index 0, so later failures in the same
        // test may only follow from this one.
        ADD_FAILURE() << "PortAudio ne voit pas le périphérique par défaut";
        return 0;
    }

    // A child arecord of ours has ended and waits to be reaped.
    static bool arecord_fini()
    {
        for (const auto& entree : fs::directory_iterator("/proc")) {
            const std::string stat = lire_fichier(entree.path() / "stat");
            // The line reads like "4242 (arecord) Z 4200 …". The last parenthesis ends the name,
            // even if the name holds one, and two characters further comes the state, then the
            // parent's pid.
            const auto fin_nom = stat.rfind(')');
            if (fin_nom == std::string::npos || stat.find("(arecord)") == std::string::npos)
                continue;
            std::istringstream champs(stat.substr(fin_nom + 2));
            char etat = 0;
            long parent = 0;
            champs >> etat >> parent;
            // The parent check leaves out any other arecord on the machine. State Z lasts only
            // until the recorder collects its child, so this must be asked before the recorder is
            // stopped.
            if (parent == ::getpid() && etat == 'Z')
                return true;
        }
        return false;
    }

    // Expects the stop to be refused with exactly this message. Called after a successful stop or
    // a close, it also shows that the recorder holds nothing any more.
    static void attendre_echec(Enregistreur& enregistreur, const std::string& message)
    {
        try {
            enregistreur.arreter();
            ADD_FAILURE() << "un fichier a été rendu";
        } catch (const DicteeIndisponible& erreur) {
            EXPECT_EQ(erreur.what(), message);
        }
    }

    RepertoireTemporaire temporaire_;
    std::string chemins_;
};

TEST_F(Capture, ArecordEnregistreLaParoleDansUnWavAuBonFormat)
{
    Enregistreur enregistreur;
    ASSERT_TRUE(enregistreur.disponible());
    enregistreur.demarrer(1);
    // The file device runs faster than time: arecord is done once its one
    // second is written; stopping earlier would cut the test's sample short.
    ASSERT_EQ(fichiers_temporaires().size(), 1u);
    const fs::path ecrit = fichiers_temporaires().front();
    // 44 bytes of header and 16000 samples of two bytes: 44 + 32000 = 32044.
    ASSERT_TRUE(attendre([&] { return fs::file_size(ecrit) >= 32044; }));
    const fs::path wav = enregistreur.arreter();
    EXPECT_EQ(wav, ecrit);
    EXPECT_TRUE(wav.filename().string().starts_with("memo-dictee-"));
    EXPECT_EQ(wav.extension(), ".wav");
    const std::string echantillons = echantillons_wav(wav);
    EXPECT_EQ(echantillons.size(), 32000u);
    // A plain comparison inside EXPECT_TRUE, so that a failure prints the short message and not
    // 32000 binary bytes.
    EXPECT_TRUE(echantillons == lire_fichier(parole()).substr(0, 32000)) << "ce ne sont pas les échantillons parlés";
    attendre_echec(enregistreur, zeltra::t("dictee.err.aucun"));
}

TEST_F(Capture, PortAudioSurLePeripheriqueChoisiGardeAuPlusDureeMax)
{
    const int peripherique = peripherique_par_defaut();
    Enregistreur enregistreur(peripherique);
    enregistreur.demarrer(1);
    // The file device delivers far more than a second in this time; only the
    // first second is kept.
    std::this_thread::sleep_for(300ms);
    const fs::path wav = enregistreur.arreter();
    EXPECT_EQ(wav.parent_path(), fs::path(std::getenv("TMPDIR")));
    EXPECT_TRUE(wav.filename().string().starts_with("memo-dictee-"));
    const std::string echantillons = echantillons_wav(wav);
    // One second at 16000 samples of two bytes. The comparison below then shows that the kept
    // second is the first one, not the latest.
    ASSERT_EQ(echantillons.size(), 32000u);
    EXPECT_TRUE(echantillons == lire_fichier(parole()).substr(0, 32000)) << "ce ne sont pas les échantillons parlés";
    attendre_echec(enregistreur, zeltra::t("dictee.err.aucun"));
}

TEST_F(Capture, PortAudioSansSonGardeRienEtLeDit)
{
    // Nothing kept: under the 2000 bytes of a usable recording.
    Enregistreur enregistreur(peripherique_par_defaut());
    enregistreur.demarrer(0);
    // The refusal must also clean up after itself: no file may stay behind.
    attendre_echec(enregistreur, message_micro("0"));
    EXPECT_TRUE(fichiers_temporaires().empty());
}

TEST_F(Capture, SansArecordLeMicroParDefautPasseParPortAudio)
{
    const fs::path vide = home() / "sans-arecord";
    fs::create_directories(vide);
    ::setenv("PATH", vide.c_str(), 1);
    EXPECT_FALSE(zeltra::chercher_programme("arecord"));
    Enregistreur enregistreur;
    // On Linux only arecord counts as a route of its own.
    EXPECT_FALSE(enregistreur.disponible());
    EXPECT_EQ(zeltra::lister_micros().size(), 1u);
    // A recorder that calls itself unavailable can still start: without arecord, the default
    // microphone is taken through PortAudio.
    enregistreur.demarrer(1);
    std::this_thread::sleep_for(300ms);
    const std::string echantillons = echantillons_wav(enregistreur.arreter());
    EXPECT_TRUE(echantillons == lire_fichier(parole()).substr(0, 32000)) << "ce ne sont pas les échantillons parlés";
}

TEST_F(Capture, PortAudioSansAucunMicroRepondUneListeVideSansArecord)
{
    // An arecord that leaves a trace when it runs.
    const fs::path outils = home() / "outils";
    fs::create_directories(outils);
    ecrire(outils / "arecord",
           "#!/bin/sh\ntouch \"$HOME/arecord-lance\"\necho 'card 0: Faux [Faux], device 0: Faux'\n");
    // A file written by ecrire is not executable, and a script without that permission could not
    // be run as arecord.
    fs::permissions(outils / "arecord", fs::perms::owner_all);
    ::setenv("PATH", (outils.string() + ":" + chemins_).c_str(), 1);
    // A default device that cannot be opened: PortAudio runs but lists nothing.
    ecrire(home() / ".asoundrc", "pcm.!default {\n    type hw\n    card 7\n}\n");
    // PortAudio's empty answer is final. The fake arecord would have offered a card, and the trace
    // file checked next would show that it had been asked.
    EXPECT_EQ(zeltra::lister_micros(), std::vector<zeltra::EntreeMicro>{});
    EXPECT_FALSE(fs::exists(home() / "arecord-lance"));
}

TEST_F(Capture, UnArecordQuiNeDemarrePasDonneLaRaisonDuSysteme)
{
    const fs::path outils = home() / "outils";
    fs::create_directories(outils);
    // The script exists and is executable, so it is found on PATH, but its interpreter does not
    // exist: launching it fails with ENOENT. That separates "found" from "able to start".
    ecrire(outils / "arecord", "#!/chemin/qui/n/existe/pas\n");
    fs::permissions(outils / "arecord", fs::perms::owner_all);
    ::setenv("PATH", outils.c_str(), 1);
    Enregistreur enregistreur;
    ASSERT_TRUE(enregistreur.disponible());
    try {
        enregistreur.demarrer(1);
        FAIL() << "démarré";
    } catch (const DicteeIndisponible& erreur) {
        EXPECT_EQ(erreur.what(), zeltra::t("dictee.err.lancement", {{"raison", std::strerror(ENOENT)}}));
    }
    EXPECT_TRUE(fichiers_temporaires().empty());
    attendre_echec(enregistreur, zeltra::t("dictee.err.aucun"));
}

TEST_F(Capture, UnPeripheriqueEnPanneDonneLaDerniereLigneDArecord)
{
    ecrire(home() / ".asoundrc", "pcm.!default {\n    type hw\n    card 7\n}\n");
    Enregistreur enregistreur;
    // Does not throw: arecord itself starts well and fails only when it opens card 7, which the
    // machine must not have. The failure therefore shows up later, through en_echec.
    enregistreur.demarrer(15);
    // Told without a stop, long before the fifteen seconds are over.
    ASSERT_TRUE(attendre([&] { return enregistreur.en_echec(); }));
    try {
        enregistreur.arreter();
        FAIL() << "un fichier a été rendu";
    } catch (const DicteeIndisponible& erreur) {
        // arecord's own words, without its name and the place in its source
        // ("arecord: main:831: audio open error: …").
        const std::string message = erreur.what();
        EXPECT_NE(message.find("(audio open error: "), std::string::npos) << message;
        EXPECT_EQ(message.find("arecord"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_TRUE(fichiers_temporaires().empty());
}

TEST_F(Capture, LaRaisonDUnArecordEnEchecGardeSesMotsSansSonOrigine)
{
    struct Cas {
        const char* erreurs;
        const char* raison;
    };
    const fs::path outils = home() / "outils";
    fs::create_directories(outils);
    ::setenv("PATH", (outils.string() + ":" + chemins_).c_str(), 1);
    // Only the last line counts, less "arecord: " and a "function:line: " after it. In "arecord:
    // a: b" the "a: " stays, as it has no line number. With no words at all the reason is "0",
    // which is not the exit status, since the script exits with 1.
    for (const Cas& cas : {
             Cas{"ALSA lib pcm.c:2666: Unknown PCM default\narecord: main:831: audio open error: No such device",
                 "audio open error: No such device"},
             Cas{"arecord: set_params:1339: Channels count non available", "Channels count non available"},
             Cas{"Device or resource busy", "Device or resource busy"},
             Cas{"arecord: a: b", "a: b"},
             Cas{"", "0"},
         }) {
        SCOPED_TRACE(cas.erreurs);
        // The text lands inside double quotes in a shell script, so a new case must not hold a
        // quote, a dollar sign, a backquote or a backslash.
        ecrire(outils / "arecord", std::string("#!/bin/sh\nprintf '%s\\n' \"") + cas.erreurs + "\" >&2\nexit 1\n");
        fs::permissions(outils / "arecord", fs::perms::owner_all);
        Enregistreur enregistreur;
        enregistreur.demarrer(15);
        ASSERT_TRUE(attendre([&] { return enregistreur.en_echec(); }));
        attendre_echec(enregistreur, message_micro(cas.raison));
    }
}

TEST_F(Capture, SeulUneCaptureQuiAbandonneEstEnEchec)
{
    // Its whole second written, arecord ends by itself, and well.
    Enregistreur complet;
    complet.demarrer(1);
    // Waits for the child to have ended without being collected, the moment when a finished
    // capture could be mistaken for one that gave up.
    ASSERT_TRUE(attendre(arecord_fini));
    EXPECT_FALSE(complet.en_echec());
    EXPECT_EQ(echantillons_wav(complet.arreter()).size(), 32000u);
    EXPECT_FALSE(complet.en_echec());

    // Waiting on a device that says nothing yet.
    const fs::path tube = home() / "micro-muet";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    micro_depuis(tube);
    Enregistreur muet;
    muet.demarrer(15);
    EXPECT_FALSE(muet.en_echec());
    muet.fermer();
    // FermerEnPleinEnregistrementLibereSansFichier makes a pipe of the same name, and mkfifo fails
    // if one is already there.
    fs::remove(tube);

    // Back to the spoken file before PortAudio looks for the default device, which would otherwise
    // still be the pipe.
    micro_depuis(parole());
    Enregistreur portaudio(peripherique_par_defaut());
    portaudio.demarrer(1);
    EXPECT_FALSE(portaudio.en_echec());
    portaudio.fermer();
    EXPECT_FALSE(Enregistreur{}.en_echec());
}

TEST_F(Capture, UnIndexPortAudioInconnuEchoueAuDemarrage)
{
    // The constructor accepts any index; it is the start that fails, with PortAudio's own words
    // for an unknown device.
    Enregistreur enregistreur(99);
    try {
        enregistreur.demarrer(1);
        FAIL() << "démarré";
    } catch (const DicteeIndisponible& erreur) {
        EXPECT_EQ(erreur.what(), message_micro("Invalid device"));
    }
    attendre_echec(enregistreur, zeltra::t("dictee.err.aucun"));
}

TEST_F(Capture, FermerEnPleinEnregistrementLibereSansFichier)
{
    // A named pipe nobody writes to: arecord waits on it, still recording.
    const fs::path tube = home() / "micro-muet";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    micro_depuis(tube);
    {
        Enregistreur enregistreur;
        // Closing a recorder that never started is allowed and does not stop it from starting
        // afterwards.
        enregistreur.fermer();
        enregistreur.demarrer(15);
        // Proves that a file was there, without which the empty directory after the close would
        // show nothing.
        ASSERT_EQ(fichiers_temporaires().size(), 1u);
        enregistreur.fermer();
        EXPECT_TRUE(fichiers_temporaires().empty());
        attendre_echec(enregistreur, zeltra::t("dictee.err.aucun"));
    }
    fs::remove(tube);

    micro_depuis(parole());
    Enregistreur portaudio(peripherique_par_defaut());
    // The same close on the PortAudio route: the samples already taken are dropped, and a later
    // stop finds no recording.
    portaudio.demarrer(15);
    portaudio.fermer();
    attendre_echec(portaudio, zeltra::t("dictee.err.aucun"));
    EXPECT_TRUE(fichiers_temporaires().empty());
}

} // namespace
