#pragma once

#include "support/RepertoireTemporaire.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace zeltra::test
{

// One control of the running program, as its plan file tells it.
struct Controle {
    std::string nom;
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;
    std::string rappel;
    std::string texte;

    int centre_x() const { return x + largeur / 2; }
    int centre_y() const { return y + hauteur / 2; }
};

// Polls until the condition holds or the delay runs out; no test asserts a time.
bool attendre_que(const std::function<bool()>& condition,
                  std::chrono::milliseconds delai = std::chrono::milliseconds{15000});

// The command line's executable under test, named by ZM_EXECUTABLE.
std::string executable();

// A shell command line's standard output (with its errors) and exit status.
std::pair<std::string, int> shell(const std::string& commande);

// The window manager's close of the window of process `pid` whose title ends
// with `titre`, once the window manager holds it as the active one, as its
// close button or alt+F4 would. False when there is no such window.
bool fermer_par_le_gestionnaire(pid_t pid, const std::string& titre);

// An X window's place and size on the screen as the server has it (xwininfo),
// named by its xdotool number; -1 for what the server did not tell.
Controle geometrie_x(const std::string& fenetre);

// The real desktop program with its own home, on the test's X display (run
// under avec-x.sh), driven by real X events and the command line, and read
// back through its log, its store and the plan of its controls.
class NoteReelle
{
public:
    NoteReelle();
    ~NoteReelle();
    NoteReelle(const NoteReelle&) = delete;
    NoteReelle& operator=(const NoteReelle&) = delete;

    // Starts `zeltra-memo run` and waits for "prêt" and the note on screen.
    // Unless `assistant` is set, the configuration says the first-run
    // assistant was already seen, so it does not cover the note.
    void demarrer();
    // The exit status once it ended by itself; -1 if it did not, or died of a signal.
    int fin(std::chrono::milliseconds delai = std::chrono::milliseconds{10000});
    bool en_vie() const;
    pid_t pid() const { return pid_; }

    std::filesystem::path etat() const;
    std::string journal() const;
    bool journal_contient(const std::string& texte) const;
    std::pair<std::string, int> zm(const std::string& arguments) const;
    // The `liste` line of the reminder whose text holds `texte`.
    std::string ligne_de(const std::string& texte) const;
    // The identifier of the reminder whose text holds `texte`.
    std::string id_de(const std::string& texte) const;

    std::vector<Controle> plan() const;
    // The first shown control of that name (and reminder, when given).
    std::optional<Controle> controle(const std::string& nom, const std::string& rappel = {}) const;
    // Waits for it to show, then clicks its middle with the first button.
    Controle cliquer(const std::string& nom, const std::string& rappel = {});
    void cliquer(const Controle& c, int bouton = 1) const;
    // The items of the open menu, top to bottom.
    std::vector<Controle> actions() const;
    // Waits for the control to show (or, with `montre` false, to go).
    bool attendre(const std::string& nom, bool montre = true,
                  std::chrono::milliseconds delai = std::chrono::milliseconds{15000}) const;
    // The text the control shows; empty while it is not shown.
    std::string texte(const std::string& nom) const;
    // The program's X windows whose title ends with `titre`, as xdotool numbers them.
    std::vector<std::string> fenetres(const std::string& titre) const;

    // Appends a word to the command file, as the command line and the tray do.
    void demander(const std::string& mot) const;
    // The configuration file as it stands; null while absent or half-written
    // by the program.
    nlohmann::ordered_json config() const;

    // Saves the whole screen into the tests' artefacts folder.
    void capture(const std::string& nom) const;

    RepertoireTemporaire dossier;
    // A new user's first start: the first-run assistant opens.
    bool assistant = false;

private:
    void sauter_l_assistant() const;
    pid_t pid_ = -1;
};

} // namespace zeltra::test
