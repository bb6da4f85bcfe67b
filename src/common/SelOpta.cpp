/*
 * Fills a drop-down from a coded list and translates between its lines and their keys.
 * CarregaLista splits the text into parallel key and caption lists, and Chave and setChave use the
 * key list to go from line to key and back. Selections made in code go through selectLine, which
 * raises SelClick just as a user's pick does. Key presses in the inner box are offered to KeyPress
 * listeners before the box sees them.
 */
#include "common/SelOpta.h"

#include "common/KeyAscii.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>

namespace wk {

namespace {

// A missing name gives an invalid variant, which lets callers tell it from a stored value and
// apply their default.
QVariant propertyOf(const QVariantMap &properties, const QString &name)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

SelOpta::SelOpta(QWidget *parent)
    : QWidget(parent)
{
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->move(0, 0);
    Combo1->installEventFilter(this);
    // activated comes only from the user's picks, so selectLine has to emit SelClick itself.
    connect(Combo1, &QComboBox::activated, this, [this](int) { emit SelClick(); });
    setFocusProxy(Combo1);
    resize(Combo1->sizeHint().width(), Combo1->sizeHint().height());
}

bool SelOpta::setLista(const QString &vNewValue)
{
    m_lista = vNewValue;
    return CarregaLista(vNewValue);
}

bool SelOpta::CarregaLista(const QString &text)
{
    if (text.isEmpty())
        return true;
    const qsizetype n = text.count(u';');
    // One slot more than there are entries, as slot 0 stays empty: "R:Receita;D:Despesa;" has two
    // semicolons and gives three slots, with R at 1 and D at 2.
    m_keys = QStringList(n + 1);
    m_captions = QStringList(n + 1);
    m_loaded = true;
    Combo1->blockSignals(true);
    Combo1->clear();
    qsizetype start = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype end = text.indexOf(u';', start);
        const QString entry = text.mid(start, end - start);
        start = end + 1;
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0) {
            // Adding the first item to an empty combo box makes it current, so the selection is
            // cleared explicitly.
            Combo1->setCurrentIndex(-1);
            Combo1->blockSignals(false);
            return false;
        }
        m_keys[i] = entry.left(colon);
        m_captions[i] = entry.mid(colon + 1);
        Combo1->addItem(m_captions[i]);
    }
    Combo1->blockSignals(false);
    if (Combo1->count() == 0)
        return false;
    selectLine(0);
    return true;
}

void SelOpta::selectLine(int line)
{
    Combo1->setCurrentIndex(line);
    emit SelClick();
}

QString SelOpta::Chave() const
{
    // Combo lines count from 0 and keys from 1. No selection is -1, which becomes 0 and fails the
    // test below.
    const int index = Combo1->currentIndex() + 1;
    if (!m_loaded || index < 1 || index >= m_keys.size())
        return QString();
    return m_keys.at(index);
}

bool SelOpta::setChave(const QString &vNewValue)
{
    m_found = false;
    if (!m_loaded || Combo1->count() == 0)
        return false;
    const QString wanted = vNewValue.toUpper();
    // After a malformed list there are more key slots than lines; the second bound keeps the
    // search to lines that exist.
    for (int i = 1; i < m_keys.size() && i <= Combo1->count(); ++i) {
        if (m_keys.at(i).toUpper() == wanted) {
            m_found = true;
            selectLine(i - 1);
            return true;
        }
    }
    selectLine(0);
    return true;
}

QFont SelOpta::Fonte() const
{
    return Combo1->font();
}

void SelOpta::setFonte(const QFont &NewFont)
{
    Combo1->setFont(NewFont);
}

bool SelOpta::ReadProperties(const QVariantMap &properties)
{
    // Loading a non-empty, well-formed list selects its first line, so SelClick can be raised
    // while the settings are still being read.
    const bool listed = setLista(propertyOf(properties, QStringLiteral("Lista")).toString());
    const QVariant enabled = propertyOf(properties, QStringLiteral("Enabled"));
    setEnabled(enabled.isValid() ? enabled.toBool() : true);
    const QVariant font = propertyOf(properties, QStringLiteral("Fonte"));
    setFonte(font.isValid() ? font.value<QFont>() : Fonte());
    return listed;
}

QVariantMap SelOpta::WriteProperties() const
{
    QVariantMap properties;
    if (!m_lista.isEmpty())
        properties.insert(QStringLiteral("Lista"), m_lista);
    if (!isEnabled())
        properties.insert(QStringLiteral("Enabled"), false);
    properties.insert(QStringLiteral("Fonte"), Fonte());
    return properties;
}

bool SelOpta::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Combo1 && event->type() == QEvent::KeyPress) {
        return KeyAscii::levantaKeyPress(Combo1, this, static_cast<QKeyEvent *>(event),
                                         [this](int &code) { emit KeyPress(code); });
    }
    return QWidget::eventFilter(watched, event);
}

void SelOpta::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Combo1->resize(width(), Combo1->height());
    // The control takes the combo box's height whatever it is given. This resize brings a second
    // event, in which the heights agree, and so it ends there.
    if (height() != Combo1->height())
        resize(width(), Combo1->height());
}

} // namespace wk
