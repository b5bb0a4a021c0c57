#include "core/store/VeilleStockage.h"

#include "core/store/OuvertureBase.h"

#include <SQLiteCpp/Statement.h>

#include <sys/stat.h>

namespace zeltra
{

struct VeilleStockage::Connexion {
    SQLite::Database base;
    // The file it opened: a store replaced under the same name is another file.
    dev_t appareil;
    ino_t noeud;
};

namespace
{

std::optional<std::pair<dev_t, ino_t>> identite(const std::filesystem::path& chemin)
{
    struct stat infos {
    };
    if (::stat(chemin.c_str(), &infos) != 0)
        return std::nullopt;
    return std::pair{infos.st_dev, infos.st_ino};
}

} // namespace

VeilleStockage::VeilleStockage(const Storage& storage) : chemin_(storage.chemin())
{
    // An in-memory store has no file to watch: every call answers "changed".
    if (chemin_ != ":memory:")
        ouvrir();
}

VeilleStockage::~VeilleStockage() = default;

void VeilleStockage::ouvrir()
{
    connexion_.reset();
    version_.reset();
    const auto avant = identite(chemin_);
    if (!avant)
        return;
    try {
        connexion_ = std::make_unique<Connexion>(Connexion{ouvrir_base(chemin_, false), avant->first, avant->second});
    } catch (const SQLite::Exception&) {
        // Tried again at the next call; the readers report the failure themselves.
    }
}

bool VeilleStockage::a_change()
{
    if (chemin_ == ":memory:")
        return true;
    const auto actuelle = identite(chemin_);
    if (!connexion_ || !actuelle || actuelle->first != connexion_->appareil || actuelle->second != connexion_->noeud)
        ouvrir();
    if (!connexion_)
        return true;
    std::optional<std::int64_t> version;
    try {
        version = connexion_->base.execAndGet("PRAGMA data_version").getInt64();
    } catch (const SQLite::Exception&) {
        connexion_.reset();
        return true;
    }
    const bool change = version != version_ || ++sans_changement_ >= RELECTURE_FORCEE;
    version_ = version;
    if (change)
        sans_changement_ = 0;
    return change;
}

} // namespace zeltra
