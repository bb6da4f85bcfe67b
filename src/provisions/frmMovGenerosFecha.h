#pragma once

#include "agency/VigiaCaixas.h"
#include "provisions/GuiaGeneros.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {

// "Movimentação (Fecho/Impressão)": the closing and printing of a provisions
// delivery guide. The guide form opens it modally for the guide it shows:
//
//     frmMovGenerosFecha fecho(guia, this);
//     Dialogs::exec(fecho);
//
// It shows the guide's places and times of loading and unloading and its
// notes (the user's warehouse proposes both places while both are blank).
// "&Continuar" writes the five texts into the guide's header with the user
// and the server's time, then prints the guide (MovGenerosFechaData) and
// closes, whatever the print gives; "&Fechar" closes without a save or a
// print. No box of the dialog has a check of its own, so a shortcut pressed
// in any box takes its text as it stands.
class frmMovGenerosFecha : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Movimentação (Fecho/Impressão)"

    explicit frmMovGenerosFecha(const GuiaGeneros &guia, QWidget *parent = nullptr);

    QLineEdit *txtCarga = nullptr;
    QLineEdit *txtHoraCarga = nullptr;
    QLineEdit *txtDescarga = nullptr;
    QLineEdit *txtHoraDescarga = nullptr;
    QPlainTextEdit *txtObserva = nullptr;
    QPushButton *cmdContinuar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void cmdContinuar_Click();
    void cmdFechar_Click();

protected:
    // Losing the activation sends the main window's background picture back.
    void changeEvent(QEvent *event) override;
    // Escape in the notes (which take Enter for their lines) closes nothing:
    // the dialog closes through its buttons or its window's close box.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();

    GuiaGeneros m_guia;
    bool m_aFechar = false;
    // The one-line boxes select their whole text when they take the focus.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
