// A stand-in for the language-model server the local AI runtime starts: the
// same command line, a health route that reports loading then ready, and the
// two OpenAI-compatible routes the provider uses, on raw sockets with one
// connection at a time. The environment lets a test play a slow, dying or
// stubborn server (see the knobs read in main).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using Horloge = std::chrono::steady_clock;
using nlohmann::json;

// volatile sig_atomic_t is what a signal handler may write to; the loop in main reads it between
// two waits.
volatile std::sig_atomic_t arret_demande = 0;

void sur_signal(int)
{
    arret_demande = 1;
}

// An unset and an empty variable both count as absent. Parsing is lenient, unlike in entier: "12x"
// gives 12 and plain words give 0.
std::optional<long> nombre_env(const char* nom)
{
    const char* valeur = std::getenv(nom);
    if (valeur == nullptr || *valeur == '\0')
        return std::nullopt;
    return std::strtol(valeur, nullptr, 10);
}

// Accepts the text only if strtol used it up: "2048" gives 2048, while "dix" leaves `fin` on the d
// and gives nothing. The empty text is tested apart, since there `fin` already points at the final
// zero. A number too large is clamped to the limits of long, which the port check in main then
// refuses.
std::optional<long> entier(const std::string& texte)
{
    char* fin = nullptr;
    const long valeur = std::strtol(texte.c_str(), &fin, 10);
    if (texte.empty() || *fin != '\0')
        return std::nullopt;
    return valeur;
}

struct Reponse {
    int statut;
    std::string corps;
};

Reponse erreur(int statut, const std::string& message, const char* type)
{
    return {statut, json{{"error", {{"code", statut}, {"message", message}, {"type", type}}}}.dump()};
}

// Tomorrow at 09:00 local time, with the local offset, as the prompt asks.
std::string demain_neuf_heures()
{
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    // The day may go past the end of the month: mktime turns 32 December into 1 January of the
    // next year.
    local.tm_mday += 1;
    local.tm_hour = 9;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 makes mktime work out whether summer time applies tomorrow; today's flag would be an hour
    // off when the clocks change overnight.
    local.tm_isdst = -1;
    const std::time_t instant = std::mktime(&local);
    // Read back so that the date is normalised and tm_gmtoff is the offset in force on that day,
    // not today's.
    localtime_r(&instant, &local);
    // tm_gmtoff is in seconds east of UTC. The sign is taken apart because / and % would both keep
    // it: -12600 gives -210 minutes, then 210, printed as "-03:30".
    const long minutes = local.tm_gmtoff / 60;
    const long absolu = minutes < 0 ? -minutes : minutes;
    char texte[64];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02dT09:00:00%c%02ld:%02ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, minutes < 0 ? '-' : '+', absolu / 60, absolu % 60);
    return texte;
}

// What a model would keep of the sentence: without the asking words.
std::string corps_du_rappel(std::string phrase)
{
    // The openings are written in lower case, as only the sentence is lowered for the comparison.
    // "Rappelle-moi d'appeler Pierre" differs from the first at its apostrophe, matches the second
    // and gives "appeler Pierre" with its capitals kept.
    for (const std::string_view debut : {"rappelle-moi de ", "rappelle-moi d'", "remind me to "}) {
        // Must come before the comparison, which reads phrase[i] for the whole length of the
        // opening.
        if (phrase.size() < debut.size())
            continue;
        bool egal = true;
        for (std::size_t i = 0; i < debut.size() && egal; ++i)
            egal = std::tolower(static_cast<unsigned char>(phrase[i])) == debut[i];
        if (egal)
            return phrase.substr(debut.size());
    }
    return phrase;
}

Reponse completer(const std::string& corps, const std::string& modele)
{
    // With false as third argument, a body that isn't JSON gives a discarded value instead of an
    // exception. That value is not an object, so the next line yields end() and the answer is a
    // 400.
    const auto requete = json::parse(corps, nullptr, false);
    const auto messages = requete.is_object() ? requete.find("messages") : requete.end();
    if (messages == requete.end() || !messages->is_array() || messages->empty())
        return erreur(400, "'messages' is required", "invalid_request_error");
    // Every message is checked, but only those of the user are kept, and the last one wins.
    // Without one the sentence stays empty and the answer is still a 200.
    std::string phrase;
    for (const auto& message : *messages) {
        if (!message.is_object() || !message.contains("role") || !message["role"].is_string() ||
            !message.contains("content") || !message["content"].is_string())
            return erreur(400, "each message needs a role and a content", "invalid_request_error");
        if (message["role"] == "user")
            phrase = message["content"].get<std::string>();
    }
    // A fixed due date frees a test from the clock. It is passed on as it stands, without being
    // checked.
    const char* echeance = std::getenv("ZM_FAUX_LLAMA_ECHEANCE");
    const json proposition{{"body", corps_du_rappel(phrase)},
                           {"title", ""},
                           {"due_at", echeance != nullptr ? std::string{echeance} : demain_neuf_heures()},
                           {"severity", "normal"}};
    // The proposition goes in as a string, JSON inside JSON, because a chat message's content is
    // text that the provider parses in turn. The extra braces make "choices" an array holding one
    // object. "model" repeats the one requested when it is a string, and otherwise names the
    // loaded file.
    const json reponse{
        {"choices",
         {{{"finish_reason", "stop"},
           {"index", 0},
           {"message", {{"role", "assistant"}, {"content", proposition.dump()}}}}}},
        {"created", std::time(nullptr)},
        {"model", requete.contains("model") && requete["model"].is_string() ? requete["model"] : json(modele)},
        {"object", "chat.completion"},
        {"id", "chatcmpl-faux"},
        {"usage", {{"completion_tokens", 24}, {"prompt_tokens", 180}, {"total_tokens", 204}}}};
    return {200, reponse.dump()};
}

// Reads one request (head, then a body of its Content-Length) within 1 s:
// connections are served one at a time, so a silent client must not hold
// the health probes up for long.
std::optional<std::pair<std::string, std::string>> lire_requete(int connexion)
{
    // One deadline for the whole request: a client sending a byte at a time doesn't get a fresh
    // second with each read.
    const auto fin = Horloge::now() + std::chrono::seconds(1);
    std::string recu;
    // npos until the blank line ending the head has arrived, then the offset of the body's first
    // byte.
    std::size_t tete = std::string::npos;
    std::size_t longueur = 0;
    while (true) {
        if (tete == std::string::npos && (tete = recu.find("\r\n\r\n")) != std::string::npos) {
            // Header names may come in any case, so the search runs on a lowered copy; `recu`
            // itself stays as received, for the path and the body.
            std::string minuscules = recu.substr(0, tete);
            for (auto& c : minuscules)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // 17 is the length of "\r\ncontent-length:", so strtoul starts just after the colon
            // and skips the blank itself. The leading line break keeps a longer header name with
            // the same ending from matching. Without the header the length stays 0.
            if (const auto p = minuscules.find("\r\ncontent-length:"); p != std::string::npos)
                longueur = std::strtoul(minuscules.c_str() + p + 17, nullptr, 10);
            tete += 4;
        }
        // For "GET /health HTTP/1.1" and its blank line, the head ends at 20, `tete` becomes 24,
        // and with no body the 24 bytes received are enough. Bytes beyond the announced length are
        // dropped.
        if (tete != std::string::npos && recu.size() >= tete + longueur)
            return std::pair{recu.substr(0, recu.find("\r\n")), recu.substr(tete, longueur)};
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
        pollfd attente{connexion, POLLIN, 0};
        char bloc[16384];
        // A timeout, a poll error and a request past 4 MiB all end the same way. The size is
        // checked before each read, so `recu` can exceed the limit by one block at most.
        if (reste <= 0 || ::poll(&attente, 1, static_cast<int>(reste)) <= 0 || recu.size() > (1u << 22))
            return std::nullopt;
        const auto n = ::read(connexion, bloc, sizeof bloc);
        // The client closed, or the read failed, before the request was complete.
        if (n <= 0)
            return std::nullopt;
        recu.append(bloc, static_cast<std::size_t>(n));
    }
}

void servir(int connexion, bool pret, const std::string& modele)
{
    const auto requete = lire_requete(connexion);
    // Nothing is answered to an incomplete request; main closes the connection as soon as this
    // returns.
    if (!requete)
        return;
    const auto& ligne = requete->first;
    const auto espace = ligne.find(' ');
    const std::string methode = ligne.substr(0, espace);
    // In "GET /health HTTP/1.1" the spaces are at 3 and 11, so 7 characters from 4 on give
    // "/health". In a line without a space, npos + 1 wraps to 0 and both parts hold the whole
    // line, which matches no route.
    const std::string chemin = ligne.substr(espace + 1, ligne.find(' ', espace + 1) - espace - 1);
    // Stays as it is when no branch below matches, which covers a known path asked with the wrong
    // method.
    Reponse reponse = erreur(404, "File Not Found", "not_found_error");
    // While the model loads, every route says so, as the real server does.
    if (!pret)
        reponse = erreur(503, "Loading model", "unavailable_error");
    else if (methode == "GET" && chemin == "/health")
        reponse = {200, R"({"status":"ok"})"};
    else if (methode == "GET" && chemin == "/v1/models")
        reponse = {
            200,
            json{{"object", "list"},
                 {"data",
                  {{{"id", modele}, {"object", "model"}, {"created", std::time(nullptr)}, {"owned_by", "llamacpp"}}}}}
                .dump()};
    else if (methode == "POST" && chemin == "/v1/chat/completions")
        reponse = completer(requete->second, modele);
    // at() throws on a status it doesn't hold, so a new status used in a reply needs its reason
    // here too.
    static const std::map<int, const char*> raisons{
        {200, "OK"}, {400, "Bad Request"}, {404, "Not Found"}, {503, "Service Unavailable"}};
    std::string envoi =
        "HTTP/1.1 " + std::to_string(reponse.statut) + " " + raisons.at(reponse.statut) +
        "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(reponse.corps.size()) +
        "\r\nConnection: close\r\n\r\n" + reponse.corps;
    // send may take only part of the answer, hence the loop. MSG_NOSIGNAL turns a vanished client
    // into an error; SIGPIPE would end the whole server.
    for (std::size_t fait = 0; fait < envoi.size();) {
        const auto n = ::send(connexion, envoi.data() + fait, envoi.size() - fait, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        fait += static_cast<std::size_t>(n);
    }
}

// One line on stderr and exit status 2, which sets a refused command line apart from a failed bind
// (1) and the exit knob (3).
int refuser(const std::string& raison)
{
    std::cerr << "llama-server: " << raison << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before anything else, so the loading delay and the exit knob both count from the start
    // of the process.
    const auto debut = Horloge::now();
    // Every start is recorded, refused or not: pid, then each argument, tab-separated.
    if (const char* journal = std::getenv("ZM_FAUX_LLAMA_JOURNAL")) {
        // Opened for appending, so that several starts can share one journal. The stream closes
        // with this block, before any option can be refused.
        std::ofstream ligne(journal, std::ios::app);
        ligne << ::getpid();
        for (int i = 0; i < argc; ++i)
            ligne << '\t' << argv[i];
        ligne << '\n';
    }

    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        const std::string nom = argv[i];
        if (nom == "--log-disable")
            options[nom] = "";
        else if (nom == "-m" || nom == "--host" || nom == "--port" || nom == "-t" || nom == "-c") {
            if (i + 1 >= argc)
                return refuser("error: missing value for " + nom);
            // Takes the value along, so it is not read as an option, even if it starts with a
            // dash. A repeated option keeps its last value.
            options[nom] = argv[++i];
        } else
            return refuser("error: invalid argument: " + nom);
    }
    // Checked before the options are read with [], which would quietly insert an empty value for a
    // missing one.
    for (const char* requis : {"-m", "--host", "--port"})
        if (!options.contains(requis))
            return refuser(std::string{"error: missing argument "} + requis);
    const auto port = entier(options["--port"]);
    // These two are only checked to be whole numbers; nothing below uses their values.
    for (const char* nombre : {"-t", "-c"})
        if (options.contains(nombre) && !entier(options[nombre]))
            return refuser(std::string{"error: not a number after "} + nombre);
    if (!port || *port <= 0 || *port > 65535)
        return refuser("error: invalid port " + options["--port"]);
    const std::filesystem::path modele = options["-m"];
    // Only the file's presence counts; its content is not read.
    if (!std::filesystem::is_regular_file(modele))
        return refuser("error: failed to load model '" + modele.string() + "'");

    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<std::uint16_t>(*port));
    if (::inet_pton(AF_INET, options["--host"].c_str(), &adresse.sin_addr) != 1)
        return refuser("error: invalid host " + options["--host"]);
    const int ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets a restarted server take the same port again while old connections are
    // still in TIME_WAIT.
    const int oui = 1;
    ::setsockopt(ecoute, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    if (::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(ecoute, 16) != 0) {
        std::cerr << "llama-server: couldn't bind HTTP server socket, hostname: " << options["--host"]
                  << ", port: " << *port << '\n';
        return 1;
    }

    struct sigaction action {
    };
    // The handler only raises the flag. A signal during poll makes it return with an error, the
    // loop goes round, and its condition ends it.
    action.sa_handler = sur_signal;
    ::sigaction(SIGINT, &action, nullptr);
    const char* ignorer = std::getenv("ZM_FAUX_LLAMA_IGNORER_TERM");
    if (ignorer != nullptr && std::string_view{ignorer} == "1")
        std::signal(SIGTERM, SIG_IGN);
    else
        ::sigaction(SIGTERM, &action, nullptr);

    const auto pret_a = debut + std::chrono::milliseconds(nombre_env("ZM_FAUX_LLAMA_DELAI_MS").value_or(0));
    const auto quitter_ms = nombre_env("ZM_FAUX_LLAMA_QUITTER_MS");
    const std::string nom_modele = modele.filename().string();
    while (arret_demande == 0) {
        // Checked before each wait and whether the model is ready or not, so a server can die
        // while still loading.
        if (quitter_ms && Horloge::now() >= debut + std::chrono::milliseconds(*quitter_ms)) {
            ::close(ecoute);
            return 3;
        }
        // Short waits, so a signal or the exit knob is noticed soon.
        pollfd attente{ecoute, POLLIN, 0};
        if (::poll(&attente, 1, 50) <= 0)
            continue;
        const int connexion = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
        if (connexion < 0)
            continue;
        // Readiness is judged as each connection is taken, so the switch from 503 to real answers
        // needs no timer.
        servir(connexion, Horloge::now() >= pret_a, nom_modele);
        ::close(connexion);
    }
    ::close(ecoute);
    return 0;
}
