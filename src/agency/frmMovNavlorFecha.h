#pragma once

#include "platform/Money.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class EDatas;
class Valor;

// "Encerramento do Documento": the closing of an open agency document. The
// document form fills it (Mostra) with the closing date (today), the
// ship-ledger type of the agency configuration, the document's type,
// currency, advance and revenue total; the dialog proposes the next number of
// each type at its first activation, shows the amounts in the default and the
// chosen currency, and takes the bank and the account. "&Processar" checks
// the boxes and runs the closing (EncerramentoDocumento) and, once it has
// committed, offers the print and closes; "&Cancelar" leaves the document
// open.
class frmMovNavlorFecha : public QDialog
{
    Q_OBJECT

public:
    // What the document form puts into the dialog.
    struct Documento
    {
        QString strCliente;      // the shipowner (txtCliente)
        QString strNavio;        // the ship (txtNavio)
        QString strTipo;         // the document's type (txtTipo)
        QString strCambio;       // its currency
        Money curAdiantamento;   // its advance
        Money curReceitas;       // its revenue total
    };

    static const QString kCaption; // "Encerramento do Documento"

    // Fills the dialog with the document and shows it modally; true when the
    // document was closed.
    static bool Mostra(const Documento &doc);

    explicit frmMovNavlorFecha(QWidget *parent = nullptr);

    // Fills the boxes as the document form does before showing the dialog.
    void Preenche(const Documento &doc);
    // True once a closing has committed.
    bool Encerrado() const { return m_encerrado; }

    // Recomputes the four derived amounts of the grid.
    void Calculos();

    EDatas *edatData = nullptr;
    QLineEdit *txtTipoAgencia = nullptr;
    QLabel *lblTipoAgencia = nullptr;
    QLineEdit *txtNumeroAgencia = nullptr;
    QLineEdit *txtTipoGestao = nullptr;
    QLabel *lblTipoGestao = nullptr;
    QLineEdit *txtNumeroGestao = nullptr;
    QLineEdit *txtCambio = nullptr;
    QPushButton *cmdCambio = nullptr;
    QLabel *lblDescCambio[2] = {};
    Valor *evalSaldo_Euro = nullptr;
    Valor *evalAdianta_Euro = nullptr;
    Valor *evalBL_Euro = nullptr;
    Valor *evalSaldo_Cambio = nullptr;
    Valor *evalAdianta_Cambio = nullptr;
    Valor *evalBL_Cambio = nullptr;
    QLineEdit *txtBanco = nullptr;
    QLineEdit *txtConta = nullptr;
    QPushButton *cmdProcessar = nullptr;
    QPushButton *cmdCancelar = nullptr;

    // The rate (Cambios.Valor) of the currency in txtCambio.
    Money curValorCambio;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void txtTipoAgencia_Validate();
    void txtTipoGestao_Validate();
    void txtNumeroAgencia_LostFocus();
    void txtNumeroGestao_LostFocus();
    void txtCambio_LostFocus();
    void cmdCambio_Click();
    void evalAdianta_Euro_LostFocus();
    void edatData_LostFocus();
    void cmdProcessar_Click();
    void cmdCancelar_Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Steps 1 to 17 of "&Processar": true when the closing committed.
    bool Processa();
    void ImprimeDocumento();

    QString m_cliente;
    QString m_navio;
    QString m_anoEncerrado;
    bool m_carregado = false;
    bool m_encerrado = false;
};

} // namespace wk
