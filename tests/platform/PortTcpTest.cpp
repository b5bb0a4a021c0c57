// Whether a TCP port is taken, against real sockets on the loopback.
#include "platform/reseau/PortTcp.h"

#include "support/Processus.h"
#include "support/ServeurHttpFacticeSysteme.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace std::chrono_literals;
using zeltra::port_accepte;
namespace prises = zeltra::test::prises;

// A socket bound to an ephemeral loopback port, listening with a queue of
// `file` connections it never accepts; without a queue it does not listen, and
// every connection to its port is refused.
class PortLocal
{
public:
    explicit PortLocal(std::optional<int> file) : prise_(prises::liee_en_local(port_))
    {
        if (file) {
            try {
                prises::ecouter(prise_, *file);
            } catch (...) {
                prises::fermer(prise_);
                throw;
            }
        }
    }
    ~PortLocal() { prises::fermer(prise_); }
    PortLocal(const PortLocal&) = delete;
    PortLocal& operator=(const PortLocal&) = delete;
    int port() const { return port_; }

private:
    int port_ = 0;
    prises::Prise prise_;
};

TEST(PortTcp, VraiQuandQuelquUnEcouteMemeSansAccepterFauxSinon)
{
    const PortLocal ecoute(16);
    const PortLocal muet(std::nullopt);
    // The first connection may load the system's socket helpers, which stay.
    EXPECT_TRUE(port_accepte("127.0.0.1", ecoute.port(), 2s));
    const auto avant = zeltra::test::poignees_ouvertes();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(port_accepte("127.0.0.1", ecoute.port(), 2s));
        EXPECT_FALSE(port_accepte("127.0.0.1", muet.port(), 2s));
    }
    if (avant) {
        EXPECT_EQ(zeltra::test::poignees_ouvertes(), avant) << "every socket is closed";
    }
}

TEST(PortTcp, FauxPourCeQuiNePeutEtreUneAdresseOuUnPort)
{
    const PortLocal ecoute(16);
    for (const char* hote : {"", "localhost", "127.0.0.1.5", "::1", "pas une adresse"})
        EXPECT_FALSE(port_accepte(hote, ecoute.port(), 1s)) << hote;
    for (const int port : {0, -1, 65536, ecoute.port() + 65536})
        EXPECT_FALSE(port_accepte("127.0.0.1", port, 1s)) << port;
}

TEST(PortTcp, UnPortQuiNeRepondPlusDonneFauxAuDelai)
{
    // Once the queue of a listener that never accepts is full, Linux drops
    // the next attempts unanswered, and only the delay ends the wait;
    // Windows refuses them.
    const PortLocal plein(0);
    bool sans_reponse = false;
    for (int i = 0; i < 8 && !sans_reponse; ++i)
        sans_reponse = !port_accepte("127.0.0.1", plein.port(), 200ms);
    EXPECT_TRUE(sans_reponse);
    EXPECT_FALSE(port_accepte("127.0.0.1", plein.port(), 0ms));
}

} // namespace
