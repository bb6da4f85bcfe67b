#pragma once

#include "agency/TabelaEditor.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {

// The provisions editor "Tabela de Clientes": the clients and ships to which
// provisions are delivered (GenerosClientes), codes of 10 characters. Beside
// code and name a client carries an address, a postal code of TabPostal
// (checked when its box is left, and required), telephone, fax, a taxpayer
// number (a warning when it holds more than digits), a contact and notes;
// its columns are in GenerosClientesData. A new code that another
// workstation saved while this one was adding gets the code check's answer.
class frmTabClientes : public TabelaEditor
{
    Q_OBJECT

public:
    static const QString kNome; // "frmTabClientes"

    explicit frmTabClientes(QWidget *parent = nullptr);

    QLineEdit *txtMorada = nullptr;
    QLineEdit *txtLocal = nullptr;
    QLineEdit *txtCodPost = nullptr;
    QPushButton *cmdCodPost = nullptr;
    QLabel *lblCodPost = nullptr;
    QLineEdit *txtTelefone = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtContribuinte = nullptr;
    QLineEdit *txtContacto = nullptr;
    QPlainTextEdit *txtObserva = nullptr;

public slots:
    void txtCodPost_LostFocus();
    void cmdCodPost_Click();
    void txtContribuinte_LostFocus();

protected:
    void limpaCampos() override;
    void preencheCampos(const Recordset &rs) override;
    QList<TabelaEditorDados::Campo> camposGravacao() const override;
    QList<QWidget *> camposObrigatorios() const override;
    void gravacaoFalhou(const ErrorInfo &erro) override;
};

} // namespace wk
