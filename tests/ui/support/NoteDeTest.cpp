#include "ui/support/NoteDeTest.h"

#include "ui/note/ListeNote.h"
#include "ui/support/ApplicationQt.h"

namespace zeltra::test
{

Rappel rappel(const std::string& id, const std::string& body, const std::string& status, std::optional<Instant> due_at,
              const std::string& severity)
{
    ChampsRappel c;
    c.id = id;
    c.body = body;
    c.status = status;
    c.severity = severity;
    c.due_at = iso(due_at);
    c.kind = due_at ? "reminder" : "memo";
    return Rappel{c};
}

NoteDeTest::NoteDeTest(OptionsNote options)
{
    application_qt();
    TableCallbacks cb;
    cb.on_saisie = [this](const std::string& texte) { appels.push_back("on_saisie " + texte); };
    cb.on_modifier = [this](const std::string& id, const std::string& texte) {
        appels.push_back("on_modifier " + id + " " + texte);
    };
    cb.on_compris = [this](const std::string& id) { appels.push_back("on_compris " + id); };
    cb.on_supprimer = [this](const std::string& id) { appels.push_back("on_supprimer " + id); };
    cb.on_reporter = [this](const std::string& id, int s) {
        appels.push_back("on_reporter " + id + " " + std::to_string(s));
    };
    cb.on_reporter_a = [this](const std::string& id, Instant moment) {
        appels.push_back("on_reporter_a " + id + " " + iso(moment));
    };
    cb.on_masquer = [this] { appels.push_back("on_masquer"); };
    cb.on_parametres = [this] { appels.push_back("on_parametres"); };
    cb.on_micro = [this] { appels.push_back("on_micro"); };
    note = std::make_unique<PinolaPrincipal>(nullptr, positions, std::move(cb), std::move(options));
}

QWidget* NoteDeTest::liste() const
{
    return note->findChild<ListeNote*>()->widget();
}

} // namespace zeltra::test
