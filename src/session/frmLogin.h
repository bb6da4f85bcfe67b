#pragma once

#include "session/LoginCheck.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// The login window: the login and password of a server login (or, under the
// operating-system account, the account's name confirmed at once), the
// users picker, the "A" button that registers a user's access rights, and
// the way back to the company selection. The check itself is LoginCheck.
// One window at a time: instance() makes it on first use, and closing it
// (which stores the login) deletes it, so the next opening starts afresh.
class frmLogin : public QDialog
{
    Q_OBJECT

public:
    explicit frmLogin(QWidget *parent = nullptr);
    ~frmLogin() override;

    static frmLogin &instance();
    static bool isLoaded();

    // Prepares the shown window for a login: true after the choice of a
    // company, false after the main window's log-off.
    void Abrir(bool blnPrimeiraEntrada);

    static const QString kSection; // "frmLogin"
    static const QString kKey;     // "NomeUtilizador"

    QLabel *lblLabels[2] = {nullptr, nullptr};
    QLineEdit *txtLogin = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtCodigo = nullptr;
    QPushButton *cmdLogin = nullptr;
    QPushButton *cmdRecarregarAcessos = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

public slots:
    void cmdOk_Click();
    void cmdRecarregarAcessos_Click();
    void cmdLogin_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // What the check may do with this window: hide it and show it again.
    LoginCheck::Janela janelaDaVerificacao();

    void Form_Load();
    void txtLogin_LostFocus();
};

} // namespace wk
