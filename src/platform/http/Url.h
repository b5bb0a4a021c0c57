#pragma once

#include <string>

namespace zeltra
{

// A configured root without its trailing slashes, so that appending a path
// never doubles one.
inline std::string sans_barres_finales(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace zeltra
