#pragma once

#include "ai/locale/ConstantesIALocale.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zeltra
{

class Config;
class ProcessusEnfant;

// Where the engine and the model come from, and what they must hash to.
struct SourcesIALocale {
    // Scheme and host; the release and model paths are appended.
    std::string origine_moteur{ia_locale::ORIGINE_MOTEUR};
    std::string origine_modele{ia_locale::ORIGINE_MODELE};
    // The current platform's engine archive.
    std::string empreinte_moteur;
    std::string empreinte_modele{ia_locale::MODELE_SHA256};

    // The public origins and the published digests.
    SourcesIALocale();
    // The origins named by the configuration's "ia_locale" section
    // ("origine_moteur", "origine_modele"), else the public ones.
    static SourcesIALocale depuis(const Config& config);
};

// The local language-model server: installed into the data directory on
// request, started as a child listening on the loopback only, and spoken to
// through the OpenAI-compatible provider. Several objects may exist for one
// folder; only the one that started the server ever stops it.
class IALocale
{
public:
    static constexpr const char* MODELE_NOM = "Qwen2.5 1.5B Instruct (Q4_K_M)";
    static constexpr std::string_view MODELE_ID = ia_locale::MODELE_FICHIER;
    static constexpr const char* MODELE_LICENCE = "Apache-2.0";
    static constexpr const char* MOTEUR_LICENCE = "llama.cpp (MIT)";
    // Written the French way; screens show the messages ialoc.taille_*,
    // which write each size the reader's way.
    static constexpr const char* TAILLE_TOTALE = "1,1 Go";
    static constexpr const char* RAM_RECOMMANDEE = "4 Go";
    static constexpr const char* DISQUE = "1,2 Go";
    static constexpr const char* SOURCE = "huggingface.co/Qwen · github.com/ggml-org/llama.cpp";
    static constexpr const char* URL = "http://127.0.0.1:18989/v1";

    // Step name, bytes read so far, total announced (0 when none).
    using Progression = std::function<void(const std::string& etape, std::uint64_t lus, std::uint64_t total)>;
    // True stops the download before its next block.
    using Annulation = std::function<bool()>;

    // `port` is the fixed one but for tests running side by side.
    explicit IALocale(const std::filesystem::path& data_dir, SourcesIALocale sources = {}, int port = ia_locale::PORT);
    // A server this object started and nobody stopped ends with it.
    ~IALocale();
    IALocale(const IALocale&) = delete;
    IALocale& operator=(const IALocale&) = delete;

    // "win32" or "linux".
    static std::string plateforme();

    const std::filesystem::path& dossier() const { return dossier_; }
    const std::filesystem::path& moteur_dir() const { return moteur_dir_; }
    const std::filesystem::path& modele() const { return modele_; }
    int port() const { return port_; }
    // The server's OpenAI-compatible root: URL for the fixed port.
    std::string url() const;

    // The first server program found under moteur_dir, nested or not.
    std::optional<std::filesystem::path> executable() const;
    bool installee() const;
    // Downloads and verifies what is missing (the engine, then the model).
    // Blocks: run it on a worker, where the callbacks are called too.
    // Throws InstallationAnnulee ("annulé"), EchecIALocale, EchecHttp with
    // the client's text, or the file system's failure.
    void installer(const Progression& progression = {}, const Annulation& annuler = {});
    // Stops the server this object started, then deletes the whole folder.
    void supprimer();

    // The health check answers "ok" (1 s at most).
    bool en_marche() const;
    // Something accepts connections on the port (0.5 s at most).
    bool port_occupe() const;
    // Starts the server unless one answers already, and waits until it is
    // ready, it exited, or `attendre_s` passed. Blocks: never on the GUI
    // thread. A child still loading at the deadline keeps running.
    bool demarrer(double attendre_s = 20.0);
    // Ends the server this object started (terminate, 5 s, kill); never one
    // found running. May block for those 5 s.
    void arreter();

    // The thread count given to the server for `processeurs` logical
    // processors (0: unknown).
    static int fils_pour(unsigned processeurs);

private:
    std::filesystem::path telecharger(const std::string& adresse, const std::string& empreinte,
                                      const std::string& etape, const Progression& progression,
                                      const Annulation& annuler) const;
    void installer_moteur(const Progression& progression, const Annulation& annuler);
    // Probes until the server answers, or `fin`; with a child of ours, also
    // ends as soon as it exited or was stopped.
    bool attendre_pret(std::chrono::system_clock::time_point fin, bool avec_enfant, std::uint64_t generation);

    std::filesystem::path dossier_;
    std::filesystem::path moteur_dir_;
    std::filesystem::path modele_;
    SourcesIALocale sources_;
    int port_;

    // The child is started on a worker and stopped from the GUI thread.
    mutable std::mutex verrou_;
    std::unique_ptr<ProcessusEnfant> proc_;
    // Bumped by every stop, so a start racing it drops the child it made.
    std::uint64_t generation_ = 0;
};

} // namespace zeltra
