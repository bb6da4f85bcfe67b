/*
 * Runs an amount field on two pieces of state: the held amount m_valor and the text of Text1. An
 * event filter on Text1 sees focus, clicks and keys first. Entering turns the shown text into a
 * plain editing form, key presses are checked one by one, and each key release reads the text back
 * into m_valor. format() goes the other way, rebuilding the text from m_valor when focus leaves,
 * on Enter and after most settings change; m_editing tells which of the two forms the text is in.
 */
#include "common/Valor.h"

#include "common/CurrencyRounding.h"
#include "common/EDiv.h"
#include "common/FuncCtrl.h"
#include "common/KeyAscii.h"
#include "common/NumberReader.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>

namespace wk {

namespace {

// 315 twips.
constexpr int kMinimumHeight = 21;

// The highest amount a key release accepts. The test there is strictly greater, so this amount
// itself still passes.
const Money kLargest = Money::fromUnits(922337203685477LL);

// Scans the whole map because QVariantMap looks keys up by exact case, while the stored names
// vary: "Comprimento" is written but "comprimento" is asked for. If two keys differ only in case,
// the first in map order wins.
QVariant propertyOf(const QVariantMap &properties, const QString &name, const QVariant &fallback)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return fallback;
}

bool isNumber(const QVariant &value)
{
    bool ok = false;
    value.toString().trimmed().toDouble(&ok);
    return ok;
}

} // namespace

Valor::Valor(QWidget *parent)
    : QWidget(parent)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter lets the box handle the field's events before the field does; without it neither
    // the key checks nor the change of form would run.
    Text1->installEventFilter(this);
    setFocusProxy(Text1);
    // Never less than 315 twips high.
    setMinimumHeight(kMinimumHeight);
    resize(100, kMinimumHeight);
    // An empty map sets every default. It comes last because the setters already write to Text1.
    ReadProperties({});
}

void Valor::setComprimento(const QVariant &vNewValue)
{
    m_comprimento = vNewValue.toInt();
}

void Valor::setDecimais(const QVariant &vNewValue)
{
    // A fraction is cut off, not rounded: "2.7" gives 2. Empty or non-numeric text gives 0.
    m_decimais = isNumber(vNewValue) ? int(vNewValue.toString().trimmed().toDouble()) : 0;
    format();
}

Money Valor::valor() const
{
    return CurrencyRounding::round(m_valor, m_decimais, 1);
}

void Valor::setValor(Money vNewValue)
{
    m_valor = vNewValue;
    // format() replaces this text at once with the rounded, grouped one and ends the editing form.
    Text1->setText(m_valor.toString());
    format();
}

void Valor::setSeparador(const QVariant &vNewValue)
{
    m_separador = vNewValue.toString();
    format();
}

void Valor::setForeCor(long vNewValue)
{
    m_foreCor = vNewValue;
    QPalette palette = Text1->palette();
    // The system colour constant stands for the application's palette entry and is not passed to
    // EDiv::toColor as a colour value.
    palette.setColor(QPalette::Text, vNewValue == kSystemWindowTextColour
                                         ? QApplication::palette().color(QPalette::Text)
                                         : EDiv::toColor(vNewValue));
    Text1->setPalette(palette);
}

void Valor::setBackCor(long vNewValue)
{
    m_backCor = vNewValue;
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, vNewValue == kSystemWindowColour
                                         ? QApplication::palette().color(QPalette::Base)
                                         : EDiv::toColor(vNewValue));
    Text1->setPalette(palette);
}

QFont Valor::Fonte() const
{
    return Text1->font();
}

void Valor::setFonte(const QFont &NewFont)
{
    Text1->setFont(NewFont);
}

bool Valor::Locked() const
{
    return Text1->isReadOnly();
}

void Valor::setLocked(bool vNewValue)
{
    Text1->setReadOnly(vNewValue);
}

void Valor::SelCtrl()
{
    Text1->setSelection(0, int(Text1->text().size()));
}

// The decimals must be set before the amount is rounded at the end. The thousands separator is
// assigned directly, without formatting, so the closing format() is what makes it show.
void Valor::ReadProperties(const QVariantMap &p)
{
    setComprimento(propertyOf(p, QStringLiteral("comprimento"), 10));
    setDecimais(propertyOf(p, QStringLiteral("decimais"), 2));
    setAcesso(propertyOf(p, QStringLiteral("Acesso"), true).toBool());
    setEnabled(propertyOf(p, QStringLiteral("Enabled"), true).toBool());
    setValor(Money::fromText(propertyOf(p, QStringLiteral("valor"), 0).toString()));
    setTexto(propertyOf(p, QStringLiteral("texto"), QStringLiteral("0")));
    setSeparador(propertyOf(p, QStringLiteral("separador"), QStringLiteral(".")));
    setBackCor(propertyOf(p, QStringLiteral("backcor"), qlonglong(kSystemWindowColour)).toLongLong());
    setForeCor(propertyOf(p, QStringLiteral("forecor"), qlonglong(kSystemWindowTextColour)).toLongLong());
    setLocked(propertyOf(p, QStringLiteral("locked"), false).toBool());
    setFonte(propertyOf(p, QStringLiteral("Fontes"), Fonte()).value<QFont>());
    m_sepMilhares = propertyOf(p, QStringLiteral("SepMilhares"), QStringLiteral(",")).toString();
    // The held value as the box gives it: rounded to the decimals.
    m_valor = valor();
    format();
}

QVariantMap Valor::WriteProperties() const
{
    QVariantMap p;
    if (m_comprimento.toInt() != 10)
        p.insert(QStringLiteral("Comprimento"), m_comprimento);
    if (m_decimais != 2)
        p.insert(QStringLiteral("Decimais"), m_decimais);
    if (!Acesso())
        p.insert(QStringLiteral("Acesso"), false);
    if (!isEnabled())
        p.insert(QStringLiteral("Enabled"), false);
    if (!m_valor.isZero())
        p.insert(QStringLiteral("valor"), m_valor.toString());
    // The text is stored, but reading it back has no effect because setTexto() ignores its
    // argument; the text shown comes from the amount.
    if (m_texto != QLatin1String("0"))
        p.insert(QStringLiteral("texto"), m_texto);
    // The separator's saved default is "$": a "." separator is always written.
    if (m_separador != QLatin1String("$"))
        p.insert(QStringLiteral("separador"), m_separador);
    if (m_backCor != kSystemWindowColour)
        p.insert(QStringLiteral("backcor"), qlonglong(m_backCor));
    if (m_foreCor != kSystemWindowTextColour)
        p.insert(QStringLiteral("forecor"), qlonglong(m_foreCor));
    p.insert(QStringLiteral("Fontes"), Fonte());
    if (Locked())
        p.insert(QStringLiteral("Locked"), true);
    if (m_sepMilhares != QLatin1String(","))
        p.insert(QStringLiteral("sepmilhares"), m_sepMilhares);
    return p;
}

void Valor::format()
{
    // The amount as the box gives it to its host, rounded to the decimals:
    // the text never shows another amount than the one that is read.
    m_texto = FuncCtrl::FormataValorFixo(valor(), 1, m_decimais, m_separador, m_sepMilhares).trimmed();
    // Text1 and m_texto must get the same string. keyRelease() takes a match outside the editing
    // form as untouched text and leaves m_valor alone; otherwise it would replace the unrounded
    // amount with the rounded one shown.
    Text1->setText(m_texto);
    m_editing = false;
}

QString Valor::editingText(const QString &shown) const
{
    // Only the first character of each separator is shown, and an empty one
    // shows as a blank.
    const QChar mark = m_separador.isEmpty() ? QChar(u' ') : m_separador.at(0);
    const QChar group = m_sepMilhares.isEmpty() ? QChar(u' ') : m_sepMilhares.at(0);
    // With both marks alike, the last one is the decimal separator.
    const qsizetype markAt = m_decimais <= 0 ? -1 : shown.lastIndexOf(mark);
    QString plain;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        // With "," as decimal mark and "." as group, "1.234,50" becomes "1234.50". With "." for
        // both, "1.234.50" has markAt 5, so only that last mark is kept, again giving "1234.50".
        // With no decimals markAt is -1 and like marks are all dropped.
        if (c == mark && (mark != group || i == markAt))
            plain += u'.';
        else if (c != group)
            plain += c;
    }
    return plain;
}

void Valor::enterField()
{
    // Converting twice would damage the amount: with "." as group and "," as decimal mark, an
    // editing text "1234.50" would lose its point and become "123450".
    if (!m_editing) {
        Text1->setText(editingText(Text1->text()));
        m_editing = true;
    }
    SelCtrl();
}

void Valor::refuse()
{
    Text1->setFocus();
    EDiv::MandaTeclas(35); // End: the caret goes to the end of the text
    QApplication::beep();
}

// Returns true to let the key go on to Text1; eventFilter() inverts the result.
bool Valor::keyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        int keyCode = event->key() == Qt::Key_Up ? 38 : 40;
        int shift = 0;
        emit KeyDown(keyCode, shift);
        // Lets work queued by the KeyDown handlers run first, so that the selection covers the
        // text they leave.
        QCoreApplication::processEvents();
        SelCtrl();
        return true;
    }
    if (KeyAscii::isModifierAlone(event))
        return true;
    if (KeyAscii::selectsAll(event)) {
        SelCtrl();
        return false;
    }
    const int ascii = KeyAscii::of(event);
    // With Ctrl held, a key of code 0 does not leave here and is refused further down.
    if (ascii == 0 && !(event->modifiers() & Qt::ControlModifier))
        return true; // navigation keys (arrows, Home, Delete) edit as usual
    const QString text = Text1->text();
    const int limit = m_comprimento.toInt();
    if (ascii != '.' && limit > 0 && !text.contains(u'.') && text.size() > limit) {
        refuse();
        return false;
    }
    if (ascii == 13) {
        // Formats before the signals, so their handlers already find the rounded text in Texto().
        format();
        emit Enter();
        int copy = 13;
        emit KeyPress(copy);
        return true;
    }
    const bool accepted = (ascii >= '0' && ascii <= '9') || ascii == '-' || ascii == '.' || ascii == 8;
    if (!accepted) {
        refuse();
        return false;
    }
    // The field's length limit, as typing meets it.
    if (ascii != 8 && limit > 0
        && text.size() - Text1->selectedText().size() >= limit) {
        QApplication::beep();
        return false;
    }
    return true;
}

void Valor::keyRelease(QKeyEvent *event)
{
    // The text just formatted from the held value stands for it (Enter
    // formats at its press, and its release comes here): nothing to read.
    if (m_editing || Text1->text() != m_texto) {
        // A function rather than a stored string, because the text may be set to "0" below and the
        // second call must read that.
        const auto plain = [this] {
            return m_editing ? Text1->text() : editingText(Text1->text());
        };
        const QString part = NumberReader::numberPart(plain(), false);
        const std::optional<Money> read = Money::parse(part);
        // A part that does not parse counts as too large unless it starts with "-", which brings
        // no message.
        const bool tooLarge = read ? *read > kLargest : !part.startsWith(u'-');
        if (tooLarge) {
            Dialogs::message(MessageIcon::None, QStringLiteral("Número demasiado Grande !")
                                                    + QChar(13)
                                                    + QStringLiteral("o Máximo é 922,337,203,685,477.00"));
            Text1->setText(QStringLiteral("0"));
        }
        // When no amount can be read, m_valor keeps the previous one.
        if (const std::optional<Money> held = NumberReader::toMoney(plain()))
            m_valor = *held;
    }
    int keyCode = KeyAscii::virtualKey(event);
    // Qt's modifier bits start at bit 25, so the shift gives Shift 1, Ctrl 2 and Alt 4, added
    // together when combined; a keypad key adds 16.
    int shift = int(event->modifiers() >> 25);
    emit KeyUp(keyCode, shift);
}

bool Valor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Text1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The field handles the event first, so its own caret and selection changes cannot undo
        // enterField(). Calling event() directly does not pass this filter again, and returning
        // true prevents a second delivery.
        Text1->event(event);
        enterField();
        return true;
    case QEvent::MouseButtonRelease:
        // A click selects the whole text again: the caret is not placed by
        // clicking.
        Text1->event(event);
        enterField();
        return true;
    case QEvent::FocusOut:
        format();
        break;
    case QEvent::KeyPress:
        return !keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        keyRelease(static_cast<QKeyEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Valor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Text1->setGeometry(0, 0, width(), height());
}

} // namespace wk
