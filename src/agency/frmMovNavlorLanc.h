#pragma once

#include "agency/VigiaCaixas.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class Valor;
class frmMovNavlor;

// "Lançamentos de Itens": adds a line to the document the agency document
// form shows (lblControlo "N"), or changes one (lblControlo "A", the line's
// NumRegisto in the hidden txtNumRegisto). The form prepares it through its
// controls and shows it modally; the dialog reads the document's key and
// general data from the form's boxes.
//
// "&Gravar" writes through DocumentoAgencia (a new line with its header in
// one transaction) and closes; a write that fails shows the error box
// ("Lançamentos de Itens -> Gravar") and the dialog stays. "&Fechar" writes
// nothing.
class frmMovNavlorLanc : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;

    explicit frmMovNavlorLanc(frmMovNavlor &documento, QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon, the centre of the screen and the company's decimals in
    // the amount boxes. Runs at the first show.
    void Form_Load();

    QLineEdit *txtItem = nullptr;
    QPushButton *cmdItem = nullptr;
    QLineEdit *txtItemDesc = nullptr;
    Valor *evalDespesas = nullptr;
    Valor *evalReceitas = nullptr;
    QLabel *lblControlo = nullptr;
    QLineEdit *txtNumRegisto = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtItem_LostFocus();
    void cmdItem_Click();
    void cmdGravar_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    frmMovNavlor &m_documento;
    bool m_carregado = false;
    // Leaving the item box looks the item up.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
