#pragma once

#include "agency/VigiaCaixas.h"
#include "provisions/GuiaGeneros.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk {

class EDatas;

// "Movimentação (Impressão de Guias)": the provisions delivery guides. A
// child form of the main window, opened through the access gate.
//
// The header frame (number, issue date, client) is enabled while a guide is
// being chosen, the lines frame while one is open: a number typed, searched
// ("&P") or proposed ("&X") opens the stored guide when the number box is
// left, or, with a client and a date, a new one by "Abrir Documento", which
// its first line stores. Lines are added through frmMovProGeneros and
// deleted here; the closing and printing is frmMovGenerosFecha's. The data
// work is MovGeneros' and MovProGeneros'.
//
// Access keys move no focus: every command first completes the box that has
// the focus, as leaving it would, and stops when that box refuses what it
// holds.
class frmMovGeneros : public QWidget
{
    Q_OBJECT

public:
    static const QString kNome;
    static const QString kCaption;

    explicit frmMovGeneros(QWidget *parent = nullptr);

    // Nothing while the access rights are being registered; otherwise the
    // program icon and place and the line list's columns. Runs at the first
    // show.
    void Form_Load();

    // The guide the boxes name: number, client, issue date.
    GuiaGeneros Guia() const;
    // Whether the open guide had no header when it was opened (a new number
    // by "Abrir Documento", or a guide whose last line was deleted): its
    // first line stores it, under the next free number when another
    // workstation has taken this one meanwhile.
    bool GuiaNova() const { return m_guiaNova; }

    // Reloads the list from the lines of the number in the box.
    void CarregaLinhas();

    QGroupBox *fraCabeca = nullptr;
    QLineEdit *txtGuia = nullptr;
    QPushButton *cmdPesqGuias = nullptr;
    QPushButton *cmdProximo = nullptr;
    EDatas *edatDataEmissao = nullptr;
    QLineEdit *txtCliente = nullptr;
    QPushButton *cmdCliente = nullptr;
    QLabel *lblCliente = nullptr;
    QPushButton *cmdAbrirDoc = nullptr;

    QGroupBox *fraLinhas = nullptr;
    QTreeWidget *lvwLista = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdSairProc = nullptr;
    QPushButton *cmdFechar = nullptr;

public Q_SLOTS:
    void txtGuia_LostFocus();
    void txtCliente_Validate();
    void cmdPesqGuias_Click();
    void cmdProximo_Click();
    void cmdCliente_Click();
    void cmdAbrirDoc_Click();
    void cmdAdicionar_Click();
    void cmdEliminar_Click();
    void cmdImprimir_Click();
    void cmdSairProc_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The guide search, as "&P" runs it.
    void PesquisaGuias();
    // A stored guide into the boxes, its lines into the list, the lines
    // frame open.
    void AbreGuia(const QString &numero, const QString &cliente, const QString &data);
    // One frame enabled, the other disabled.
    void Frames(bool cabecalho);
    // The number into its box without emptying the client (the guide's own
    // number, taken when its line was saved).
    void MostraNumero(const QString &numero);
    // The box with the focus completed as if left; false when it refused
    // what it held, or when the command's button is no longer enabled.
    bool ConcluiCaixaActiva(const QWidget *botao);

    bool m_carregado = false;
    bool m_guiaNova = false;
    // Leaving a box runs its rule; a command completes the box first.
    VigiaCaixas m_caixas{this};
    bool m_mantemCliente = false;
};

} // namespace wk
