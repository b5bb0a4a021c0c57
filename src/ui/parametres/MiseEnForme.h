#pragma once

#include "i18n/ParametreMessage.h"

#include <QString>

#include <initializer_list>
#include <string_view>

class QLabel;
class QLayout;
class QWidget;

// What every settings tab shares in its look.
namespace zeltra::mise_en_forme
{

inline constexpr int MARGE_ONGLET_PX = 14;
inline constexpr int LARGEUR_TEXTE_PX = 460;

// t() as a QString.
QString texte(std::string_view cle, std::initializer_list<ParametreMessage> parametres = {});

// Gives `contenu` the colour `couleur` (one of couleurs::…).
void colorer(QWidget* contenu, const char* couleur);

// A left-aligned text wrapping at the tabs' text width.
QLabel* paragraphe(QWidget* parent, const QString& contenu, const char* nom);
// The same, grey: an explanation.
QLabel* explication(QWidget* parent, const QString& contenu, const char* nom);

// Bold, at that size in points.
void grossir(QWidget* contenu, int taille_pt);

} // namespace zeltra::mise_en_forme
