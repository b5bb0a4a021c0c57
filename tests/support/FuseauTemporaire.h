#pragma once

#include <optional>
#include <string>

namespace zeltra::test
{

// TZ set for as long as the object lives (changed again as a test needs),
// then the process's zone as it was, so that later tests see theirs.
class FuseauTemporaire
{
public:
    explicit FuseauTemporaire(const std::string& tz);
    ~FuseauTemporaire();
    FuseauTemporaire(const FuseauTemporaire&) = delete;
    FuseauTemporaire& operator=(const FuseauTemporaire&) = delete;

private:
    std::optional<std::string> ancien_;
};

} // namespace zeltra::test
