#pragma once

#include "ai/locale/ConstantesIALocale.h"

#include <atomic>
#include <filesystem>
#include <memory>

namespace zeltra
{

class Config;
class IALocale;

// The application's one local runtime object, kept for the whole run once the
// local AI is found configured and installed: the server it starts is the one
// it stops at quit, and a server found running is never touched.
class ServeurIALocale
{
public:
    // `port` is the fixed one but for tests running side by side.
    explicit ServeurIALocale(std::filesystem::path data_dir, int port = ia_locale::PORT);
    ~ServeurIALocale();
    ServeurIALocale(const ServeurIALocale&) = delete;
    ServeurIALocale& operator=(const ServeurIALocale&) = delete;

    // When the configuration selects the local runtime at its own address and
    // it is installed, starts the server on the "ia-locale" worker (unless a
    // start is already under way). Returns at once; on the GUI thread.
    void demarrer_si_configure(const Config& config);
    // Stops the server this object started; may block 5 s. At quit.
    void arreter();

    // The local runtime as the provider: the `ai` section becomes exactly
    // provider "local", its model and its address. Saves the file.
    static void choisir(Config& config);

private:
    std::filesystem::path data_dir_;
    int port_;
    std::shared_ptr<IALocale> ia_locale_;
    // Shared with the worker, which clears it as its last act.
    std::shared_ptr<std::atomic<bool>> demarrage_en_cours_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace zeltra
