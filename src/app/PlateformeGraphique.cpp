/*
 * Builds the argument list handed to the toolkit and keeps the line and warning that explain the
 * platform. The order in the constructor matters: copy the arguments, let decider() add to them,
 * then take pointers and the count.
 */
#include "app/PlateformeGraphique.h"

#include "log/Journal.h"

#include <cstdlib>

namespace zeltra
{

namespace
{

std::optional<std::string> variable_du_processus(const std::string& nom)
{
    const char* valeur = std::getenv(nom.c_str());
    if (valeur == nullptr || *valeur == '\0')
        return std::nullopt;
    return std::string{valeur};
}

} // namespace

PlateformeGraphique::PlateformeGraphique(int argc, const char* const* argv)
    : PlateformeGraphique(argc, argv, variable_du_processus)
{
}

PlateformeGraphique::PlateformeGraphique(int argc, const char* const* argv, const Environnement& environnement)
{
    for (int i = 0; i < argc; ++i)
        arguments_.emplace_back(argv[i]);
    decider(environnement);
    // Pointers taken once the strings no longer move.
    for (auto& argument : arguments_)
        pointeurs_.push_back(argument.data());
    // argv conventionally ends with a null pointer that argc does not count: three arguments give
    // four pointers and an argc_ of 3.
    pointeurs_.push_back(nullptr);
    argc_ = static_cast<int>(arguments_.size());
}

void PlateformeGraphique::choisir(const std::string& nom, const std::string& raison)
{
    nom_ = nom;
    ligne_ = "plateforme graphique : " + nom + " (" + raison + ")";
}

void PlateformeGraphique::journaliser() const
{
    // decider() may choose nothing, and then no line is written.
    if (!ligne_.empty())
        journal().info("{}", ligne_);
    if (avertissement_)
        journal().warn("{}", *avertissement_);
}

} // namespace zeltra
