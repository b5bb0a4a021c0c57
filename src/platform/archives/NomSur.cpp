#include "platform/archives/Archive.h"

namespace zeltra
{

std::string nom_sur(std::string_view nom)
{
    // "C:" is only a drive on Windows, but an archive made there carries it
    // wherever it is opened.
    if (nom.size() >= 2 && nom[1] == ':' && ((nom[0] >= 'A' && nom[0] <= 'Z') || (nom[0] >= 'a' && nom[0] <= 'z')))
        nom.remove_prefix(2);
    std::string sur;
    while (!nom.empty()) {
        const auto fin = nom.find_first_of("/\\");
        const std::string_view partie = nom.substr(0, fin);
        nom.remove_prefix(fin == std::string_view::npos ? nom.size() : fin + 1);
        if (partie.empty() || partie == "." || partie == "..")
            continue;
        if (!sur.empty())
            sur += '/';
        sur += partie;
    }
    return sur;
}

} // namespace zeltra
