#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace wk {

// "Controlo de Documentos Vencidos": tells why a movement of a client with
// overdue documents is refused (the first line blinking) and lets the user
// named in the client's DocVencUtilizador unlock it with his password, which
// the server checks by opening the company with that user's login. The only
// ways out are "Ok" (answer 0) and an accepted password (answer 1).
class frmClienteBloqueioDocumentos_ALERT : public QDialog
{
    Q_OBJECT
public:
    explicit frmClienteBloqueioDocumentos_ALERT(QWidget *parent = nullptr);

    // Shows the alert modally for the client and returns its answer.
    // strMensagem2 comes back with CR LF, "( ", the client's name and " )"
    // appended when the client exists.
    static int Mensagem_Vencimentos_int(const QString &strMensagem1, QString &strMensagem2,
                                        const QString &strCliente);

    void prepara(const QString &strMensagem1, QString &strMensagem2, const QString &strCliente);
    int resposta() const { return m_intResposta; }

    QLabel *lblMensagem1 = nullptr;
    QLabel *lblMensagem2 = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdDesbloquear = nullptr;
    QFrame *fraControlo = nullptr;
    QLabel *lblUtilizadorCodigo = nullptr;
    QLabel *lblUtilizadorLogin = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdConfirma = nullptr;
    QTimer *tmrMensagem = nullptr;

protected:
    void reject() override;

private:
    void cmdOk_Click();
    void cmdDesbloquear_Click();
    void cmdConfirma_Click();
    void tmrMensagem_Timer();

    QString m_strCliente;
    int m_intResposta = 0;
};

} // namespace wk
