#include "core/store/VeilleStockage.h"

#include "core/fichiers/IdentiteFichier.h"
#include "core/store/OuvertureBase.h"

#include <SQLiteCpp/Statement.h>

namespace zeltra
{

struct VeilleStockage::Connexion {
    SQLite::Database base;
    // The file it opened: a store replaced under the same name is another file.
    IdentiteFichier identite;
};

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
    const auto avant = identite_fichier(chemin_);
    if (!avant)
        return;
    try {
        connexion_ = std::make_unique<Connexion>(Connexion{ouvrir_base(chemin_, false), *avant});
    } catch (const SQLite::Exception&) {
        // Tried again at the next call; the readers report the failure themselves.
    }
}

bool VeilleStockage::a_change()
{
    if (chemin_ == ":memory:")
        return true;
    const auto actuelle = identite_fichier(chemin_);
    if (!connexion_ || !actuelle || *actuelle != connexion_->identite)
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
