/*
 * Builds the French instructions that go to a model ahead of the user's sentence. The template
 * holds four named markers; `consigne` works out the local weekday, date, zone and offset for the
 * given instant, then substitutes them one after another. The JSON shape asked for here is the one
 * `extraire_proposition` reads back, so the two have to change together.
 */
#include "ai/Consigne.h"

#include "core/record/HeureSysteme.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

namespace zeltra
{

namespace
{

// The severity words and the four member names are matched literally when the answer is read.
// `{offset}` occurs twice, so its replacement has to cover repeated markers.
constexpr std::string_view MODELE =
    "Tu extrais un rappel d'une phrase (français, anglais ou espagnol).\n"
    "\n"
    "Nous sommes {jour} {maintenant} (fuseau de l'utilisateur : {tz}, décalage {offset}).\n"
    "\n"
    "Réponds UNIQUEMENT par un objet JSON, sans aucun texte autour :\n"
    "{\"body\": \"...\", \"title\": \"\", \"due_at\": \"...\", \"severity\": \"...\"}\n"
    "\n"
    "- body : ce qu'il faut faire, SANS l'expression de temps.\n"
    "  « Rappelle-moi d'appeler Pierre lundi à 14h » -> body \"Appeler Pierre\".\n"
    "- due_at : date et heure en ISO 8601 AVEC le décalage du fuseau de l'utilisateur,\n"
    "  par exemple \"2026-09-08T14:00:00{offset}\". Les heures citées sont des heures\n"
    "  LOCALES, jamais UTC. Mets exactement null s'il n'y a aucune date ni heure.\n"
    "- severity : \"urgent\" seulement si la phrase le dit, \"important\" si elle insiste,\n"
    "  sinon \"normal\".";

constexpr std::array<const char*, 7> JOURS = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};

// The search resumes after the inserted value, so a value that contained its own marker would not
// be expanded again without end.
void remplacer_tout(std::string& texte, std::string_view marque, const std::string& valeur)
{
    for (auto position = texte.find(marque); position != std::string::npos;
         position = texte.find(marque, position + valeur.size()))
        texte.replace(position, marque.size(), valeur);
}

} // namespace

std::string consigne(Instant maintenant)
{
    // Floor rounds towards the past, so an instant before 1970 with a fraction of a second still
    // falls in the right second.
    const auto secondes =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(maintenant).time_since_epoch().count());
    std::tm local{};
    std::string jour = JOURS[0];
    std::string date = "01/01/1970 00:00";
    std::string zone = "local";
    std::string decalage = "+00:00";
    if (heure_systeme::locale(secondes, local)) {
        // `tm_wday` counts from Sunday = 0 while `JOURS` starts on Monday: Sunday gives (0 + 6) %
        // 7 = 6, "dimanche", and Monday gives 7 % 7 = 0, "lundi".
        jour = JOURS[static_cast<std::size_t>((local.tm_wday + 6) % 7)];
        std::array<char, 64> tampon{};
        std::snprintf(tampon.data(), tampon.size(), "%02d/%02d/%04d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900, local.tm_hour, local.tm_min);
        date = tampon.data();
        // An empty zone name keeps the "local" default, so the sentence about the time zone still
        // reads.
        if (auto nom = heure_systeme::zone(secondes); !nom.empty())
            zone = std::move(nom);
        const long minutes = static_cast<long>(heure_systeme::decalage(secondes).count() / 60);
        // The sign is written apart from the digits, because -30 minutes gives 0 hours and would
        // lose its minus. For -210 minutes, 210 / 60 and 210 % 60 give "-03:30".
        const long absolu = minutes < 0 ? -minutes : minutes;
        std::snprintf(tampon.data(), tampon.size(), "%c%02ld:%02ld", minutes < 0 ? '-' : '+', absolu / 60, absolu % 60);
        decalage = tampon.data();
    }
    // One placeholder after the other, as plain text: the braces of the
    // JSON example stay.
    std::string texte{MODELE};
    remplacer_tout(texte, "{jour}", jour);
    remplacer_tout(texte, "{maintenant}", date);
    remplacer_tout(texte, "{tz}", zone);
    remplacer_tout(texte, "{offset}", decalage);
    return texte;
}

} // namespace zeltra
