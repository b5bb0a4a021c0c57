#pragma once

#include <QRgb>

#include <algorithm>
#include <cmath>

namespace zeltra::test
{

// The WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double contraste(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto canal = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace zeltra::test
