// The digest and the archives come from the services module, loaded on first
// use, so that the note never loads libcrypto nor libarchive to start.
#include "platform/ChargementServices.h"
#include "platform/archives/Archive.h"
#include "platform/archives/EmpreinteSha256.h"
#include "platform/services/PointsEntree.h"

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{
namespace
{

const services::Archives& archives()
{
    // The initialiser runs once, on the first call from any thread, and its result is kept: after
    // a failed load, later calls throw the same reason without trying again.
    static const services::Archives chargees = [] {
        services::Archives a;
        std::string erreur;
        if (const auto fabrique =
                reinterpret_cast<services::FabriqueArchives>(point_entree_services(services::ARCHIVES, erreur)))
            fabrique(&a);
        // A null entry point leaves the three functions empty, so this one test covers a failed
        // load as well as a partly filled table. If one function is missing, all three are
        // replaced.
        if (!a.sha256 || !a.lister || !a.extraire) {
            // Copies the text because these lambdas outlive the initialiser. The generic
            // parameters let the same lambda be called with no argument or stand in for extraire
            // with its four.
            const auto indisponible = [erreur](auto&&...) -> void {
                throw ErreurZeltra("archives indisponibles : " + erreur);
            };
            a.sha256 = [indisponible]() -> std::unique_ptr<EmpreinteSha256> {
                indisponible();
                return nullptr;
            };
            a.lister = [indisponible](const std::filesystem::path&, FormatArchive) -> std::vector<EntreeArchive> {
                indisponible();
                return {};
            };
            a.extraire = indisponible;
        }
        return a;
    }();
    return chargees;
}

} // namespace

std::unique_ptr<EmpreinteSha256> EmpreinteSha256::creer()
{
    // Without the module this throws ErreurZeltra instead of answering null, so telecharger_dans
    // fails before it truncates its destination.
    return archives().sha256();
}

std::vector<EntreeArchive> lister_archive(const std::filesystem::path& archive, FormatArchive format)
{
    return archives().lister(archive, format);
}

void extraire_archive(const std::filesystem::path& archive, FormatArchive format, const std::filesystem::path& dossier,
                      OptionsExtraction options)
{
    archives().extraire(archive, format, dossier, options);
}

} // namespace zeltra
