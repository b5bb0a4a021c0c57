/*
 * Asks the services module for a factory that fills in a downloader, and falls back to a callable
 * that throws EchecHttp when no usable one comes back.
 */
#include "platform/ChargementServices.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/Telechargement.h"
#include "platform/services/PointsEntree.h"

namespace zeltra
{

Telechargeur telechargeur_par_defaut()
{
    // libcurl lives in the services module, loaded on first use.
    std::string erreur;
    if (const auto fabrique =
            reinterpret_cast<services::FabriqueTelechargeur>(point_entree_services(services::TELECHARGEUR, erreur))) {
        Telechargeur telechargeur;
        fabrique(&telechargeur);
        if (telechargeur)
            return telechargeur;
    }
    // Failure to load surfaces at each download, not here; the message is captured by copy because
    // the local is gone by then.
    return [erreur](const DemandeTelechargement&, const RecepteurBlocs&, const QuestionAnnulation&) -> std::uint64_t {
        throw EchecHttp(EchecHttp::Genre::entree_sortie, "client HTTP indisponible : " + erreur,
                        MessageTraduisible{"http.err.client_absent", {{"raison", erreur}}});
    };
}

} // namespace zeltra
