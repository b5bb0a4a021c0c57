#pragma once

#include "channels/TableCallbacks.h"
#include "core/record/Rappel.h"
#include "support/RepertoireTemporaire.h"
#include "ui/note/PinolaPrincipal.h"
#include "ui/positions/Positions.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zeltra::test
{

// A reminder as the engine would list it.
Rappel rappel(const std::string& id, const std::string& body, const std::string& status = "scheduled",
              std::optional<Instant> due_at = std::nullopt, const std::string& severity = "normal");
inline Rappel note_sans_heure(const std::string& id, const std::string& body)
{
    return rappel(id, body, "scheduled", std::nullopt);
}

// A note on a fresh positions file whose callbacks write what they receive,
// one line per call, e.g. "on_reporter loc_1 300".
class NoteDeTest
{
public:
    explicit NoteDeTest(OptionsNote options = {});

    PinolaPrincipal& operator*() { return *note; }
    PinolaPrincipal* operator->() { return note.get(); }

    // The widgets of the list as painted last.
    QWidget* liste() const;
    template <class T = QWidget> std::vector<T*> dans_liste(const char* nom) const
    {
        std::vector<T*> trouves;
        for (auto* w : liste()->findChildren<T*>(QString::fromUtf8(nom)))
            trouves.push_back(w);
        return trouves;
    }
    template <class T = QWidget> T* element(const char* nom) const
    {
        return note->findChild<T*>(QString::fromUtf8(nom));
    }

    RepertoireTemporaire dossier;
    Positions positions{dossier / "positions.json"};
    std::vector<std::string> appels;
    std::unique_ptr<PinolaPrincipal> note;
};

} // namespace zeltra::test
