/*
 * Accepts loopback connections on one thread and serves each on a thread of its own: read a whole
 * request, record it, ask the installed repondeur for an answer, send it, close. Waits on the
 * server's sockets and its timed pauses also watch the wake pair, so ringing it once unblocks
 * them. The mutex covers the repondeur, the recorded requests and the growing list of threads, and
 * is not held while an answer is made or sent. Shutdown must keep its order: ring, join the
 * acceptor, join the connections, then close the descriptors.
 */
#include "support/ServeurHttpFactice.h"
#include "support/ServeurHttpFacticeSysteme.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace zeltra::test
{
namespace
{

namespace prises = zeltra::test::prises;

// Checked before each read while the head has no end yet, so the buffer can pass this limit by one
// block at most.
constexpr std::size_t TETE_MAX = 1 << 20;
constexpr std::size_t BLOC = 64 * 1024;

bool egal_sans_casse(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded, whatever the locale; texts of different lengths are never
    // equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

std::string_view sans_blancs(std::string_view texte)
{
    while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t'))
        texte.remove_prefix(1);
    while (!texte.empty() && (texte.back() == ' ' || texte.back() == '\t'))
        texte.remove_suffix(1);
    return texte;
}

const char* phrase(int statut)
{
    switch (statut) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // Any other status still gets a phrase, which keeps the status line in its three parts.
        return "Statut";
    }
}

// The request line and headers of a head without its final blank line.
std::optional<ServeurHttpFactice::RequeteRecue> analyser_tete(std::string_view tete)
{
    ServeurHttpFactice::RequeteRecue requete;
    auto fin_de_ligne = tete.find("\r\n");
    const std::string_view premiere = tete.substr(0, fin_de_ligne);
    // The target is all that lies between the first and the last space: "GET /a b HTTP/1.1" gives
    // "/a b". With fewer than two spaces the line is refused.
    const auto espace1 = premiere.find(' ');
    const auto espace2 = premiere.rfind(' ');
    if (espace1 == std::string_view::npos || espace2 == espace1)
        return std::nullopt;
    requete.methode = premiere.substr(0, espace1);
    requete.chemin = premiere.substr(espace1 + 1, espace2 - espace1 - 1);
    // fin_de_ligne is the line end just before the next header. The last header has none after it,
    // so find gives npos and substr, which clips its count, takes the rest of the head.
    while (fin_de_ligne != std::string_view::npos) {
        const auto debut = fin_de_ligne + 2;
        fin_de_ligne = tete.find("\r\n", debut);
        const std::string_view ligne = tete.substr(debut, fin_de_ligne - debut);
        const auto deux_points = ligne.find(':');
        if (deux_points == std::string_view::npos)
            return std::nullopt;
        requete.entetes.emplace_back(ligne.substr(0, deux_points), sans_blancs(ligne.substr(deux_points + 1)));
    }
    return requete;
}

} // namespace

ServeurHttpFactice::ServeurHttpFactice()
{
    // The socket must listen and the wake pair must exist before the thread starts, since accepter
    // waits on both at once. A constructor that throws gets no destructor call, hence the closing
    // by hand in the catch.
    ecoute_ = prises::liee_en_local(port_);
    try {
        prises::ecouter(ecoute_);
        prises::creer_reveil(reveil_);
    } catch (...) {
        prises::fermer(ecoute_);
        throw;
    }
    accepteur_ = std::thread([this] { accepter(); });
}

ServeurHttpFactice::~ServeurHttpFactice()
{
    // Never read, so every wait that watches it returns from now on.
    prises::sonner(reveil_[1]);
    accepteur_.join();
    // The acceptor is gone: the list no longer grows.
    for (auto& connexion : connexions_)
        connexion.join();
    // Closed only after all joins: a thread still polling a closed descriptor could find its
    // number given to something else.
    prises::fermer(ecoute_);
    prises::fermer(reveil_[0]);
    prises::fermer(reveil_[1]);
}

std::string ServeurHttpFactice::adresse() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void ServeurHttpFactice::repondre(Repondeur repondeur)
{
    // A request that has already copied the former repondeur is still answered by that one.
    const std::lock_guard garde(verrou_);
    repondeur_ = std::move(repondeur);
}

std::vector<ServeurHttpFactice::RequeteRecue> ServeurHttpFactice::recues() const
{
    const std::lock_guard garde(verrou_);
    return recues_;
}

std::size_t ServeurHttpFactice::nombre() const
{
    const std::lock_guard garde(verrou_);
    return recues_.size();
}

std::string ServeurHttpFactice::adresse_sans_ecoute()
{
    // Bound but never listening: the kernel refuses connections to it, and
    // no other socket can take the port while it stays open.
    static const std::string adresse = [] {
        int port = 0;
        [[maybe_unused]] static const auto reserve = prises::liee_en_local(port);
        return "http://127.0.0.1:" + std::to_string(port);
    }();
    return adresse;
}

ServeurHttpFactice::ConnexionBrute::ConnexionBrute(const std::string& adresse)
    : prise_(prises::connectee_en_local(std::stoi(adresse.substr(adresse.rfind(':') + 1))))
{
}

ServeurHttpFactice::ConnexionBrute::~ConnexionBrute()
{
    prises::fermer(prise_);
}

void ServeurHttpFactice::ConnexionBrute::envoyer(std::string_view octets)
{
    // Blocking socket: each call sends all it can.
    while (!octets.empty()) {
        const auto envoyes = prises::envoyer(prise_, octets.data(), octets.size());
        if (envoyes == prises::ECHEC)
            throw std::runtime_error("envoi refusé");
        if (envoyes > 0)
            octets.remove_prefix(static_cast<std::size_t>(envoyes));
    }
}

// Waits until `prise` is ready; false once the server is stopping.
bool ServeurHttpFactice::attendre(Prise prise, bool ecriture) const
{
    // No time limit: a silent client keeps its thread here until it sends, hangs up or the server
    // stops.
    return prises::attendre(reveil_[0], prise, ecriture, -1) == prises::Attente::prete;
}

void ServeurHttpFactice::accepter()
{
    while (attendre(ecoute_, false)) {
        const Prise connexion = prises::accepter(ecoute_);
        if (connexion == prises::AUCUNE)
            continue;
        const std::lock_guard garde(verrou_);
        // The thread owns the connection from here on. Its entry stays in the list after it has
        // finished, until the destructor joins it.
        connexions_.emplace_back([this, connexion] { servir(connexion); });
    }
}

void ServeurHttpFactice::servir(Prise connexion)
{
    // Only a complete answer gets an orderly end of writing before the close. An exception must
    // not leave this function, as that would end the whole process.
    try {
        if (servir_sur(connexion))
            prises::fermer_ecriture(connexion);
    } catch (...) {
        // A repondeur that throws, or no memory: the client sees a closed
        // connection, which its test will report.
    }
    prises::fermer(connexion);
}

// Sends everything or returns false. A send may take only a part: of 100 bytes with 60 taken, the
// pointer moves on by 60 and the loop waits again for the other 40. `corps` tells body bytes,
// which are counted, from the head, which is not.
bool ServeurHttpFactice::ecrire(Prise connexion, const char* donnees, std::size_t taille, bool corps)
{
    while (taille > 0) {
        if (!attendre(connexion, true))
            return false;
        const std::ptrdiff_t ecrits = prises::envoyer(connexion, donnees, taille);
        if (ecrits == prises::REESSAYER)
            continue;
        if (ecrits < 0)
            return false;
        if (corps)
            octets_envoyes_ += static_cast<std::size_t>(ecrits);
        donnees += ecrits;
        taille -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

bool ServeurHttpFactice::ecrire_des_x(Prise connexion, std::size_t taille)
{
    static const std::string x(BLOC, 'x');
    // 150000 bytes go out as 65536, 65536 and 18928.
    for (std::size_t n = 0; taille > 0; taille -= n) {
        n = std::min(taille, x.size());
        if (!ecrire(connexion, x.data(), n, true))
            return false;
    }
    return true;
}

// The stream keeps its position between calls, so successive pieces follow on from each other. A
// file that runs out before `taille` bytes ends the answer.
bool ServeurHttpFactice::ecrire_du_fichier(Prise connexion, std::istream& fichier, std::size_t taille)
{
    char tampon[BLOC];
    for (std::size_t n = 0; taille > 0; taille -= n) {
        n = std::min(taille, sizeof tampon);
        if (!fichier.read(tampon, static_cast<std::streamsize>(n)) || !ecrire(connexion, tampon, n, true))
            return false;
    }
    return true;
}

// Sleeps for `duree`; false when the server stops meanwhile.
bool ServeurHttpFactice::patienter(std::chrono::milliseconds duree) const
{
    // The end is fixed once, so a wait that returns early only leads to another for what remains.
    const auto fin = std::chrono::steady_clock::now() + duree;
    for (;;) {
        // Rounded up: 0.4 ms left is waited as 1 ms, where rounding down to 0 would end the pause
        // too soon.
        const auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
        if (reste.count() <= 0)
            return true;
        if (prises::attendre(reveil_[0], prises::AUCUNE, false, static_cast<int>(reste.count())) !=
            prises::Attente::delai)
            return false;
    }
}

// One request, one answer; false when the connection ended first.
bool ServeurHttpFactice::servir_sur(Prise connexion)
{
    std::string lu;
    std::size_t fin_de_tete = std::string::npos;
    std::optional<RequeteRecue> requete;
    std::size_t longueur_du_corps = 0;
    char tampon[BLOC];
    for (;;) {
        // The head is parsed once; later rounds only wait for the rest of the body.
        if (!requete) {
            fin_de_tete = lu.find("\r\n\r\n");
            if (fin_de_tete != std::string::npos) {
                requete = analyser_tete(std::string_view(lu).substr(0, fin_de_tete));
                if (!requete)
                    return false;
                for (const auto& [nom, valeur] : requete->entetes)
                    if (egal_sans_casse(nom, "Content-Length"))
                        longueur_du_corps = std::stoul(valeur);
            } else if (lu.size() > TETE_MAX) {
                return false;
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With a head of 50 bytes and a Content-Length of
        // 10, the request is whole at 64 bytes; without that header it is whole at 54.
        if (requete && lu.size() >= fin_de_tete + 4 + longueur_du_corps)
            break;
        if (!attendre(connexion, false))
            return false;
        const std::ptrdiff_t recus = prises::recevoir(connexion, tampon, sizeof tampon);
        if (recus == prises::REESSAYER)
            continue;
        // 0 means the client closed its side; a request left incomplete is not recorded.
        if (recus <= 0)
            return false;
        lu.append(tampon, static_cast<std::size_t>(recus));
    }
    requete->corps = lu.substr(fin_de_tete + 4, longueur_du_corps);

    // Copied under the lock but called outside it, so a slow repondeur holds up no other
    // connection and may itself call recues or nombre. Recording first lets a test see a request
    // that is still waiting for its answer.
    Repondeur repondeur;
    {
        const std::lock_guard garde(verrou_);
        recues_.push_back(*requete);
        repondeur = repondeur_;
    }
    const Reponse reponse = repondeur ? repondeur(*requete) : Reponse{};

    if (!patienter(reponse.attente))
        return false;

    std::ifstream fichier;
    if (!reponse.fichier.empty())
        fichier.open(reponse.fichier, std::ios::binary);
    // Generated bytes win over a file, and a file over `corps`; the sending loop chooses its
    // source in the same order. file_size throws for a missing file, before any byte of the answer
    // has gone.
    const std::size_t taille = reponse.octets_generes > 0 ? reponse.octets_generes
                               : !reponse.fichier.empty()
                                   ? static_cast<std::size_t>(std::filesystem::file_size(reponse.fichier))
                                   : reponse.corps.size();
    std::string tete = "HTTP/1.1 " + std::to_string(reponse.statut) + " " + phrase(reponse.statut) + "\r\n";
    bool longueur_donnee = false;
    bool connexion_donnee = false;
    for (const auto& [nom, valeur] : reponse.entetes) {
        tete += nom + ": " + valeur + "\r\n";
        longueur_donnee = longueur_donnee || egal_sans_casse(nom, "Content-Length");
        connexion_donnee = connexion_donnee || egal_sans_casse(nom, "Connection");
    }
    if (!longueur_donnee && !reponse.sans_longueur)
        tete += "Content-Length: " + std::to_string(taille) + "\r\n";
    if (!connexion_donnee)
        tete += "Connection: close\r\n";
    tete += "\r\n";
    if (!ecrire(connexion, tete.data(), tete.size(), false))
        return false;

    // The head has announced the full size: a body of 1000 bytes cut in half promises 1000 and
    // delivers 500, which the client can tell from a complete answer.
    const std::size_t a_envoyer = reponse.couper_au_milieu ? taille / 2 : taille;
    // Without a piece size the body is one piece. With 4, a body of 10 goes out as 4, 4 and 2,
    // with two pauses; an empty body skips the loop.
    const std::size_t morceau = reponse.morceau > 0 ? reponse.morceau : a_envoyer;
    for (std::size_t envoye = 0; envoye < a_envoyer;) {
        if (envoye > 0 && !patienter(reponse.pause))
            return false;
        const std::size_t n = std::min(morceau, a_envoyer - envoye);
        if (!(reponse.octets_generes > 0 ? ecrire_des_x(connexion, n)
              : fichier.is_open()        ? ecrire_du_fichier(connexion, fichier, n)
                                         : ecrire(connexion, reponse.corps.data() + envoye, n, true)))
            return false;
        envoye += n;
    }
    // A deliberate cut counts as unfinished, so servir closes without ending the writing first.
    return !reponse.couper_au_milieu;
}

} // namespace zeltra::test
