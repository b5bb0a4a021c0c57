#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// An input device: its PortAudio index and name, or, without PortAudio, a
// "card …" line of `arecord -l` and no index.
struct EntreeMicro {
    std::optional<int> index;
    std::string nom;

    bool operator==(const EntreeMicro&) const = default;
};

// The input devices for the settings window. Once PortAudio can be used its
// list is the answer, even empty; otherwise `arecord -l`; otherwise nothing.
std::vector<EntreeMicro> lister_micros();

} // namespace zeltra
