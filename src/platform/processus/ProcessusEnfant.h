#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeltra
{

// A child process could not be started; the text is the system's.
class ErreurProcessus : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct OptionsProcessus {
    bool sortie_capturee = false;                 // stdout into a pipe, kept (capped) for the caller
    bool erreurs_capturees = false;               // stderr likewise
    std::size_t octets_max = 1 << 20;             // per captured stream; the rest is read and dropped
    bool groupe_propre = true;                    // own process group: stopping reaches a whole pipeline
    std::optional<std::filesystem::path> dossier; // working folder, else ours
    std::vector<std::pair<std::string, std::string>> environnement; // added to (or replacing in) ours
    // stdout and stderr to the null device. A stream asked captured stays
    // captured: this only changes where the others go.
    bool sorties_jetees = false;
    // Windows: CREATE_NO_WINDOW, so no console window opens for the child of
    // a program that has none; ignored elsewhere.
    bool sans_console = true;
};

// One child process. Its standard input is the null device; a stream that is
// neither captured nor thrown away is shared with ours. Only the three
// standard descriptors reach the child. The object may be destroyed at any
// moment: a child still running is killed (with its group) and reaped, so no
// zombie is left.
class ProcessusEnfant
{
public:
    // arguments[0] is looked up on PATH. Throws ErreurProcessus when the
    // program cannot be started (not found, not executable).
    explicit ProcessusEnfant(std::vector<std::string> arguments, OptionsProcessus options = {});
    // `ligne` run by the system shell.
    static ProcessusEnfant par_le_shell(const std::string& ligne, OptionsProcessus options = {});

    ~ProcessusEnfant();
    ProcessusEnfant(ProcessusEnfant&&) noexcept;
    ProcessusEnfant& operator=(ProcessusEnfant&&) noexcept;
    ProcessusEnfant(const ProcessusEnfant&) = delete;
    ProcessusEnfant& operator=(const ProcessusEnfant&) = delete;

    // The system's process identifier (also its group's when it has its own).
    long identifiant() const;

    // Reads what the child wrote meanwhile and reaps it when it has ended.
    bool en_cours();
    // Asks the child (its group) to stop; it may ignore the request.
    void terminer();
    // Ends the child (its group) at once.
    void tuer();
    // Waits at most `delai` for the end, reading the captured streams
    // meanwhile so a child writing a lot never blocks. True once ended.
    bool attendre(std::chrono::milliseconds delai);

    // Exit code once ended; 128 + the signal's number when a signal ended it.
    std::optional<int> statut() const;
    // What the child wrote on the captured streams so far (empty when not captured).
    const std::string& sortie() const;
    const std::string& erreurs() const;

private:
    // The system's handles: descriptors and process id, or their Windows kin.
    struct Systeme;
    // Defined beside Systeme: the shared code never needs to know its size.
    struct LibererSysteme {
        void operator()(Systeme* systeme) const noexcept;
    };

    void recevoir(bool erreurs, const char* octets, std::size_t n);
    void liberer() noexcept;

    // What each system does its own way; called only while the child has
    // not been seen to end.
    void arreter(bool de_force);
    void recolter() noexcept; // blocks until the (killed) child is gone
    bool attendre_jusqu_a(std::chrono::steady_clock::time_point fin);

    std::unique_ptr<Systeme, LibererSysteme> systeme_;
    std::size_t octets_max_ = 0;
    std::string sortie_;
    std::string erreurs_;
    std::optional<int> statut_;
};

// Where `nom` is found on PATH; a name holding a folder separator is checked
// as it is. Absent when there is no such executable file.
std::optional<std::filesystem::path> chercher_programme(std::string_view nom);

// `texte` quoted so that the system shell reads it back as one word, unchanged.
std::string citer_pour_le_shell(std::string_view texte);

} // namespace zeltra
