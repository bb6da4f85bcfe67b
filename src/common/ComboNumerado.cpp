/*
 * Wraps a QComboBox whose lines carry the numbers from 1 upwards as item data, and converts
 * between those numbers and line indexes. A subclass supplies the captions, the name its number is
 * stored under and today's number. ReadProperties goes through the public setters, and
 * WriteProperties stores the font plus whatever differs from the defaults used in reading. Key
 * presses in the inner drop-down are caught by an event filter and offered to the KeyPress signal.
 */
#include "common/ComboNumerado.h"

#include "common/EDiv.h"
#include "common/KeyAscii.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>

#include <cmath>
#include <optional>

namespace wk {

namespace {

// QVariantMap looks keys up by exact case, so the map is walked instead; that is how a font
// written as "fonte" is found as "Fonte". Among keys differing only in case the first in key order
// wins, here the one with the capital.
QVariant propertyOf(const QVariantMap &properties, const QString &name, const QVariant &fallback)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return fallback;
}

// The value as a number, when it is one (a number, or a text that reads as
// one); nothing for an empty value, a null or other text.
std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

ComboNumerado::ComboNumerado(const QStringList &captions, const QString &numberName, QWidget *parent)
    : QWidget(parent)
    , m_numberName(numberName)
{
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->move(0, 0);
    for (int i = 0; i < captions.size(); ++i)
        Combo1->addItem(captions.at(i), i + 1);
    // QComboBox selects the first item added to an empty list, so the selection has to be cleared
    // after the loop.
    Combo1->setCurrentIndex(-1);
    Combo1->installEventFilter(this);
    setFocusProxy(Combo1);
    resize(Combo1->sizeHint().width(), Combo1->sizeHint().height());
}

QVariant ComboNumerado::Numero() const
{
    if (Combo1->currentIndex() < 0)
        return {};
    return Combo1->currentData().toInt();
}

void ComboNumerado::setNumero(const QVariant &vNewValue)
{
    double v = numberOf(vNewValue).value_or(0);
    // With twelve lines, 12 selects index 11, while 13 becomes 0 and ends on the first line.
    if (v < 0 || v > Combo1->count())
        v = 0;
    // Takes fractions below 1 as well: 0.5 gives -0.5 and selects the first line, so no value
    // written here can clear the selection.
    if (v - 1 < 0) {
        Combo1->setCurrentIndex(0);
        return;
    }
    // Halves to the even neighbour (the default rounding mode).
    Combo1->setCurrentIndex(int(std::nearbyint(v - 1)));
}

QVariant ComboNumerado::Legenda() const
{
    if (Combo1->currentIndex() < 0)
        return {};
    return Combo1->currentText();
}

void ComboNumerado::setForeCor(long vNewValue)
{
    m_foreCor = vNewValue;
    paint();
}

void ComboNumerado::setBackCor(long vNewValue)
{
    m_backCor = vNewValue;
    paint();
}

// Sets the text-field pair of palette roles as well as the button pair, because styles differ in
// which one they use to draw a closed drop-down.
void ComboNumerado::paint()
{
    QPalette palette = Combo1->palette();
    const QColor fore = EDiv::toColor(m_foreCor);
    const QColor back = EDiv::toColor(m_backCor);
    palette.setColor(QPalette::Text, fore);
    palette.setColor(QPalette::ButtonText, fore);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Button, back);
    Combo1->setPalette(palette);
}

QFont ComboNumerado::Fonte() const
{
    return Combo1->font();
}

void ComboNumerado::setFonte(const QFont &NewFont)
{
    Combo1->setFont(NewFont);
}

void ComboNumerado::ReadProperties(const QVariantMap &p)
{
    setNumero(propertyOf(p, m_numberName, NumeroDeHoje()));
    setForeCor(long(propertyOf(p, QStringLiteral("ForeCor"), 0).toLongLong()));
    setBackCor(long(propertyOf(p, QStringLiteral("BackCor"), 16777215).toLongLong()));
    setAcesso(propertyOf(p, QStringLiteral("Acesso"), true).toBool());
    setEnabled(propertyOf(p, QStringLiteral("Enabled"), true).toBool());
    setFonte(propertyOf(p, QStringLiteral("Fonte"), Fonte()).value<QFont>());
}

QVariantMap ComboNumerado::WriteProperties() const
{
    QVariantMap p;
    const QVariant number = Numero();
    // Without an entry the number would read back as today's. The empty text is no number for
    // numberOf, so setNumero takes it as 0.
    if (!number.isValid())
        p.insert(m_numberName, QString()); // read back as the first line
    else if (number.toInt() != NumeroDeHoje())
        p.insert(m_numberName, number);
    if (m_foreCor != 0)
        p.insert(QStringLiteral("ForeCor"), qlonglong(m_foreCor));
    if (m_backCor != 16777215)
        p.insert(QStringLiteral("BackCor"), qlonglong(m_backCor));
    // Acesso and Enabled are the same widget state, so a disabled control stores both as false.
    // The Enabled entry is the one that decides on reading, being applied last with a default of
    // true.
    if (!Acesso())
        p.insert(QStringLiteral("Acesso"), false);
    if (!isEnabled())
        p.insert(QStringLiteral("Enabled"), false);
    p.insert(QStringLiteral("fonte"), Fonte());
    return p;
}

bool ComboNumerado::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo1 && event->type() == QEvent::KeyPress) {
        return KeyAscii::levantaKeyPress(Combo1, this, static_cast<QKeyEvent *>(event),
                                         [this](int &code) { emit KeyPress(code); });
    }
    return QWidget::eventFilter(watched, event);
}

void ComboNumerado::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Combo1->resize(width(), Combo1->height());
    // Pulls the wrapper back to the drop-down's own height. The test ends the recursion, since the
    // nested resize event finds both heights equal.
    if (height() != Combo1->height())
        resize(width(), Combo1->height());
}

} // namespace wk
