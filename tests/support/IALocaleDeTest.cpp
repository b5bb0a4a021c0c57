/*
 * Supplies what tests of the local AI need without the real thing: engine archives and an
 * installed runtime built around a fake llama-server, a model file of filler bytes, checksums, a
 * free port and a reader for the fake's journal. The archives and the installed folder carry the
 * same fake program, so a test can go through an installation or start from a finished one.
 */
#include "support/IALocaleDeTest.h"

#include "support/ArchiveDeTest.h"
#include "support/LectureFichier.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace zeltra::test
{
namespace
{

// The folder the engine build's archive nests everything in.
constexpr const char* DOSSIER_BUILD = "llama-b12810";
constexpr const char* MODELE_FICHIER = "qwen2.5-1.5b-instruct-q4_k_m.gguf";

// An empty result is taken as unreadable, so that an archive is not built around an empty program.
std::string octets_du_faux()
{
    const auto octets = lire_fichier(faux_llama_server());
    if (octets.empty())
        throw std::runtime_error("faux llama-server illisible : " + faux_llama_server().string());
    return octets;
}

struct LibererDigest {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

} // namespace

std::filesystem::path faux_llama_server()
{
    return ZM_FAUX_LLAMA;
}

// The Linux layout nests everything in the build folder and includes a symbolic link, whose target
// is relative to that folder. ecrire_archive gives files mode 0644, so the archived server carries
// no execute bit.
void ecrire_archive_moteur_linux(const std::filesystem::path& chemin)
{
    const std::string dossier_build = DOSSIER_BUILD;
    ecrire_archive(chemin, FormatDeTest::tar_gz,
                   {dossier(dossier_build + "/"), fichier(dossier_build + "/libllama.so.0", "pas une bibliothèque"),
                    lien(dossier_build + "/libllama.so", "libllama.so.0"),
                    fichier(dossier_build + "/llama-server", octets_du_faux())});
}

// The Windows layout is flat, with no enclosing folder. The .exe holds the fake's bytes unchanged.
void ecrire_archive_moteur_windows(const std::filesystem::path& chemin)
{
    ecrire_archive(chemin, FormatDeTest::zip,
                   {fichier("llama.dll", "pas une bibliothèque"), fichier("llama-server.exe", octets_du_faux())});
}

void ecrire_modele(const std::filesystem::path& chemin, std::size_t taille)
{
    // The format's magic first, for whoever looks at the file.
    std::string octets = "GGUF" + octets_aleatoires(taille > 4 ? taille - 4 : 0);
    // Cuts the magic itself when fewer than 4 bytes are asked for: 2 gives "GG". For 10 it changes
    // nothing, 4 and 6 bytes being there already. The filler uses the default seed, so a given
    // size gives the same file and checksum.
    octets.resize(taille);
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    // Flushes before testing, so that errors of the buffered write are seen.
    if (!sortie.flush())
        throw std::runtime_error("modèle de test non écrit : " + chemin.string());
}

std::string sha256_de(const std::filesystem::path& chemin)
{
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree)
        throw std::runtime_error("fichier illisible : " + chemin.string());
    const std::unique_ptr<EVP_MD_CTX, LibererDigest> contexte(EVP_MD_CTX_new());
    EVP_DigestInit_ex(contexte.get(), EVP_sha256(), nullptr);
    std::array<char, 1 << 16> bloc{};
    // The last read usually falls short and fails, but gcount still tells what it got. A file of
    // 70000 bytes gives 65536, then 4464 from a failed read, then 0, which ends the loop.
    while (entree.read(bloc.data(), bloc.size()) || entree.gcount() > 0)
        EVP_DigestUpdate(contexte.get(), bloc.data(), static_cast<std::size_t>(entree.gcount()));
    std::array<unsigned char, EVP_MAX_MD_SIZE> empreinte{};
    unsigned int longueur = 0;
    EVP_DigestFinal_ex(contexte.get(), empreinte.data(), &longueur);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string texte;
    for (unsigned int i = 0; i < longueur; ++i) {
        // High half first: the byte 0x3f becomes "3f", and the 32 bytes of a SHA-256 give 64
        // lowercase characters.
        texte += HEX[empreinte[i] >> 4];
        texte += HEX[empreinte[i] & 0xf];
    }
    return texte;
}

// Lays out an installed engine and model directly, without an archive. It can be repeated on the
// same folder, since existing files are overwritten.
void installer_faux_runtime(const std::filesystem::path& data_dir)
{
    namespace fs = std::filesystem;
    const auto dossier = data_dir / "ia-locale";
    const auto build = dossier / "moteur" / DOSSIER_BUILD;
    fs::create_directories(build);
    const auto programme = build / "llama-server";
    fs::copy_file(faux_llama_server(), programme, fs::copy_options::overwrite_existing);
    // Sets mode 0755 outright, so the copy can be executed whatever the source's mode was.
    fs::permissions(programme,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace);
    ecrire_modele(dossier / MODELE_FICHIER);
}

// The port in `adresse` is left at 0, which asks the system to pick a free one; getsockname then
// tells which. The socket is closed before returning, so the number is not reserved and the caller
// should bind it soon.
int port_libre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::system_error(errno, std::generic_category(), "socket");
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0;
    // Saved at once, because close may change errno.
    const int erreur = errno;
    ::close(s);
    if (!ok)
        throw std::system_error(erreur, std::generic_category(), "bind");
    return ntohs(adresse.sin_port);
}

// Reads one start per line, fields separated by tabs, the process id first. "4242\t--port\t8080"
// gives pid 4242 and the arguments "--port" and "8080". A journal that does not exist gives an
// empty list; a first field that is not a number makes stol throw.
std::vector<DemarrageFaux> lire_journal_faux_llama(const std::filesystem::path& journal)
{
    std::vector<DemarrageFaux> demarrages;
    std::ifstream entree(journal);
    for (std::string ligne; std::getline(entree, ligne);) {
        std::istringstream champs(ligne);
        DemarrageFaux demarrage;
        std::string champ;
        std::getline(champs, champ, '\t');
        demarrage.pid = static_cast<pid_t>(std::stol(champ));
        while (std::getline(champs, champ, '\t'))
            demarrage.arguments.push_back(champ);
        demarrages.push_back(std::move(demarrage));
    }
    return demarrages;
}

} // namespace zeltra::test
