#pragma once

#include <QDialog>
#include <QVariant>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// The one-value editor: the caller names a field, gives its content and
// picks the editor (amount, whole number, date, free text, amount kept as
// formatted text); the answer is the new value, or "*VAZIO*" when the user
// cancels or no editor was picked.
class frmAlterarConteudos : public QDialog
{
    Q_OBJECT
public:
    static const QString kVazio; // "*VAZIO*"

    explicit frmAlterarConteudos(QWidget *parent = nullptr);

    // Shows the editor modally. The answer: the amount editor's number
    // (a double, its text read with "," grouping thousands and "." before
    // the decimals), the whole-number editor's leading number (a double),
    // or the text of the date, free-text or formatted-amount editor. With
    // several editors picked they lie on one another and the last of them in
    // that order answers. "&Cancelar", the close box or no editor: "*VAZIO*".
    static QVariant Carregar(const QString &strNome_LBL, const QString &strConteudo_G, bool blnValor,
                             bool blnInteiro, bool blnData, bool blnTexto,
                             const QString &strCaption_Form = QStringLiteral("Alterar Conteúdo"),
                             bool blntxtValor = false, long lngNumDecimais_ = 2);

    void prepara(const QString &strNome_LBL, const QString &strConteudo_G, bool blnValor, bool blnInteiro,
                 bool blnData, bool blnTexto, const QString &strCaption_Form, bool blntxtValor,
                 long lngNumDecimais_);
    // The answer once the window has hidden itself.
    QVariant resposta() const;

    // The number at the start of a text ("." as decimal mark, an optional
    // exponent; blanks, tabs and line feeds skipped); 0 when there is none.
    static double NumeroInicial(const QString &text);
    // A number in its shortest text, "." as decimal mark.
    static QString TextoNumero(double value);

    QLabel *lblCampoAlterar = nullptr;
    QLineEdit *evalValor = nullptr;
    QLineEdit *eintInteiro = nullptr;
    QLineEdit *edatData = nullptr;
    QLineEdit *txtTexto = nullptr;
    QLineEdit *txtValor = nullptr;
    QFrame *lnLinha = nullptr;
    QPushButton *cmdAceitar = nullptr;
    QPushButton *cmdCancelar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QLineEdit *editor(const QString &name, const QString &text, Qt::Alignment alignment);
    void leave(QLineEdit *edit);
    void cmdAceitar_Click();
    void cmdCancelar_Click();

    bool m_cancelado = false;
    bool m_fechado = false;
    bool m_dataRecusada = false;
    long m_numDecimais = 2;
};

} // namespace wk
