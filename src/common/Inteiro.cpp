/*
 * A whole-number entry box with up and down arrows, built around a Valor that holds the number and
 * does the editing. Arrow clicks and key codes from the box lead to StepUp or StepDown, which
 * write the new number back and emit Change. The limits are enforced when stepping and when the
 * box loses focus, not when a value is set by code. ReadProperties and WriteProperties load and
 * store the settings as a map.
 */
#include "common/Inteiro.h"

#include "common/Valor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>

namespace wk {

namespace {

// 315 twips.
constexpr int kMinimumHeight = 21;
constexpr int kSpinnerWidth = 16;

// Names match in any case. The map is walked in key order, so the first of two names that differ
// only in case wins.
QVariant propertyOf(const QVariantMap &properties, const QString &name, const QVariant &fallback)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return fallback;
}

QFont defaultFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

// 16-bit limits as the form stores them; anything else keeps the fallback.
qint16 limitOf(const QVariant &value, qint16 fallback)
{
    bool ok = false;
    // Text such as "12.5" or "40000" is no 16-bit whole number and gives the fallback.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok || number < -32768 || number > 32767)
        return fallback;
    return qint16(number);
}

} // namespace

Inteiro::Inteiro(QWidget *parent)
    : QWidget(parent)
{
    Valor1 = new Valor(this);
    Valor1->setObjectName(QStringLiteral("Valor1"));
    // No decimals and no separator make the amount box a whole-number box.
    Valor1->ReadProperties({{QStringLiteral("decimais"), 0},
                            {QStringLiteral("separador"), QString()},
                            {QStringLiteral("Fontes"), defaultFont()}});
    // Installed after the amount box's own filter, so it sees the box's
    // events first.
    Valor1->Text1->installEventFilter(this);

    UpButton = new QToolButton(this);
    UpButton->setObjectName(QStringLiteral("UpDown1Up"));
    UpButton->setArrowType(Qt::UpArrow);
    // The buttons take no focus, so clicking one does not trigger the limit check on leaving, and
    // the number stays in its editing form.
    UpButton->setFocusPolicy(Qt::NoFocus);
    DownButton = new QToolButton(this);
    DownButton->setObjectName(QStringLiteral("UpDown1Down"));
    DownButton->setArrowType(Qt::DownArrow);
    DownButton->setFocusPolicy(Qt::NoFocus);
    connect(UpButton, &QToolButton::clicked, this, &Inteiro::StepUp);
    connect(DownButton, &QToolButton::clicked, this, &Inteiro::StepDown);

    connect(Valor1, &Valor::KeyDown, this, [this](int &KeyCode, int &) {
        if (KeyCode == 40)
            StepDown();
        else if (KeyCode == 38)
            StepUp();
    });
    connect(Valor1, &Valor::KeyUp, this, [this](int &KeyCode, int &) {
        if (KeyCode == 38 || KeyCode == 40)
            Valor1->SelCtrl();
    });
    connect(Valor1, &Valor::Enter, this, [this] {
        // A local holds the code, so a handler that changes it does not affect the box.
        int copy = 13;
        emit KeyPress(copy);
    });

    // Giving focus to this widget puts the cursor in the amount box.
    setFocusProxy(Valor1);
    // Never less than 315 twips high.
    setMinimumHeight(kMinimumHeight);
    resize(100, kMinimumHeight);
}

Money Inteiro::valor() const
{
    return Valor1->valor();
}

// The limits are not applied here: a value outside them stays until the box loses focus. Change is
// not emitted either.
void Inteiro::setValor(Money vNewValue)
{
    Valor1->setValor(vNewValue);
}

long Inteiro::BackCor() const
{
    return Valor1->BackCor();
}

void Inteiro::setBackCor(long vNewValue)
{
    Valor1->setBackCor(vNewValue);
}

long Inteiro::ForeCor() const
{
    return Valor1->ForeCor();
}

void Inteiro::setForeCor(long vNewValue)
{
    Valor1->setForeCor(vNewValue);
}

QFont Inteiro::Fonte() const
{
    return Valor1->Fonte();
}

void Inteiro::setFonte(const QFont &vNewValue)
{
    Valor1->setFonte(vNewValue);
}

// Change is emitted even when the minimum stops the step, so a listener must not take it as proof
// of a new number.
void Inteiro::StepDown()
{
    const Money value = Valor1->valor();
    if (value > Money::fromUnits(m_minimo))
        write(value - Money::fromUnits(1));
    emit Change();
}

void Inteiro::StepUp()
{
    const Money value = Valor1->valor();
    // With a maximum of 10, 9 becomes 10 and 10 stays.
    if (value < Money::fromUnits(m_maximo))
        write(value + Money::fromUnits(1));
    emit Change();
}

// Setting the value alone would leave the box in its display form while the user is still typing,
// so the editing form is entered again.
void Inteiro::write(Money value)
{
    Valor1->setValor(value);
    // While the box is being edited the number stays in its editing form.
    if (Valor1->Text1->hasFocus())
        Valor1->enterField();
}

// Brings the number inside the limits. The maximum is tested last and so wins if the limits cross:
// with minimum 5 and maximum 3, a 4 becomes 5 and then 3.
void Inteiro::leave()
{
    if (Valor1->valor() < Money::fromUnits(m_minimo))
        Valor1->setValor(Money::fromUnits(m_minimo));
    if (Valor1->valor() > Money::fromUnits(m_maximo))
        Valor1->setValor(Money::fromUnits(m_maximo));
}

// A missing name gets its default. The number may be set before the limits because setValor does
// not check them.
void Inteiro::ReadProperties(const QVariantMap &p)
{
    setValor(Money::fromText(propertyOf(p, QStringLiteral("valor"), 0).toString()));
    setAcesso(propertyOf(p, QStringLiteral("Acesso"), true).toBool());
    setEnabled(propertyOf(p, QStringLiteral("Enabled"), true).toBool());
    setBackCor(long(propertyOf(p, QStringLiteral("backcor"), qlonglong(0xFFFFFF)).toLongLong()));
    setForeCor(long(propertyOf(p, QStringLiteral("forecor"), qlonglong(0)).toLongLong()));
    setMaximo(limitOf(propertyOf(p, QStringLiteral("Maximo"), 10), 10));
    setMinimo(limitOf(propertyOf(p, QStringLiteral("Minimo"), 0), 0));
    // Without a stored font the current one is kept.
    setFonte(propertyOf(p, QStringLiteral("fonte"), Fonte()).value<QFont>());
}

// Settings equal to the defaults in ReadProperties are left out, so a default changed there must
// be changed here too. The font and both limits are written regardless.
QVariantMap Inteiro::WriteProperties() const
{
    QVariantMap p;
    if (!valor().isZero())
        p.insert(QStringLiteral("valor"), valor().toString());
    if (!Acesso())
        p.insert(QStringLiteral("Acesso"), false);
    if (!isEnabled())
        p.insert(QStringLiteral("Enabled"), false);
    if (BackCor() != 0xFFFFFF)
        p.insert(QStringLiteral("backcor"), qlonglong(BackCor()));
    if (ForeCor() != 0)
        p.insert(QStringLiteral("forecor"), qlonglong(ForeCor()));
    p.insert(QStringLiteral("fonte"), Fonte());
    p.insert(QStringLiteral("Maximo"), int(m_maximo));
    p.insert(QStringLiteral("Minimo"), int(m_minimo));
    return p;
}

bool Inteiro::eventFilter(QObject *watched, QEvent *event)
{
    // Qt runs the filter installed last first, so the number is corrected before the box's own
    // filter sees the focus leave. The event is then passed on, not consumed.
    if (watched == Valor1->Text1 && event->type() == QEvent::FocusOut)
        leave();
    return QWidget::eventFilter(watched, event);
}

void Inteiro::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    update();
}

void Inteiro::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Valor1->setGeometry(0, 0, width() - kSpinnerWidth, height());
    UpButton->setGeometry(width() - kSpinnerWidth, 0, kSpinnerWidth, height() / 2);
    // The lower button takes what the halving leaves over, so an odd height has no gap: 21 is
    // split into 10 and 11.
    DownButton->setGeometry(width() - kSpinnerWidth, height() / 2, kSpinnerWidth, height() - height() / 2);
}

} // namespace wk
