#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// The password prompt, optionally checked against an expected password.
class frmPassword : public QDialog
{
    Q_OBJECT
public:
    explicit frmPassword(QWidget *parent = nullptr);

    // Asks for a password under the message. With an expected password (not
    // blank) "&Validar Password" accepts only that exact text and otherwise
    // says "Password Inválida!" and stays; without one it accepts anything.
    // Returns the text typed; "&Fechar" and the close box give an empty text.
    // Enter in the box moves to "&Validar Password", Enter on a button
    // chooses it, Escape moves the focus back.
    static QString Password(const QString &strMensagem, const QString &strPasswordBase_);

    void prepara(const QString &strMensagem, const QString &strPasswordBase_);
    // The answer once the window has hidden itself.
    QString resposta() const;

    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdValidar = nullptr;
    QPushButton *cmdFechar = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblMensagem = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void cmdValidar_Click();
    void cmdFechar_Click();

    QString m_passwordBase;
    bool m_fechadoNaCaixa = false;
};

} // namespace wk
