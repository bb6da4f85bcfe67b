#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wk {

// The confirmation box: a message and two answer buttons whose captions the
// caller chooses, with an optional "&Cancelar". Its layout grows with the
// message (designed in twips, see Twips).
class frmMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);

    // Asks the question; returns 1 or 2 for the first or second button, 0 for
    // "&Cancelar". intBotao_Default (0 to 2) is the button that has the focus
    // when the box opens; another value leaves it on the first button. Enter
    // chooses the focused button, Escape "&Cancelar" (nothing while it is
    // hidden, so that a two-answer question always gets 1 or 2).
    static int Mensagem_int(const QString &strMensagem, int intBotao_Default = 1,
                            const QString &strCaption_Botao1 = QStringLiteral("&Sim"),
                            const QString &strCaption_Botao2 = QStringLiteral("&Não"),
                            bool blnApareceBotCancelar = true);

    // Fills and lays out the box for a question (steps before showing it).
    void prepara(const QString &strMensagem, int intBotao_Default, const QString &strCaption_Botao1,
                 const QString &strCaption_Botao2, bool blnApareceBotCancelar);
    int resposta() const { return m_resposta; }

    // cmdOpcao[1], cmdOpcao[2]: the answers; cmdOpcao[0]: "&Cancelar".
    QPushButton *cmdOpcao[3] = {};
    QLabel *lblMensagem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void cmdOpcao_Click(int index);

    int m_resposta = 0;
};

} // namespace wk
