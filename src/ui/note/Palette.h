#pragma once

#include <QColor>
#include <QRgb>

class QWidget;

namespace zeltra::couleurs
{

inline constexpr QRgb PAPIER = 0xFFFFE97A;      // paper, flat buttons, entry
inline constexpr QRgb PAPIER_HAUT = 0xFFF7DC5C; // strip at rest, hover, selection
inline constexpr QRgb OMBRE = 0xFFB9A84A;       // window background: the shadow band
inline constexpr QRgb CARTE = 0xFFFFF4B0;       // ringing cards, time field
inline constexpr QRgb LIGNE = 0xFFEAD766;       // separators, card border
inline constexpr QRgb ENCRE = 0xFF2B2418;       // main text
inline constexpr QRgb ENCRE_DOUCE = 0xFF6B5A1E; // secondary text, glyphs
inline constexpr QRgb VERT = 0xFF2E7D32;        // save, done, OK; status messages
inline constexpr QRgb ROUGE = 0xFFB3261E;       // ringing, urgent, armed delete, errors
inline constexpr QRgb BLEU = 0xFF5B8DEF;        // strip while listening; editing label
inline constexpr QRgb PLACEHOLDER = 0xFFA89B6A;
inline constexpr QRgb ECOUTE = 0xFF2F5FBF; // listening message
// The scrollbar's thumb, at rest and under the pointer: darker than LIGNE,
// which a thin line can be but a thumb on the paper cannot.
inline constexpr QRgb POUCE = 0xFF8C7B2E;
inline constexpr QRgb POUCE_SURVOL = ENCRE_DOUCE;
// The ring around the control that has the keyboard.
inline constexpr QRgb ANNEAU_FOCUS = ENCRE_DOUCE;
inline constexpr int ANNEAU_FOCUS_PX = 2;

// Background and text colour of a widget, through its palette (cheaper than
// style sheets when a list of rows is rebuilt).
void colorer(QWidget* widget, QRgb fond, QRgb texte);
// Text colour only; the parent's background shows through.
void colorer_texte(QWidget* widget, QRgb texte);

} // namespace zeltra::couleurs
