// The system's stop requests (signals on Linux, the console's control
// events on Windows) reach the main loop as the signal they stand for,
// once each, on the GUI thread.
#include "app/ArretSurSignal.h"
#include "app/support/DemandeArret.h"
#include "ui/support/ApplicationQt.h"

#include <gtest/gtest.h>

#include <QThread>

#include <vector>

TEST(ArretSurSignal, EachStopRequestReachesTheLoopAsItsSignal)
{
    zeltra::test::application_qt();
    for (const auto& demande : zeltra::test::demandes_arret()) {
        SCOPED_TRACE(demande.nom);
        std::vector<int> recus;
        bool sur_le_fil_gui = false;
        const zeltra::ArretSurSignal arret{[&](int numero) {
            recus.push_back(numero);
            sur_le_fil_gui = QThread::currentThread() == qApp->thread();
        }};
        if (!demande.envoyer())
            GTEST_SKIP() << demande.nom << " cannot be sent here";
        ASSERT_TRUE(zeltra::test::attendre_que([&] { return !recus.empty(); }));
        // Nothing more comes for the same request.
        zeltra::test::attendre(300);
        EXPECT_EQ(recus, std::vector<int>{demande.signal});
        EXPECT_TRUE(sur_le_fil_gui);
    }
}
