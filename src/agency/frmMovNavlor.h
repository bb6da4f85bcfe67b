#pragma once

#include "agency/DocumentoAgencia.h"
#include "agency/VigiaCaixas.h"
#include "platform/Money.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk {

class EDatas;
class Valor;

// "Entrada Movimentos Agência Marítima": the agency documents of a shipowner
// ("Armador") and a ship, of the type the agency configuration names
// (NavlorConfig.TipoMovGestao). A child form of the main window, opened
// through the access gate.
//
// Naming the shipowner and the ship runs the document choice (the hidden
// cmdCarregarDoc): the open document to work on ("Documento em Aberto"), a
// closed one to view ("Opção", the search window), or none, a new document
// that its first line creates. The form's mode lives in its controls:
//  - free: shipowner and ship editable, the frame enabled, add and change
//    shown;
//  - work mode: the open document loaded by "Trabalhar Documento", the
//    shipowner and ship boxes and buttons disabled;
//  - view mode: a closed document shown, the frame fraGeral disabled, add
//    and change hidden.
// Lines are added and changed through frmMovNavlorLanc, which reads the
// boxes of this form; the data work is DocumentoAgencia's.
class frmMovNavlor : public QWidget
{
    Q_OBJECT

public:
    static const QString kNome;
    static const QString kCaption;
    static const QString kSemTipo;

    explicit frmMovNavlor(QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon and place, the line list's columns, and the document type
    // of the configuration (none: "Não tem o tipo de Movimento definido nas
    // Configuração!" and the form unloads). Runs at the first show.
    void Form_Load();

    // Back to the free mode with every field empty but the type.
    void Limpa();
    // Reloads the lines and totals of the document the boxes name.
    void CarregaLinhas();

    // The key of the document the boxes name: the year is the date's
    // (empty while the document is open).
    DocumentoAgencia::Chave Chave() const;
    // The general data as the boxes hold them (dates "yyyy-mm-dd").
    DocumentoAgencia::DadosGerais DadosGerais() const;

    // The rate of the currency in txtCambio, read when the box is left and
    // when a document is loaded.
    Money curCambioValor;

    QGroupBox *fraGeral = nullptr;
    QLineEdit *txtCliente = nullptr;
    QPushButton *cmdCliente = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *txtNavio = nullptr;
    QPushButton *cmdNavio = nullptr;
    QLabel *lblNavio = nullptr;
    QLineEdit *txtCambio = nullptr;
    QPushButton *cmdCambio = nullptr;
    QLabel *lblDescCambio = nullptr;
    QLineEdit *txtTipo = nullptr;
    QLabel *lblTipo = nullptr;
    EDatas *edatData = nullptr;
    QLineEdit *txtNumero = nullptr;
    EDatas *edatArrival = nullptr;
    QLineEdit *txtHoraArrival = nullptr;
    EDatas *edatSaling = nullptr;
    QLineEdit *txtHoraSaling = nullptr;
    QLineEdit *txtCallingPort = nullptr;
    Valor *evalAdiantamento = nullptr;
    QPushButton *cmdPesquisarAdiantamento = nullptr;
    QPushButton *cmdActualizar = nullptr;
    QPushButton *cmdCarregarDoc = nullptr;

    Valor *evalDespesas = nullptr;
    Valor *evalReceitas = nullptr;
    Valor *evalSaldo = nullptr;
    QTreeWidget *lvwLista = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdSairProc = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtCliente_Validate();
    void cmdCliente_Click();
    void txtNavio_LostFocus();
    void cmdNavio_Click();
    void txtCambio_LostFocus();
    void cmdCambio_Click();
    void txtHoraArrival_Validate();
    void txtHoraSaling_Validate();
    void txtNumero_LostFocus();
    void cmdCarregarDoc_Click();
    void cmdPesquisarAdiantamento_Click();
    void cmdActualizar_Click();
    void cmdAdicionar_Click();
    void cmdAlterar_Click();
    void cmdSairProc_Click();
    void cmdFechar_Click();

private Q_SLOTS:
    void cmdEliminar_Click();
    void cmdImprimir_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Starts the closing of the shown document with what the closing dialog
    // is handed: shipowner, ship, type, currency, advance and revenue total.
    void AbreEncerramento(const QString &cliente, const QString &navio, const QString &tipo, const QString &cambio,
                          Money adiantamento, Money receitas);
    // A header's type, number, date and general data into the boxes.
    void CarregaDocumento(const DocumentoAgencia::Cabecalho &documento);

    bool m_carregado = false;
    // Leaving a box runs its rule.
    VigiaCaixas m_caixas{this};
};

} // namespace wk
