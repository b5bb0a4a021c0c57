#pragma once

#include <QFont>

namespace zeltra
{

// The handwriting-like families, in order of preference.
inline constexpr const char* POLICES[] = {"Patrick Hand", "Segoe Print", "Comic Sans MS",
                                          "Purisa",       "Kalam",       "DejaVu Sans"};

// Where the symbols of the buttons and rows (microphone, bin, clock...) are
// looked for first, colour emoji before the monochrome set.
inline constexpr const char* SYMBOLES[] = {"Noto Color Emoji", "Symbola"};

// The four fonts of the note, made from the configured size.
struct PolicesNote {
    explicit PolicesNote(int taille);

    // The first installed family of POLICES (exact name), else the toolkit's
    // default family, then the SYMBOLES families, at `taille` points.
    static QFont police_papier(int taille);

    QFont police;  // entry, card body, bottom-bar glyphs, time field
    QFont petite;  // status line, time lines, row actions, small buttons
    QFont titre;   // question, save, scheduled bodies, done and snooze
    QFont section; // section titles
};

} // namespace zeltra
