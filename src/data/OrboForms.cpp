// Orbo: forms and controls by name, progress bars, text in a picture.
#include "data/Orbo.h"

#include "common/LoadedForms.h"
#include "common/frmAguardar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

namespace wk {

namespace {

// The QPointer turns null by itself when the bar is destroyed, so users of it test for null
// instead of relying on the window's lifetime.
QPointer<QProgressBar> &menuBar()
{
    static QPointer<QProgressBar> bar;
    return bar;
}

// The name prefixes in the order each control is tested.
enum Prefix { TXT, CMD, EVAL, EINT, EDAT, CHK, ESEL, CMB, OPT, LBL, PrefixCount };

// Compares the start of the name without regard to case: "txtNome" and "TXTNOME" both match TXT.
// The texts stand in the order of the Prefix enum, which indexes them, so a new prefix goes into
// both at the same place.
bool nameMatches(const QString &name, Prefix prefix)
{
    static const char *const texts[PrefixCount] = {"TXT", "CMD", "EVAL", "EINT", "EDAT",
                                                   "CHK", "ESEL", "CMB", "OPT", "LBL"};
    const QString wanted = QString::fromLatin1(texts[prefix]);
    return name.left(wanted.size()).toUpper() == wanted;
}

// Searches nested children too, not just direct ones. A control whose prefix has its flag off
// keeps its present state; it is not switched the opposite way.
void setEnabledByPrefix(QWidget *form, const bool (&flags)[PrefixCount], bool enabled)
{
    if (!form)
        return;
    for (QWidget *control : form->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        for (int prefix = 0; prefix < PrefixCount; ++prefix)
            if (flags[prefix] && nameMatches(name, Prefix(prefix)))
                control->setEnabled(enabled);
    }
}

} // namespace

bool Orbo::IsLoaded(const QString &strNomeForm)
{
    return LoadedForms::isLoaded(strNomeForm);
}

void Orbo::Form_Fecha(const QString &strNomeForm)
{
    if (QWidget *form = LoadedForms::find(strNomeForm))
        LoadedForms::unload(form);
}

void Orbo::Form_Fecha_TODAS()
{
    for (QWidget *form : LoadedForms::all()) {
        const QPointer<QWidget> guard(form); // an unload handler may drop others
        // The name is compared in capitals, so a form called "wMenu" stays loaded as well.
        if (guard && form->objectName().toUpper() != QStringLiteral("WMENU"))
            LoadedForms::unload(form);
    }
}

// The result is false whether or not a loaded form was found, so it tells the caller nothing.
bool Orbo::Enabled_FORM(const QString &strNomeForm, bool blnEnabled_Form)
{
    if (QWidget *form = LoadedForms::find(strNomeForm))
        form->setEnabled(blnEnabled_Form);
    return false;
}

// Keeps no ownership of the bar; passing null detaches it, and the other progress methods then do
// nothing.
void Orbo::setMenuProgressBar(QProgressBar *prgMenu)
{
    menuBar() = prgMenu;
}

void Orbo::prgMenu(bool blnActivaPRG, long lngContaReggitt)
{
    QProgressBar *bar = menuBar();
    if (!bar)
        return;
    // Hidden first, so that a call with the flag off or a count of 0 ends with no bar showing.
    // That hidden state is also what makes prgMenu_Value ignore later steps.
    bar->hide();
    if (blnActivaPRG && lngContaReggitt > 0) {
        bar->setMinimum(0);
        bar->setValue(0);
        bar->show();
        bar->setMaximum(int(lngContaReggitt));
    }
}

// Tells whether the bar has reached a full ten per cent, from 10 to 90. For 20 of 200 the sum is
// (400000 + 200) / 400 = 1000, so true; for 25 of 200 it is 1250, so false.
bool Orbo::prgMenu_Redesenha(long lngValor, long lngMaximo)
{
    if (lngMaximo <= 0 || lngValor <= 0)
        return false;
    // The percentage in hundredths, rounded half away from zero.
    const qint64 hundredths = (qint64(lngValor) * 20000 + lngMaximo) / (qint64(lngMaximo) * 2);
    // Because of the rounding, several neighbouring values can qualify when the maximum is large:
    // with 100000, those from 9995 to 10004 all give 1000. The start and 100 per cent do not
    // qualify.
    return hundredths % 1000 == 0 && hundredths >= 1000 && hundredths <= 9000;
}

// Advances the bar by one step and forces a redraw at each tenth, which keeps a long loop from
// repainting on every row.
void Orbo::prgMenu_Value()
{
    QProgressBar *bar = menuBar();
    if (!bar || !bar->isVisible())
        return;
    // A value beyond the maximum is refused and the bar stays at it.
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
    if (prgMenu_Redesenha(bar->value(), bar->maximum())) {
        bar->repaint();
        // Lets waiting events run in the middle of the caller's loop, so other handlers may act
        // before this returns.
        QCoreApplication::processEvents();
    }
}

void Orbo::Barras(long lngValor, long lngTotal, bool blnMostraBarra)
{
    frmAguardar *window = frmAguardar::instance();
    window->show();
    window->raise();
    window->prgBarras->setVisible(blnMostraBarra);
    window->prgBarras->setMaximum(int(lngTotal));
    window->prgBarras->setValue(int(lngValor));
    // Reaching the total closes the window, so the final call of a loop must pass equal values. A
    // call with 0 and 0 closes it at once.
    if (lngValor == lngTotal)
        frmAguardar::Unload();
}

// A flag that is true disables the controls of its prefix.
void Orbo::Enabled_Objectos(QWidget *Forme, bool FechaTXT, bool FechaCMD, bool FechaEVAL, bool FechaEINT,
                            bool FechaEDAT, bool FechaCHK, bool FechaESEL, bool FechaCMB, bool FechaOPT,
                            bool FechaLBL)
{
    // The flags must follow the order of the Prefix enum, since they are read by its values.
    const bool flags[PrefixCount] = {FechaTXT, FechaCMD, FechaEVAL, FechaEINT, FechaEDAT,
                                     FechaCHK, FechaESEL, FechaCMB, FechaOPT, FechaLBL};
    setEnabledByPrefix(Forme, flags, false);
}

// The counterpart of Enabled_Objectos: here a true flag enables the controls of its prefix,
// whatever the name suggests.
void Orbo::Enabled_Objectos_FALSE(QWidget *Forme, bool AbreTXT, bool AbreCMD, bool AbreEVAL, bool AbreEINT,
                                  bool AbreEDAT, bool AbreCHK, bool AbreESEL, bool AbreCMB, bool AbreOPT,
                                  bool AbreLBL)
{
    const bool flags[PrefixCount] = {AbreTXT, AbreCMD, AbreEVAL, AbreEINT, AbreEDAT,
                                     AbreCHK, AbreESEL, AbreCMB, AbreOPT, AbreLBL};
    setEnabledByPrefix(Forme, flags, true);
}

void Orbo::Print_no_Pricture(QLabel *Picture, int intX, int intY, const QString &strTexto,
                             const QString &strFonte_Nome, const QString &intFonte_Tamanho)
{
    if (!Picture)
        return;
    // Works on a copy of the label's picture and sets it back at the end. Text printed by earlier
    // calls is part of that picture and stays.
    QPixmap picture = Picture->pixmap();
    if (picture.isNull()) {
        picture = QPixmap(Picture->size());
        picture.fill(Qt::white);
    }
    QFont font(strFonte_Nome);
    bool ok = false;
    // The size comes as text and is read with a decimal point: "8.5" is used, while "8,5", a blank
    // or "0" leaves the font's default size.
    const double size = intFonte_Tamanho.trimmed().toDouble(&ok);
    if (ok && size > 0)
        font.setPointSizeF(size);
    QPainter painter(&picture);
    painter.setFont(font);
    // drawText places the baseline, so the ascent is added to make intY the top of the text: with
    // intY 10 and an ascent of 12 the baseline lies at 22.
    painter.drawText(QPoint(intX, intY + painter.fontMetrics().ascent()), strTexto);
    // The painter must let go of the picture before it is handed to the label.
    painter.end();
    Picture->setPixmap(picture);
}

} // namespace wk
