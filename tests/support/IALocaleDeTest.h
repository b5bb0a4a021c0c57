#pragma once

// What the tests of the local AI runtime need around the stand-in server
// program (tests/support/llama): its path, engine archives holding it as the
// real builds lay them out, a model file, an installed runtime, and a port.
//
// The stand-in is started as "llama-server -m <model> --host <h> --port <p>
// [-t <n>] [-c <ctx>] [--log-disable]"; anything else ends it with status 2
// and one line on stderr. Its environment knobs:
//   ZM_FAUX_LLAMA_DELAI_MS     every route answers 503 "Loading model" until
//                              that many ms after start
//   ZM_FAUX_LLAMA_QUITTER_MS   exits with status 3 that many ms after start
//   ZM_FAUX_LLAMA_IGNORER_TERM "1": SIGTERM is ignored
//   ZM_FAUX_LLAMA_JOURNAL      a file that gets one line per start
//   ZM_FAUX_LLAMA_ECHEANCE     the due_at of every proposal (else tomorrow
//                              at 09:00 local time, with the local offset)
// The proposal's body is the user's sentence without a leading
// "rappelle-moi de", "rappelle-moi d'" or "remind me to" (any case).

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zeltra::test
{

// Where the runtime asks its origins for the Linux engine archive and the model.
inline const std::string CHEMIN_MOTEUR =
    "/ggml-org/llama.cpp/releases/download/b12810/llama-b12810-bin-ubuntu-x64.tar.gz";
inline const std::string CHEMIN_MODELE =
    "/Qwen/Qwen2.5-1.5B-Instruct-GGUF/resolve/main/qwen2.5-1.5b-instruct-q4_k_m.gguf";

// The stand-in program's path.
std::filesystem::path faux_llama_server();

// The Linux .tar.gz nests the stand-in as "llama-b12810/llama-server" beside
// "libllama.so.0" and a link "libllama.so" to it; the Windows .zip has
// "llama-server.exe" (the same bytes) at its root.
void ecrire_archive_moteur_linux(const std::filesystem::path& chemin);
void ecrire_archive_moteur_windows(const std::filesystem::path& chemin);

// A stand-in model file of `taille` bytes; its content means nothing.
void ecrire_modele(const std::filesystem::path& chemin, std::size_t taille = 4096);

// 64 lower-case hex digits.
std::string sha256_de(const std::filesystem::path& chemin);

// <data_dir>/ia-locale as an installation leaves it: the stand-in as
// moteur/llama-b12810/llama-server (mode 0755) and the model file.
void installer_faux_runtime(const std::filesystem::path& data_dir);

// A loopback TCP port free at the time of the call.
int port_libre();

// One start of the stand-in as its journal recorded it.
struct DemarrageFaux {
    pid_t pid = 0;
    std::vector<std::string> arguments; // the program's path first
};

// The starts recorded in a ZM_FAUX_LLAMA_JOURNAL file, oldest first; none
// when the file does not exist.
std::vector<DemarrageFaux> lire_journal_faux_llama(const std::filesystem::path& journal);

} // namespace zeltra::test
