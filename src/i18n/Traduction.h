#pragma once

// The process-wide localisation: one current language for the whole program.
// Typical use: t("memo.cree_rappel", {{"quand", quand}, {"texte", texte}}).

#include "core/errors/MessageTraduisible.h"
#include "i18n/Catalogue.h"
#include "i18n/Langue.h"
#include "i18n/LangueSysteme.h"
#include "i18n/ParametreMessage.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace zeltra
{

std::string t(std::string_view cle);
std::string t(std::string_view cle, std::initializer_list<ParametreMessage> parametres);
std::string t(const MessageTraduisible& message);
std::string definir_langue(std::string_view code);
std::string langue_courante();
void sur_changement(EcouteurLangue ecouteur);
std::shared_ptr<const TableMessages> charger(std::string_view code);

// Reads the message files installed with the program whose executable lies in
// `dossier_programme`, when that installation has them; else the copies built
// into the program stay in use. Meant for start-up, before anything is shown.
void lire_messages_installes(const std::filesystem::path& dossier_programme);

} // namespace zeltra
