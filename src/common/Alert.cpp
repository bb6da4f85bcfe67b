/*
 * Builds a fresh WAlert for each question, runs it through Dialogs::exec and reads the answer from
 * the text of its retorno label.
 */
#include "common/Alert.h"

#include "common/WAlert.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace wk {

int Alert::DoAlert()
{
    WAlert window;
    window.Label1->setText(Messa);
    window.Command1->setVisible(!Opcao1.trimmed().isEmpty());
    window.Command2->setVisible(!Opcao2.trimmed().isEmpty());
    window.Command1->setText(Opcao1);
    window.Command2->setText(Opcao2);
    window.setWindowTitle(Titulo);
    Dialogs::exec(window);
    QCoreApplication::processEvents();
    // toInt gives 0 for an empty or non-numeric text, so that counts as cancel.
    return window.retorno->text().toInt();
}

} // namespace wk
