/*
 * Copies the store to a file named after the local time, and reports a file system failure with
 * the path and the reason.
 */
#include "cli/commandes/CommandeSauvegarde.h"

#include "core/errors/ErreurZeltra.h"
#include "core/record/HeureLocale.h"
#include "core/store/Storage.h"
#include "platform/Plateforme.h"

#include <array>
#include <cstdio>

namespace zeltra
{

int CommandeSauvegarde::executer(Contexte& c) const
{
    const auto l = en_heure_locale(c.horloge());
    std::array<char, 40> nom{};
    // Fixed widths make names sort by time: pinola-20250131-090502.sqlite3 takes 30 of the 40
    // characters. Two copies within one second get the same name.
    std::snprintf(nom.data(), nom.size(), "pinola-%04d%02d%02d-%02d%02d%02d.sqlite3", l.annee, l.mois, l.jour, l.heure,
                  l.minute, l.seconde);
    const auto copie = c.plateforme.data_dir() / "backups" / nom.data();
    try {
        c.store->sauvegarder(copie);
    } catch (const std::filesystem::filesystem_error& e) {
        throw ErreurZeltra(t("cli.err.sauvegarde", {{"chemin", copie.string()}, {"raison", e.code().message()}}));
    }
    c.sortie << t("cli.sauvegarde", {{"chemin", copie.string()}}) << '\n';
    return 0;
}

} // namespace zeltra
