#pragma once

#include <QIcon>

namespace wk {

// What every window of the program shares, set once at start-up after the
// application object exists:
//  - the designed face (DesignedFont) as the application's font, so the
//    forms laid out in twips for it keep their captions whole;
//  - the program's icon (an anchor, resources/WKelmNavlor.svg drawn at the
//    usual sizes) as every window's icon; the company selection hands it on
//    to the session (imgIconeAplicacao), which the forms take;
//  - Qt's own texts (standard buttons, file and print dialogs) in
//    Portuguese, from the translations Qt installs (qt6-translations-l10n).
class ProgramAppearance
{
public:
    static void apply();

    // The program's icon, at every size it is drawn in.
    static QIcon icon();
    // Installs Qt's Portuguese translations: the Brazilian catalogue of
    // qtbase, which covers every text of Qt 6, and over it the European
    // catalogues where they are installed (qtbase_pt_PT or qtbase_pt, and
    // the older qt_pt_PT), whose wording wins where they have the text.
    // False when no catalogue was found.
    static bool loadQtTranslations();
};

} // namespace wk
