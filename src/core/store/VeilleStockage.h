#pragma once

#include "core/store/Storage.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace zeltra
{

// One connection to the store kept open for the life of a long-running
// program. While it is open the operations' own connections find the
// write-ahead index ready instead of rebuilding it and checkpointing on
// close, and a_change() tells from SQLite's data version whether anything
// was committed since the previous call, without reading a row.
class VeilleStockage
{
public:
    // After this many calls without a change, one is answered "changed"
    // anyway, so that no unforeseen path can leave a reader stale for long.
    static constexpr int RELECTURE_FORCEE = 60;

    explicit VeilleStockage(const Storage& storage);
    ~VeilleStockage();
    VeilleStockage(const VeilleStockage&) = delete;
    VeilleStockage& operator=(const VeilleStockage&) = delete;

    // True on the first call, after any commit by another connection, when
    // the file was replaced, when the store cannot be read, and every
    // RELECTURE_FORCEE calls.
    bool a_change();

private:
    struct Connexion;

    void ouvrir();

    std::filesystem::path chemin_;
    std::unique_ptr<Connexion> connexion_;
    std::optional<std::int64_t> version_;
    int sans_changement_ = 0;
};

} // namespace zeltra
