#pragma once

#include "agency/JanelaTabelaCodigos.h"
#include "dialogs/TabelaComumDados.h"

#include <QString>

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
// Its window is the code-table editors' one (JanelaTabelaCodigos).
class frmTabelaComum : public JanelaTabelaCodigos
{
    Q_OBJECT

public:
    static const QString kMensagemEmUso; // "Registo já inserido em Outras Fichas"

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

public slots:
    void Form_Load();
    void Form_Deactivate();
    void cmdAdicionar_Click() override;
    void cmdAlterar_Click() override;
    void cmdPesquisar_Click() override;
    void cmdRefresh_Click() override;
    void cmdEliminar_Click() override;
    void cmdFechar_Click() override;
    void cmdGravar_Click() override;
    void cmdCancelar_Click() override;
    void cmdSim_Click() override;
    void cmdNao_Click() override;
    void cmdProcurar_Click() override;
    void optCodigo_Click() override;
    void optDescricao_Click() override;
    void lvwLista_DblClick() override;
    void lvwLista_ColumnClick(int column) override;
    void txtCodigo_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmTabelaComum(QWidget *parent = nullptr);

    QTreeWidgetItem *linhaSeleccionada() const;

    TabelaComumDados m_dados;
    int m_intOrdem = 0;
};

} // namespace wk
