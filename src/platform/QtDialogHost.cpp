#include "platform/QtDialogHost.h"

#include "platform/ProgramInfo.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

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

QString QtDialogHost::captionOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QStringLiteral("OK");
    case MessageAnswer::Cancel: return QStringLiteral("Cancelar");
    case MessageAnswer::Abort: return QStringLiteral("Anular");
    case MessageAnswer::Retry: return QStringLiteral("Repetir");
    case MessageAnswer::Ignore: return QStringLiteral("Ignorar");
    case MessageAnswer::Yes: return QStringLiteral("Sim");
    case MessageAnswer::No: return QStringLiteral("Não");
    }
    return {};
}

MessageAnswer QtDialogHost::message(const MessageRequest &request)
{
    QMessageBox box;
    box.setIcon(qtIconOf(request.icon));
    box.setWindowTitle(request.title.isEmpty() ? ProgramInfo::title() : request.title);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);

    QList<QPair<QAbstractButton *, MessageAnswer>> buttons;
    for (MessageAnswer answer : request.answers()) {
        QAbstractButton *button = box.addButton(standardButtonOf(answer));
        button->setText(captionOf(answer));
        buttons.append({button, answer});
    }
    box.setDefaultButton(standardButtonOf(request.defaultAnswer()));
    box.setEscapeButton(standardButtonOf(request.escapeAnswer()));

    box.exec();
    for (const auto &[button, answer] : buttons) {
        if (box.clickedButton() == button)
            return answer;
    }
    return request.escapeAnswer();
}

int QtDialogHost::execDialog(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace wk
