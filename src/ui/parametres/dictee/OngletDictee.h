#pragma once

#include "speech/capture/Micros.h"
#include "ui/PosteGui.h"
#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zeltra
{

class ChampEntier;

// The settings window's Dictation tab: engine, command, microphone, longest
// recording, the readiness line and the voice model download. Only its Save
// button writes the "dictee" section.
class OngletDictee : public QWidget
{
public:
    OngletDictee(QWidget* parent, ContexteParametres contexte);

    // Checks on a worker, from the engine and command on screen, whether
    // dictation can work, and shows the answer on the state line.
    void verifier();

private:
    // Lists the input devices on a worker: the sound system may take a
    // tenth of a second or more to answer.
    void lister();
    void montrer_micros(std::vector<EntreeMicro> micros);
    void sauver();
    void telecharger();
    std::string moteur_choisi() const;
    // The listed device's index; nothing for the default entry and for a
    // device without an index.
    std::optional<int> peripherique_choisi() const;
    // What Save writes as "peripherique": the chosen device once the list is
    // known, until then the saved one.
    nlohmann::ordered_json peripherique_a_ecrire() const;
    // The state line, once both the latest check and the device list have
    // come: a recorder is no use without a device to record from, and the
    // line must not say "ready" beside "no microphone found".
    void montrer_verification();
    void montrer_etat(const std::string& ligne, const char* couleur);

    // What a check found, until the device list is there to complete it.
    struct Verification {
        std::string moteur;
        bool moteur_pret = false;
        bool enregistreur_pret = false;
    };

    ContexteParametres contexte_;
    // The section as read when the tab was built: members the tab does not
    // show are written back unchanged.
    nlohmann::ordered_json section_lue_;
    // Nothing until the worker has listed them.
    std::optional<std::vector<EntreeMicro>> micros_;
    std::map<std::string, QRadioButton*> moteurs_;
    QLineEdit* commande_ = nullptr;
    QComboBox* micro_ = nullptr;
    QLabel* compte_ = nullptr;
    ChampEntier* duree_ = nullptr;
    QLabel* etat_ = nullptr;
    PosteGui poste_;
    // Only the latest check may write the state line.
    int verification_ = 0;
    std::optional<Verification> verifie_;
    // Joined when the tab goes: a worker still loading the sound system's
    // plugins while the process exits brings it down.
    std::vector<std::jthread> fils_;
};

} // namespace zeltra
