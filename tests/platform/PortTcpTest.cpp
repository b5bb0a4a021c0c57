// Whether a TCP port is taken, against real sockets on the loopback.
#include "platform/reseau/PortTcp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace
{

using namespace std::chrono_literals;
using zeltra::port_accepte;

// A socket bound to an ephemeral loopback port, listening with a queue of
// `file` connections it never accepts; without a queue it does not listen, and
// every connection to its port is refused.
class PortLocal
{
public:
    explicit PortLocal(std::optional<int> file) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof adresse;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0 ||
            (file && ::listen(fd_, *file) != 0))
            throw std::runtime_error("socket de test");
        port_ = ntohs(adresse.sin_port);
    }
    ~PortLocal() { ::close(fd_); }
    PortLocal(const PortLocal&) = delete;
    PortLocal& operator=(const PortLocal&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

std::size_t descripteurs_ouverts()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(PortTcp, VraiQuandQuelquUnEcouteMemeSansAccepterFauxSinon)
{
    const PortLocal ecoute(16);
    const PortLocal muet(std::nullopt);
    const auto avant = descripteurs_ouverts();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(port_accepte("127.0.0.1", ecoute.port(), 2s));
        EXPECT_FALSE(port_accepte("127.0.0.1", muet.port(), 2s));
    }
    EXPECT_EQ(descripteurs_ouverts(), avant) << "every socket is closed";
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
    // Once the queue of a listener that never accepts is full, the system
    // drops the next attempts unanswered: only the delay ends the wait.
    const PortLocal plein(0);
    bool sans_reponse = false;
    for (int i = 0; i < 8 && !sans_reponse; ++i)
        sans_reponse = !port_accepte("127.0.0.1", plein.port(), 200ms);
    EXPECT_TRUE(sans_reponse);
    EXPECT_FALSE(port_accepte("127.0.0.1", plein.port(), 0ms));
}

} // namespace
