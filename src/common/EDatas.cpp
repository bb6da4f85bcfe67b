/*
 * Runs a date field made of a line edit and two spinner buttons. The kept date text, m_conteudo,
 * is separate from what the line edit shows: the month appears as an abbreviation, and the kept
 * text is put back for editing when the field gains the focus. Typed text becomes the kept date
 * through ValidaData(), which ends in display(), in refuse() or, for blank text, in an empty box.
 * The event filter on the line edit drives this on Enter, Escape and loss of focus, while the
 * spinner and arrow keys go through step().
 */
#include "common/EDatas.h"

#include "common/Clock.h"
#include "common/DateReader.h"
#include "common/EDiv.h"
#include "common/KeyAscii.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace wk {

namespace {

// 315 twips.
constexpr int kMinimumHeight = 21;
// minimumSizeHint() adds this width and resizeEvent() takes it off the text field again, so both
// must use the same value.
constexpr int kSpinnerWidth = 16;
// The line edit keeps this many pixels each side of its text.
constexpr int kTextMargin = 2;

// A part made two characters long: filled on the left with "0", then cut.
QString twoCharacters(const QString &part)
{
    return EDiv::Zerar(part, 2).left(2);
}

// The map's own lookup is case-sensitive, so the keys are walked: the "Enabled" that
// WriteProperties() stores is found when ReadProperties() asks for "enabled".
QVariant propertyOf(const QVariantMap &properties, const QString &name, const QVariant &fallback)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return fallback;
}

// Only day-first text with dashes passes; "2011-03-05" and "05/03/2011" do not.
bool readsAsDate(const QString &text)
{
    return DateReader::readDayFirst(text).isValid();
}

} // namespace

EDatas::EDatas(QWidget *parent)
    : QWidget(parent)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    UpButton = new QToolButton(this);
    UpButton->setObjectName(QStringLiteral("UpDown1Up"));
    UpButton->setArrowType(Qt::UpArrow);
    // Without a focus policy, a click on the spinner leaves the focus in the text field and so
    // does not set off leave().
    UpButton->setFocusPolicy(Qt::NoFocus);
    DownButton = new QToolButton(this);
    DownButton->setObjectName(QStringLiteral("UpDown1Down"));
    DownButton->setArrowType(Qt::DownArrow);
    DownButton->setFocusPolicy(Qt::NoFocus);
    connect(UpButton, &QToolButton::clicked, this, [this] { step(1); });
    connect(DownButton, &QToolButton::clicked, this, [this] { step(-1); });
    setFocusProxy(Text1);
    resize(100, kMinimumHeight);
    fitTheDate();
}

void EDatas::setConteudo(const QString &vNewValue)
{
    QString value = vNewValue;
    // This check comes before any completion, so digits alone such as "05032011" are refused here,
    // although ValidaData() completes them when typed.
    if (!value.trimmed().isEmpty() && !readsAsDate(value)) {
        Dialogs::message(MessageIcon::None, QStringLiteral("Data Inválida !"));
        value.clear();
    }
    // An invalid value has become empty by now, and ValidaData() then clears the kept date too.
    Text1->setText(value);
    ValidaData();
}

void EDatas::setDataSys(bool vNewValue)
{
    m_dataSys = vNewValue;
    if (m_dataSys)
        display(DateText::toScreen(Clock::today()));
}

QFont EDatas::Fonte() const
{
    return Text1->font();
}

void EDatas::setFonte(const QFont &vNewValue)
{
    Text1->setFont(vNewValue);
    fitTheDate();
}

QSize EDatas::minimumSizeHint() const
{
    // The widest text either form of a date can take in the field's font:
    // the widest digit in every place, and the widest month abbreviation.
    const QFontMetrics metrics(Text1->font());
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    const QString day(2, widest);
    const QString year(4, widest);
    int text = metrics.horizontalAdvance(day + u'-' + day + u'-' + year);
    for (int month = 1; month <= 12; ++month)
        text = std::max(text, metrics.horizontalAdvance(day + u'-' + DateReader::monthAbbreviation(month) + u'-' + year));

    QStyleOptionFrame option;
    option.initFrom(Text1);
    // initFrom() does not set the frame width; without it the style would not add the room that
    // the frame takes from the text.
    option.lineWidth = Text1->hasFrame() ? Text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, Text1) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins margins = Text1->textMargins();
    const QSize contents(text + 2 * kTextMargin + margins.left() + margins.right(),
                         metrics.height() + margins.top() + margins.bottom());
    const QSize field = Text1->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, Text1);
    return {field.width() + kSpinnerWidth, kMinimumHeight};
}

QSize EDatas::sizeHint() const
{
    return minimumSizeHint();
}

void EDatas::fitTheDate()
{
    setMinimumSize(minimumSizeHint());
}

void EDatas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Text1 is null until the constructor has made it.
    if (Text1 && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        fitTheDate();
}

QString EDatas::LongData() const
{
    const QDate date = DateReader::readDayFirst(m_conteudo);
    if (!date.isValid())
        return QString();
    // The first two characters are the day, because the kept date has its day padded to two
    // digits.
    return m_conteudo.left(2) + QStringLiteral(" de ") + EDiv::Meses(date.month(), true)
        + QStringLiteral(" de ") + QString::number(date.year()).rightJustified(4, u'0');
}

// How the typed text is completed, by its length L (blanks around it not
// counted) and whether it holds a "-" (p: the position of the first one):
//   L 0        empty
//   L 1-2      day; this month and year             (a "-": refused)
//   L 3        day 1-2, month 3                      (a "-": refused)
//   L 4, 5     day 1-2, month 3-4, unchecked here    (a "-": day before it,
//              month the 4-p / 5-p characters after it)
//   L 6        day, month, two-digit year, unchecked (a "-": as for 5)
//   L 8        day, month, year 5-8, unchecked       (a "-": a whole date)
//   L 7, 9     refused
//   L 10 up    a whole date
// Parts become two characters; a missing month or year is today's. The
// unchecked rows are refused on leaving when they make no date.
void EDatas::ValidaData()
{
    const QString text = Text1->text().trimmed();
    const qsizetype length = text.size();
    // Counted from 1, so that 0 means no dash; p is then also the zero-based index of the
    // character after the dash.
    const qsizetype p = text.indexOf(u'-') + 1;
    const bool dash = p > 0;
    const QDate today = Clock::today();
    const QString thisYear = QString::number(today.year()).rightJustified(4, u'0');
    const QString thisMonth = QString::number(today.month()).rightJustified(2, u'0');

    if (length == 0) {
        m_conteudo.clear();
        Text1->clear();
        return;
    }

    QString day;
    QString month = thisMonth;
    QString year = thisYear;
    bool twoDigitYear = false;
    bool checked = true;
    bool wholeDate = false;
    switch (length) {
    case 1:
    case 2:
    case 3:
        if (dash) {
            refuse();
            return;
        }
        day = text.left(2);
        // "123" is day 12 and month "3", which twoCharacters() later makes "03".
        if (length == 3)
            month = text.mid(2, 1);
        break;
    case 4:
    case 5:
    case 6:
        if (dash) {
            day = text.left(p - 1);
            // For "5-12" p is 2: the day is the one character before the dash and the month is
            // mid(2, 2), "12".
            month = text.mid(p, (length == 4 ? 4 : 5) - p);
        } else {
            day = text.left(2);
            month = text.mid(2, 2);
            // The result is kept even when it is no date: "31132024" leaves "31-13-2024" in
            // Conteudo until leave() refuses it.
            checked = false;
            if (length == 6) {
                year = text.mid(4, 2);
                twoDigitYear = true;
            }
        }
        break;
    case 8:
        if (dash) {
            wholeDate = true;
        } else {
            day = text.left(2);
            month = text.mid(2, 2);
            year = text.mid(4, 4);
            checked = false;
        }
        break;
    case 7:
    case 9:
        refuse();
        return;
    // The box's own shown text comes back this way: after Enter the field holds "12-mar-2011", and
    // leaving it reads those 11 characters to the same date.
    default:
        wholeDate = true;
        break;
    }

    if (wholeDate) {
        const QDate date = DateReader::readDayFirst(text);
        if (!date.isValid()) {
            refuse();
            return;
        }
        display(DateText::toScreen(date));
        return;
    }

    QString conteudo = twoCharacters(day) + u'-' + twoCharacters(month) + u'-' + year;
    if (twoDigitYear) {
        // Reading and rewriting gives the year its century: "120311" becomes "12-03-11" and then
        // "12-03-2011". A text that is no date stays as it is for leave() to refuse.
        const QDate date = DateReader::readDayFirst(conteudo);
        if (date.isValid())
            conteudo = DateText::toScreen(date);
    }
    if (checked && !readsAsDate(conteudo)) {
        refuse();
        return;
    }
    display(conteudo);
}

void EDatas::display(const QString &conteudo)
{
    m_conteudo = conteudo;
    const QDate date = DateReader::readDayFirst(conteudo);
    // A text that is no date is shown as it stands, so the user sees what leave() is about to
    // refuse.
    Text1->setText(date.isValid() ? DateReader::toShortMonthText(date) : conteudo);
}

void EDatas::refuse()
{
    Dialogs::message(MessageIcon::None, QStringLiteral("Data Inválida !"));
    Text1->clear();
    m_conteudo.clear();
    // This can run while the field is losing the focus, so the call is queued to take the focus
    // back after that change is over. Text1 as context drops the call if the field is destroyed
    // first.
    QMetaObject::invokeMethod(Text1, [edit = Text1] { edit->setFocus(Qt::OtherFocusReason); },
                              Qt::QueuedConnection);
}

void EDatas::leave()
{
    ValidaData();
    const QString text = Text1->text();
    // ValidaData() empties the field when it refuses, so the blank test keeps the message from
    // appearing twice.
    if (text.trimmed().isEmpty() || readsAsDate(text))
        return;
    refuse();
}

void EDatas::step(int days)
{
    // Counts from the last kept date, not from text still being typed, which display() overwrites.
    // With no valid kept date nothing happens.
    const QDate date = DateReader::readDayFirst(m_conteudo);
    if (!date.isValid())
        return;
    display(DateText::toScreen(date.addDays(days)));
}

void EDatas::ReadProperties(const QVariantMap &p)
{
    // The order matters: a stored Conteudo replaces today's date set here, and a missing one
    // empties the box until showEvent() puts today in again.
    setDataSys(propertyOf(p, QStringLiteral("DataSys"), false).toBool());
    setConteudo(propertyOf(p, QStringLiteral("Conteudo"), QString()).toString());
    setEnabled(propertyOf(p, QStringLiteral("enabled"), true).toBool());
    setFonte(propertyOf(p, QStringLiteral("Fonte"), Fonte()).value<QFont>());
}

QVariantMap EDatas::WriteProperties() const
{
    QVariantMap p;
    if (m_dataSys)
        p.insert(QStringLiteral("DataSys"), true);
    if (!m_conteudo.isEmpty())
        p.insert(QStringLiteral("Conteudo"), m_conteudo);
    if (!isEnabled())
        p.insert(QStringLiteral("Enabled"), false);
    p.insert(QStringLiteral("Fonte"), Fonte());
    return p;
}

bool EDatas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Text1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The field handles the event first, so that its own focus handling cannot undo the text
        // and selection set next. Calling event() directly does not pass through this filter
        // again, and returning true keeps the event from being handled twice.
        Text1->event(event);
        Text1->setText(m_conteudo);
        Text1->selectAll();
        return true;
    case QEvent::FocusOut:
        // The event still goes on to the field afterwards, since the base filter returns false.
        leave();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        if (KeyAscii::selectsAll(key)) {
            Text1->selectAll();
            return true;
        }
        const int ascii = KeyAscii::of(key);
        if (ascii == 0)
            return false; // Left, Right, Home, Delete edit as usual
        if (ascii == 13 || ascii == 27) {
            ValidaData();
            int code = ascii;
            emit KeyPress(code);
            return true;
        }
        // Returning true swallows the key: letters never get in by typing, so months are typed as
        // numbers.
        const bool accepted = ascii == 8 || ascii == '-' || (ascii >= '0' && ascii <= '9');
        return !accepted;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
            // Events still pending, such as the focus return queued by refuse(), run before the
            // text is selected.
            QCoreApplication::processEvents();
            Text1->selectAll();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void EDatas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Text1->setGeometry(0, 0, width() - kSpinnerWidth, height());
    UpButton->setGeometry(width() - kSpinnerWidth, 0, kSpinnerWidth, height() / 2);
    // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
    DownButton->setGeometry(width() - kSpinnerWidth, height() / 2, kSpinnerWidth, height() - height() / 2);
}

void EDatas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on each show event, so a date chosen before the box was hidden gives way to today's.
    if (m_dataSys)
        setConteudo(DateText::toScreen(Clock::today()));
}

} // namespace wk
