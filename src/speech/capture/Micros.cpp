/*
 * Lists the microphones the user can choose from. PortAudio is asked first, and its entries carry
 * the device index a recorder needs. Only when it cannot answer are the lines of "arecord -l" read
 * instead, giving names without an index.
 */
#include "speech/capture/Micros.h"

#include "core/texte/TexteUtf8.h"
#include "platform/processus/ProcessusEnfant.h"
#include "speech/capture/BibliothequePortAudio.h"
#include "speech/capture/CaptureSysteme.h"

#include <chrono>

namespace zeltra
{
namespace
{

using namespace std::chrono_literals;

// Absent means that PortAudio could not answer; an empty list is a real answer, no input device,
// and does not lead to arecord.
std::optional<std::vector<EntreeMicro>> par_portaudio()
{
    const BibliothequePortAudio* pa = BibliothequePortAudio::charger();
    if (pa == nullptr)
        return std::nullopt;
    const BibliothequePortAudio::Session session(*pa);
    if (!session.pret())
        return std::nullopt;
    const int nombre = pa->nombre_peripheriques();
    // A negative count is PortAudio's error code.
    if (nombre < 0)
        return std::nullopt;
    std::vector<EntreeMicro> entrees;
    for (int i = 0; i < nombre; ++i) {
        const PaDeviceInfo* infos = pa->peripherique(i);
        // The index i is kept as PortAudio numbers it, so skipped output devices leave gaps:
        // inputs may be 0 and 3.
        if (infos != nullptr && infos->maxInputChannels > 0)
            entrees.push_back({i, infos->name != nullptr ? infos->name : ""});
    }
    return entrees;
}

std::vector<EntreeMicro> par_arecord()
{
    if (!capture_systeme::arecord())
        return {};
    std::vector<EntreeMicro> entrees;
    try {
        OptionsProcessus options;
        options.sortie_capturee = true;
        ProcessusEnfant arecord({"arecord", "-l"}, options);
        // A program still running after five seconds counts as having no microphones.
        if (!arecord.attendre(5s))
            return {};
        const std::string& sortie = arecord.sortie();
        std::size_t debut = 0;
        while (debut < sortie.size()) {
            // The last line may lack a newline: in "ab\ncd" the first pass reads 0 to 2, the
            // second starts at 3 and ends at the size, 5.
            const std::size_t fin = std::min(sortie.find('\n', debut), sortie.size());
            const std::string_view ligne(sortie.data() + debut, fin - debut);
            // Only card lines name a device; headings and indented details are skipped.
            if (ligne.starts_with("card"))
                entrees.push_back({std::nullopt, std::string(utf8::sans_espaces_autour(utf8::assaini(ligne)))});
            debut = fin + 1;
        }
    } catch (const ErreurProcessus&) {
        return {};
    }
    return entrees;
}

} // namespace

std::vector<EntreeMicro> lister_micros()
{
    if (auto entrees = par_portaudio())
        return *entrees;
    return par_arecord();
}

} // namespace zeltra
