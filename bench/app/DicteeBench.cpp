// From the second press of the microphone to the text in the note's entry,
// with the command engine, on a real recording from an ALSA capture device
// that reads a spoken sentence from a file; then the command alone, run the
// same way, to tell its own share. Prints medians in milliseconds.
// Usage: bench_dictee [tours]
#include "app/ConstruireDictee.h"
#include "app/FluxDictee.h"
#include "platform/processus/ProcessusEnfant.h"
#include "speech/moteurs/SessionDictee.h"
#include "ui/PosteGui.h"
#include "ui/note/PinolaPrincipal.h"
#include "ui/positions/Positions.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace zeltra;
using Chrono = std::chrono::steady_clock;

namespace
{

// Converts through a duration held in a double, so fractions of a millisecond are kept: 1,500,000
// ns gives 1.5, where an integer cast would give 1.
double ms(Chrono::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, so the caller's series stays as it was. The element at size / 2 is the upper
// of the two middle ones when the count is even: with 30 values it is index 15, the 16th smallest.
// The series must not be empty, which main ensures by running at least one round.
double mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs[valeurs.size() / 2];
}

// The real note, with the moment dictated text reaches it.
class NoteChronometree : public FenetreNote
{
public:
    explicit NoteChronometree(PinolaPrincipal& note) : note_(note) {}

    // Empty until main sets it; main replaces it in each round because the callback captures that
    // round's own loop and end time.
    std::function<void()> quand_insere;

    void show() override { note_.show(); }
    void hide() override { note_.hide(); }
    void raise_for_alert() override { note_.raise_for_alert(); }
    void restore_position() override { note_.restore_position(); }
    void save_position() override { note_.save_position(); }
    void startup() override { note_.startup(); }
    void afficher(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes) override
    {
        note_.afficher(sonnent, a_venir, notes);
    }
    void lire_pages(LecteurPages lecteur) override { note_.lire_pages(std::move(lecteur)); }
    void confirmer(const std::string& message, int duree_ms) override
    {
        // Any message here is a failure: the benchmark stops on it.
        note_.confirmer(message, duree_ms);
        // The process ends here because the round's event loop is left only by an insertion, which
        // a failed dictation might never bring.
        std::fprintf(stderr, "dictation failed: %s\n", message.c_str());
        std::exit(1);
    }
    // Sent through confirmer, so either kind of message stops the run.
    void signaler(const std::string& message, int duree_ms) override { confirmer(message, duree_ms); }
    void ecoute(bool active, const std::optional<std::string>& message) override { note_.ecoute(active, message); }
    void inserer_texte(const std::string& texte) override
    {
        // The text goes in before the hook runs, so the measured time includes the insertion
        // itself.
        note_.inserer_texte(texte);
        if (quand_insere)
            quand_insere();
    }
    void focus_saisie() override { note_.focus_saisie(); }
    std::string mode_fenetre() const override { return note_.mode_fenetre(); }

private:
    // Not owned: the note must outlive this wrapper, which main ensures by declaring it first.
    PinolaPrincipal& note_;
};

// Waits in a local event loop rather than sleeping, so the GUI thread keeps handling events while
// the recording runs.
void attendre(int millisecondes)
{
    QEventLoop boucle;
    QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void preparer_micro(const fs::path& dossier)
{
    const auto voix = dossier / "voix";
    const std::string commande = "espeak-ng -v fr -w '" + voix.string() + ".wav' 'appeler Paul demain à 10h' && sox '" +
                                 voix.string() + ".wav' -r 16000 -c 1 -b 16 -e signed-integer -t raw '" +
                                 voix.string() + ".raw'";
    // The two commands are joined by &&, so a failure of either gives a status other than 0.
    if (std::system(commande.c_str()) != 0)
        throw std::runtime_error("espeak-ng and sox are needed");
    // ALSA reads .asoundrc from the home directory, which is why main points HOME at this folder.
    // The default device then takes its samples from the raw file, whose 16 kHz, mono, 16-bit form
    // comes from sox above.
    std::ofstream(dossier / ".asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                            "  file \"/dev/null\"\n  infile \""
                                         << voix.string() << ".raw\"\n  format \"raw\"\n}\n";
    // What the dictation command prints in place of a real transcription, so no recognition time
    // enters the figures.
    std::ofstream(dossier / "texte.txt") << "appeler Paul demain à 10h\n";
}

} // namespace

int main(int argc, char** argv)
{
    // No argument means 30 rounds. A word or a negative number ends up as 1, since atoi gives 0
    // for a word, so neither series can be empty.
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const fs::path dossier = fs::temp_directory_path() / ("zm-bench-dictee-" + std::to_string(::getpid()));
    fs::create_directories(dossier);
    ::setenv("HOME", dossier.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    preparer_micro(dossier);
    // The same string serves the session and the second series; the subtraction at the end depends
    // on that.
    const std::string commande = "cat '" + (dossier / "texte.txt").string() + "'";

    std::vector<double> dictees;
    {
        // The Qt objects live in this block only, so they are gone before the command is timed
        // alone.
        QApplication application(argc, argv);
        Positions positions(dossier / "positions.json");
        PinolaPrincipal note(nullptr, positions, TableCallbacks{});
        note.show();
        NoteChronometree chrono(note);
        QObject contexte;
        PosteGui poste(&contexte);
        const auto session = construire_dictee({{"moteur", "commande"}, {"commande", commande}}, dossier);
        // The flow is given the wrapper as its note, which is how insertions reach the hook.
        FluxDictee flux(session, FluxDictee::Liens{chrono, &note, dossier, poste, [] {}, [](auto) {}});

        for (int i = 0; i < tours; ++i) {
            // The first press starts the recording; the 200 ms that follow are outside the
            // measure.
            flux.micro();
            attendre(200);
            QEventLoop boucle;
            Chrono::time_point fin;
            // The end is read before the loop is told to quit, so the time taken to leave the loop
            // is not counted.
            chrono.quand_insere = [&] {
                fin = Chrono::now();
                boucle.quit();
            };
            const auto debut = Chrono::now();
            flux.micro();
            boucle.exec();
            dictees.push_back(ms(fin - debut));
        }
        poste.fermer();
    }

    std::vector<double> commandes;
    for (int i = 0; i < tours; ++i) {
        const auto debut = Chrono::now();
        OptionsProcessus options;
        options.sortie_capturee = true;
        options.erreurs_capturees = true;
        // The shell's own start is part of this share.
        auto processus = ProcessusEnfant::par_le_shell(commande, options);
        processus.attendre(std::chrono::seconds{10});
        commandes.push_back(ms(Chrono::now() - debut));
    }
    fs::remove_all(dossier);

    const double total = mediane(dictees);
    const double seule = mediane(commandes);
    std::printf("second press to text in the entry: median %.2f ms (min %.2f, max %.2f, %d runs)\n", total,
                *std::min_element(dictees.begin(), dictees.end()), *std::max_element(dictees.begin(), dictees.end()),
                tours);
    std::printf("the command alone (sh -c \"%s\"): median %.2f ms\n", commande.c_str(), seule);
    // A difference of two medians from separate series, not a median of differences: 12 ms and 3
    // ms give 9 ms.
    std::printf("without the command's own time: %.2f ms\n", total - seule);
    return 0;
}
