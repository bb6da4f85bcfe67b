#pragma once

#include <QFont>
#include <QString>

namespace wk {

// The face the program's windows and listings were designed in, "MS Sans
// Serif" 8.25 points (the forms are laid out in twips for it, see Twips), and
// the face of matching widths that stands in for it here: "Liberation Sans"
// (package fonts-liberation2), Arial's widths, within a pixel or two of the
// designed face on a caption of a dozen letters. Left to itself, fontconfig
// answers "MS Sans Serif" with its general sans-serif face (DejaVu Sans), a
// tenth wider, which cuts the captions at the edges of their controls.
class DesignedFont
{
public:
    static const QString kFamily;   // "MS Sans Serif"
    static const QString kStandIn;  // "Liberation Sans"
    static constexpr double kPointSize = 8.25;

    // Makes Qt take the stand-in wherever the designed face is asked for, on
    // screen and on paper. Safe to call more than once and from any thread.
    static void installSubstitution();
    // The designed face at its size (the substitution installed).
    static QFont font();
};

} // namespace wk
