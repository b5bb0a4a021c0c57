#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zeltra::test
{

// A real HTTP/1.1 server on 127.0.0.1 (ephemeral port) for the tests of HTTP
// clients, written on raw sockets so that it sees each request exactly as
// sent: method, target, headers in their order and spelling, body (read by
// its Content-Length; chunked bodies are not supported). Every connection
// gets its own thread, so several requests can wait at once, and is closed
// after one answer. The destructor wakes every waiting thread and joins it:
// a test may end while a request is still pending.
// A client that honours the proxy variables must be told to leave
// 127.0.0.1 alone (no_proxy) before its threads start.
class ServeurHttpFactice
{
public:
    using Entetes = std::vector<std::pair<std::string, std::string>>;

    struct RequeteRecue {
        std::string methode;
        std::string chemin; // the request target, query included
        Entetes entetes;    // values without their surrounding blanks
        std::string corps;
    };

    struct Reponse {
        int statut = 200;
        // Sent as given; Content-Length and "Connection: close" are added
        // unless given.
        Entetes entetes;
        std::string corps;
        // Waited before anything of the answer is sent.
        std::chrono::milliseconds attente{0};
        // Sends the head and half the body, then closes the connection.
        bool couper_au_milieu = false;
        // When above 0, the body is that many 'x', made while sending and
        // never held whole; `corps` is then ignored.
        std::size_t octets_generes = 0;
        // When above 0, the body goes out in pieces of this many bytes with
        // `pause` before each piece after the first.
        std::size_t morceau = 0;
        std::chrono::milliseconds pause{0};
        // No Content-Length is added: the end of the connection ends the
        // body.
        bool sans_longueur = false;
        // When not empty, the body is this file, read while sending and
        // never held whole; `corps` is then ignored.
        std::filesystem::path fichier{};
    };

    using Repondeur = std::function<Reponse(const RequeteRecue&)>;

    ServeurHttpFactice();
    ~ServeurHttpFactice();
    ServeurHttpFactice(const ServeurHttpFactice&) = delete;
    ServeurHttpFactice& operator=(const ServeurHttpFactice&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string adresse() const;

    // Sets how the next requests are answered (by default: 200, empty
    // body). Called on each connection's thread, possibly several at once.
    void repondre(Repondeur repondeur);

    // The requests received so far, in the order they were fully read
    // (before they are answered).
    std::vector<RequeteRecue> recues() const;
    std::size_t nombre() const;

    // Body bytes the clients took in so far, across every answer: how much
    // of a long body a client really read before it hung up.
    std::size_t octets_de_corps_envoyes() const { return octets_envoyes_; }

    // An address on which nothing listens: its port stays bound without
    // listening for the whole process, so no other test can take it and
    // every connection to it is refused.
    static std::string adresse_sans_ecoute();

    // A bare TCP connection to `adresse` ("http://127.0.0.1:<port>"), for
    // what no HTTP client sends: a head cut short, then silence. Closed on
    // destruction.
    class ConnexionBrute
    {
    public:
        explicit ConnexionBrute(const std::string& adresse);
        ~ConnexionBrute();
        ConnexionBrute(const ConnexionBrute&) = delete;
        ConnexionBrute& operator=(const ConnexionBrute&) = delete;
        // Throws std::system_error when the bytes cannot go.
        void envoyer(std::string_view octets);

    private:
        std::intptr_t prise_;
    };

private:
    // A socket, a descriptor or a Windows SOCKET (see ServeurHttpFacticeSysteme.h).
    using Prise = std::intptr_t;

    void accepter();
    void servir(Prise connexion);
    bool servir_sur(Prise connexion);
    bool attendre(Prise prise, bool ecriture) const;
    bool patienter(std::chrono::milliseconds duree) const;
    bool ecrire(Prise connexion, const char* donnees, std::size_t taille, bool corps);
    bool ecrire_des_x(Prise connexion, std::size_t taille);
    bool ecrire_du_fichier(Prise connexion, std::istream& fichier, std::size_t taille);

    Prise ecoute_ = -1;
    Prise reveil_[2] = {-1, -1}; // rung once by the destructor to wake every wait
    int port_ = 0;
    mutable std::mutex verrou_;
    Repondeur repondeur_;
    std::vector<RequeteRecue> recues_;
    std::vector<std::thread> connexions_;
    std::atomic<std::size_t> octets_envoyes_{0};
    std::thread accepteur_;
};

} // namespace zeltra::test
