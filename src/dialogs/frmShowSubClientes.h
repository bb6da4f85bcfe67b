#pragma once

#include "dialogs/DialogoAjuda.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// "Lista de Sub Clientes": a client and, under it, its sub-clients (the
// clients SubClientes lists under it), from which the user chooses one node;
// with check boxes the user may also mark several, whose codes are left in
// Session::SubClientesMarcados. The opener calls LoadSubClientes, which loads
// the window, fills it, shows it modally, reads the answer and unloads it.
// The tree's reads live in SubClientesArvore.
//
// One program-wide instance, loaded by LoadSubClientes and unloaded once the
// answer is read; the close box answers as "Fechar" does.
class frmShowSubClientes : public DialogoAjuda
{
    Q_OBJECT

public:
    static const QString kCaption; // "Lista de Sub Clientes"

    // The answer of LoadSubClientes.
    struct Escolha
    {
        // The code (tag) of the selected node when the user chose; "" when
        // the window was closed without a choice or no node was selected.
        QString Codigo;
        // True when the window was closed without choosing.
        bool blnCancelou = true;
        // Session::SubClientesMarcados after the call: the codes checked at
        // this choice, or those of the last "Selecionar" when cancelled.
        QStringList SubClientesMarcados;
    };

    // Shows the tree of strCliente and returns the user's choice. With blnCli
    // the client's node is preselected, otherwise the node of strSubCliente
    // (compared trimmed; the last such row wins); blnSub has no effect;
    // blnComCheckBox shows a check box on every node.
    static Escolha LoadSubClientes(const QString &strCliente, const QString &strSubCliente, bool blnCli,
                                   bool blnSub, bool blnComCheckBox = false);

    // The loaded window, loading it when needed.
    static frmShowSubClientes &instance();
    static bool isLoaded();
    // Ends the instance (nothing when it is not loaded).
    static void Unload();

    // A node's key ("K0", "K17") and tag (its code).
    static QString Chave(const QTreeWidgetItem *no);
    static QString Tag(const QTreeWidgetItem *no);
    // The node with that key; nullptr when there is none.
    QTreeWidgetItem *No(const QString &chave) const;

    QTreeWidget *TreeView1 = nullptr;
    QPushButton *cmdSelecionar = nullptr;
    QPushButton *cmdFechar = nullptr;

public slots:
    void cmdSelecionar_Click();
    void cmdFechar_Click();
    void TreeView1_DblClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmShowSubClientes(QWidget *parent = nullptr);

    void Form_Load();
    // After the key filter, every typed key expands the selected node.
    void Form_KeyPress();
    QTreeWidgetItem *seleccionado() const;

    bool m_blnEscolheu = false;
};

} // namespace wk
