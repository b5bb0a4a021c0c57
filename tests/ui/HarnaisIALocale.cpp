// Opens the local AI install dialog over a small window of its own and
// writes each outcome it reports, one line ("true" or "false"), to a file:
// what the desktop test drives with real X events.
//
// harnais <data_dir> <origin> <engine digest> <model digest> <outcomes file> <log folder>
#include "ai/locale/IALocale.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "ui/PlanControles.h"
#include "ui/dialogues/InstallationIALocale.h"

#include <QApplication>
#include <QWidget>

#include <fstream>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: " << argv[0] << " data_dir origin engine_digest model_digest outcomes log_dir\n";
        return 2;
    }
    zeltra::preparer_journal(argv[6]);
    zeltra::definir_langue("en");
    QApplication application(argc, argv);
    std::unique_ptr<zeltra::PlanControles> plan;
    if (const QString chemin = qEnvironmentVariable(zeltra::PlanControles::VARIABLE); !chemin.isEmpty())
        plan = std::make_unique<zeltra::PlanControles>(chemin.toStdString());

    QWidget racine;
    racine.setObjectName("racine");
    racine.setWindowTitle("racine");
    racine.setGeometry(20, 20, 240, 120);
    racine.show();

    zeltra::SourcesIALocale sources;
    sources.origine_moteur = sources.origine_modele = argv[2];
    sources.empreinte_moteur = argv[3];
    sources.empreinte_modele = argv[4];
    const std::string issues = argv[5];
    zeltra::proposer_ia_locale(
        &racine, argv[1],
        [issues](bool installee) { std::ofstream(issues, std::ios::app) << (installee ? "true" : "false") << "\n"; },
        sources);
    return QApplication::exec();
}
