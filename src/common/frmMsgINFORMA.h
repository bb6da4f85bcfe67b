#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace wk {

// The information box: a text that sizes the window, and "O&K". It is the
// window of the program-wide error box.
class frmMsgINFORMA : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgINFORMA(QWidget *parent = nullptr);

    // Shows the message, one line per line break, aligned left ("E"), right
    // ("D") or centred (anything else), in the font strFonte, titled
    // strCaptionForm. Enter and Escape close it, except with
    // blnCursorNo_cmdFocus: then the focus starts on a button out of sight
    // that does nothing, so a key still held from the previous screen cannot
    // close it, and only "O&K" does.
    static void Informacao(const QString &strMensagem, const QString &strAlinhamentoTexto_E_C_D,
                           const QString &strCaptionForm = QStringLiteral("Informação"),
                           const QString &strFonte = QStringLiteral("MS Sans Serif"),
                           bool blnCursorNo_cmdFocus = false);

    // Fills, sizes and places the box (the steps before showing it).
    void prepara(const QString &strMensagem, const QString &strAlinhamentoTexto_E_C_D,
                 const QString &strCaptionForm, const QString &strFonte, bool blnCursorNo_cmdFocus);

    QPushButton *cmdFocus = nullptr;
    QPushButton *cmdOk = nullptr;
    QLabel *lblMensagem = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    bool m_okIsCancel = true;
};

} // namespace wk
