// Gives every test process its own HOME and XDG directories, so that no test
// reads or writes the files of the person running it.
#include "support/Environnement.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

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
        isoler_dossiers(home);
    }
    void TearDown() override { racine_.reset(); }

private:
    std::unique_ptr<RepertoireTemporaire> racine_;
};

[[maybe_unused]] const auto* const inscrit = ::testing::AddGlobalTestEnvironment(new EnvironnementIsole);

} // namespace
} // namespace zeltra::test
