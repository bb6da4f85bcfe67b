/*
 * Builds a fixed-size question window whose three buttons all close it through answer(), which
 * leaves the choice in the hidden label retorno for the opener to read. The question and the
 * captions of the first two buttons start blank and are set from outside.
 */
#include "common/WAlert.h"

#include "common/Session.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace wk {

WAlert::WAlert(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WAlert"));
    setWindowIcon(Session::instance().imgIconeAplicacao);
    setFixedSize(337, 110);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 321, 57);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(16, 72, 97, 33);
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(120, 72, 97, 33);
    Command4 = new QPushButton(QStringLiteral("&Cancelar"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(224, 72, 97, 33);
    // Buttons in a dialog are auto-default, and Enter would press one; turned off, Enter gives no
    // answer.
    for (QPushButton *button : {Command1, Command2, Command4})
        button->setAutoDefault(false);

    // Starts as the Cancel answer, so a window closed before a button is pressed reads as
    // cancelled.
    retorno = new QLabel(QStringLiteral("0"), this);
    retorno->setObjectName(QStringLiteral("retorno"));
    retorno->hide();

    connect(Command1, &QPushButton::clicked, this, [this] { answer(QStringLiteral("1")); });
    connect(Command2, &QPushButton::clicked, this, [this] { answer(QStringLiteral("2")); });
    connect(Command4, &QPushButton::clicked, this, [this] { answer(QStringLiteral("0")); });
}

void WAlert::keyPressEvent(QKeyEvent *event)
{
    // QDialog would call reject() on Escape and close without an answer.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WAlert::answer(const QString &value)
{
    QCoreApplication::processEvents();
    // Written before done() ends the dialog. Cancel also ends as Accepted, so only this label
    // tells the answers apart.
    retorno->setText(value);
    done(QDialog::Accepted);
}

} // namespace wk
