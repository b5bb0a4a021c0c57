/*
 * Obtains the HTTP transport through a factory looked up in the services module, so callers
 * receive a callable even when that lookup fails.
 */
#include "platform/ChargementServices.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/Transport.h"
#include "platform/services/PointsEntree.h"

namespace zeltra
{

Transport transport_par_defaut()
{
    // The HTTP client lives in the services module, loaded on first use.
    std::string erreur;
    if (const auto fabrique =
            reinterpret_cast<services::FabriqueTransport>(point_entree_services(services::TRANSPORT, erreur))) {
        Transport transport;
        fabrique(&transport);
        // Calling an empty std::function would throw std::bad_function_call, so one left unfilled
        // gives way to the lambda below, which throws EchecHttp.
        if (transport)
            return transport;
    }
    return [erreur](const RequeteHttp&, std::chrono::duration<double>) -> std::string {
        throw EchecHttp(EchecHttp::Genre::entree_sortie, "client HTTP indisponible : " + erreur,
                        MessageTraduisible{"http.err.client_absent", {{"raison", erreur}}});
    };
}

} // namespace zeltra
