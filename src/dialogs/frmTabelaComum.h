#pragma once

#include "dialogs/TabelaComumDados.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// The generic editor of a code table of the company (a code of 3 characters
// and a description of 25): the groups, families and sub-families of
// clients, suppliers and products. The opener sets the caption (xTitulo) and
// the table (xTabela) and shows it; the user lists, searches, adds, alters
// and deletes rows in one non-modal child window of the main window's
// workspace, with a list page "Consulta", a record page "Introdução /
// Alteração", a delete-confirmation panel and a search panel.
//
// The editor exists once in the program (instance()); closing it releases
// it, so the next opening starts afresh. It reads no rows when it loads: the
// list fills on Refresh, a search, a save or a deletion. Its data work is
// TabelaComumDados'; a code in use by a client, supplier or product, or a
// table other than the nine it knows, is never deleted.
class frmTabelaComum : public QWidget
{
    Q_OBJECT

public:
    static const QString kColunasLista;          // "Núm.Reg.,0/Código,1500/Descrição,5200/"
    static const QString kMensagemRegistoExistente; // " A T E N Ç Ã O !    Registo já existente."
    static const QString kMensagemFalhaGravacao; // "Ocorreu um erro ao tentar gravar o registo." CR "Tente Novamente."
    static const QString kMensagemEmUso;         // "Registo já inserido em Outras Fichas"

    // The program's editor: made and loaded (hidden) in a child window of
    // the main window's workspace on first use.
    static frmTabelaComum &instance();
    static bool isLoaded();

    // The caption, and the table every read and write uses (refused, when it
    // is not a plain name of a table of the company, before any statement).
    void xTitulo(const QString &texto);
    void xTabela(const QString &texto);
    // Shows the editor's window and makes it the active one.
    void Mostra();

    TabelaComumDados &dados() { return m_dados; }
    // The sort toggle: 0 when the window opens, flipped at each header click.
    int ordemLista() const { return m_intOrdem; }

    // --- Controls -------------------------------------------------------------
    QTabWidget *SSTab = nullptr;
    QTreeWidget *lvwLista = nullptr;
    QLabel *lblControlo = nullptr; // hidden: "", "N", "A" or "E"
    QFrame *fraBotoesC = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdPesquisar = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdFechar = nullptr;
    QLineEdit *txtCodigo = nullptr;
    QLineEdit *txtDescricao = nullptr;
    QFrame *fraBotoesI = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QFrame *frEliminacao = nullptr;
    QLabel *lblEliminacao = nullptr;
    QPushButton *cmdSim = nullptr;
    QPushButton *cmdNao = nullptr;
    QFrame *frProcura = nullptr;
    QLineEdit *txtPesq = nullptr;
    QRadioButton *optCodigo = nullptr;
    QRadioButton *optDescricao = nullptr;
    QPushButton *cmdProcurar = nullptr;

public slots:
    void Form_Load();
    void Form_Deactivate();
    void cmdAdicionar_Click();
    void cmdAlterar_Click();
    void cmdPesquisar_Click();
    void cmdRefresh_Click();
    void cmdEliminar_Click();
    void cmdFechar_Click();
    void cmdGravar_Click();
    void cmdCancelar_Click();
    void cmdSim_Click();
    void cmdNao_Click();
    void cmdProcurar_Click();
    void optCodigo_Click();
    void optDescricao_Click();
    void lvwLista_DblClick();
    void lvwLista_ColumnClick(int column);
    void txtCodigo_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmTabelaComum(QWidget *parent = nullptr);

    void mostraConsulta();
    void mostraRegisto();
    void mostraPainel(QFrame *painel, QWidget *foco);
    QTreeWidgetItem *linhaSeleccionada() const;

    TabelaComumDados m_dados;
    int m_intOrdem = 0;
};

} // namespace wk
