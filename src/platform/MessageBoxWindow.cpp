/*
 * Turns a message request into a Qt message box and its outcome back into an answer. The
 * constructor adds one button per requested answer and records the pair; once the box has closed,
 * answer() looks the clicked button up among those pairs, falling back on the request's escape
 * answer.
 */
#include "platform/MessageBoxWindow.h"

#include "platform/ProgramInfo.h"
#include "platform/QtDialogHost.h"
#include "platform/TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace wk {

namespace {

QMessageBox::StandardButton standardButtonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Abort: return QMessageBox::Abort;
    case MessageAnswer::Retry: return QMessageBox::Retry;
    case MessageAnswer::Ignore: return QMessageBox::Ignore;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    // Reached only by a value without a case above.
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxWindow::MessageBoxWindow(const MessageRequest &request, QWidget *parent)
    : QMessageBox(parent), m_escape(request.escapeAnswer())
{
    setIcon(qtIconOf(request.icon));
    setWindowTitle(request.title.isEmpty() ? ProgramInfo::title() : request.title);
    setText(request.text);
    // Plain text keeps characters such as "<" in a message from being read as markup.
    setTextFormat(Qt::PlainText);

    for (MessageAnswer answer : request.answers()) {
        QAbstractButton *button = addButton(standardButtonOf(answer));
        button->setText(QtDialogHost::captionOf(answer));
        m_buttons.append({button, answer});
    }
    // Default and escape buttons are named by their standard button, which Qt finds only among
    // buttons already added, so both calls must follow the loop.
    setDefaultButton(standardButtonOf(request.defaultAnswer()));
    setEscapeButton(standardButtonOf(request.escapeAnswer()));

    // The box takes the width of its layout: a strut across its columns
    // holds it to what the title needs. Laid last, once the icon and the text
    // have made the box's layout.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        const QMargins margins = grid->contentsMargins();
        // The layout adds its margins around the strut, so they are taken off first: a title
        // needing 300 with margins of 11 each side leaves 278.
        const int strut = TitleBar::width(windowTitle()) - margins.left() - margins.right();
        // The strut goes in a new row below the existing ones, zero high and spanning every
        // column, so it affects the width alone.
        grid->addItem(new QSpacerItem(strut, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

MessageAnswer MessageBoxWindow::answer() const
{
    for (const auto &[button, answer] : m_buttons) {
        if (clickedButton() == button)
            return answer;
    }
    // No recorded button was clicked, so the closing counts as the escape answer.
    return m_escape;
}

} // namespace wk
