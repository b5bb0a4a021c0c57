#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zeltra::test
{

struct ProgrammeTermine {
    int statut;         // exit status; 128 + the signal for one killed on POSIX
    std::string sortie; // standard output and error, in the order written
};

// Runs a program (its path first) in this process's environment, with no
// input, and waits for its end.
ProgrammeTermine executer_programme(std::vector<std::string> arguments);

// How many descriptors (handles on Windows) this process holds open: a call
// that leaves the count as it found it closed what it opened. Nothing where
// the system does not tell (wine answers 0).
std::optional<std::size_t> poignees_ouvertes();

// `corps` run in a copy of this process (fork), its return the copy's exit
// status. Windows cannot copy a running process: a test needing one checks
// POSSIBLE and skips there.
class Copie
{
public:
    static const bool POSSIBLE;

    explicit Copie(const std::function<int()>& corps);
    ~Copie();
    Copie(const Copie&) = delete;
    Copie& operator=(const Copie&) = delete;
    Copie(Copie&& autre) noexcept;
    Copie& operator=(Copie&&) = delete;

    // Waits for its end: its exit status, 128 + the signal that ended it.
    int attendre();

private:
    long pid_ = -1;
};

} // namespace zeltra::test
