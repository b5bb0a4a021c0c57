// Gives every test process its own HOME and XDG directories, so that no test
// reads or writes the files of the person running it.
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace zeltra::test
{
namespace
{

class EnvironnementIsole : public ::testing::Environment
{
public:
    void SetUp() override
    {
        racine_ = std::make_unique<RepertoireTemporaire>();
        const auto home = racine_->chemin() / "home";
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    }
    void TearDown() override { racine_.reset(); }

private:
    std::unique_ptr<RepertoireTemporaire> racine_;
};

[[maybe_unused]] const auto* const inscrit = ::testing::AddGlobalTestEnvironment(new EnvironnementIsole);

} // namespace
} // namespace zeltra::test
