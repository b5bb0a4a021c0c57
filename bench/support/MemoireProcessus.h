#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// The process's own memory, as Linux tells it, for the benchmarks that bound
// the growth of resident memory during a long transfer.
namespace zeltra::banc
{

// A line of /proc/self/status ("VmRSS", "VmHWM"), in kB; -1 when absent.
inline long statut_ko(const std::string& cle)
{
    std::ifstream statut("/proc/self/status");
    std::string ligne;
    while (std::getline(statut, ligne))
        if (ligne.rfind(cle + ":", 0) == 0)
            return std::atol(ligne.c_str() + cle.size() + 1);
    return -1;
}

// The peak resident size (VmHWM) starts again from the current one.
inline void remettre_le_pic()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace zeltra::banc
