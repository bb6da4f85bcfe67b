#pragma once

#include "agency/TabelaEditor.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {

class Valor;

// The ship editor "Tabela de Navios": the ships the agency serves
// (NavlorNavios), codes of 5 characters. Beside code and name a ship carries
// an address, a postal code of TabPostal (checked when its box is left, and
// required), its master, shipowner, port, gross tonnage, call sign and an
// observation; its columns and reads are in NavlorNaviosData.
class frmTabNavios : public TabelaEditor
{
    Q_OBJECT

public:
    static const QString kNome; // "frmTabNavios"

    explicit frmTabNavios(QWidget *parent = nullptr);

    QLineEdit *txtMorada = nullptr;
    QLineEdit *txtLocal = nullptr;
    QLineEdit *txtCodPost = nullptr;
    QPushButton *cmdCodPost = nullptr;
    QLabel *lblCodPost = nullptr;
    QLineEdit *txtComandante = nullptr;
    QLineEdit *txtArmador = nullptr;
    QLineEdit *txtPorto = nullptr;
    Valor *evalTonelagem = nullptr;
    QLineEdit *txtCallSign = nullptr;
    QPlainTextEdit *txtObserva = nullptr;

public slots:
    void txtCodPost_LostFocus();
    void cmdCodPost_Click();

protected:
    void limpaCampos() override;
    void preencheCampos(const Recordset &rs) override;
    QList<TabelaEditorDados::Campo> camposGravacao() const override;
    QList<QWidget *> camposObrigatorios() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace wk
