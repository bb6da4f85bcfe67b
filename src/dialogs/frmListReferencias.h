#pragma once

#include "dialogs/DialogoAjuda.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace wk {

// "Lista de Referências": the references under which a product has been
// moved (ReferenciasProduto), one row per reference key, from which the user
// takes one into the reference dialog frmTabRef ("Seleciona a referência e
// Fecha ", or Enter or Escape in the list) or starts a new one there ("Nova
// Referência", which clears the dialog's codes and shows it).
//
// Protocol: write the product into lblProduto and the warehouse into
// lblArmazem, call Carregar, show the window modally (Dialogs::exec), then
// read frmTabRef. One program-wide instance; either button, and the close
// box, unload it.
class frmListReferencias : public DialogoAjuda
{
    Q_OBJECT

public:
    static const QString kCaption; // "Lista de Referências"

    static frmListReferencias &instance();
    static bool isLoaded();
    static void Unload();

    // Adds the product's references to the list (a blank product reads
    // nothing); rows already listed stay.
    void Carregar();

    QTreeWidget *lvwLista = nullptr;
    QPushButton *cmdFechar = nullptr;
    QPushButton *cmdNovaReferencia = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblArmazem = nullptr;

public slots:
    void cmdFechar_Click();
    void cmdNovaReferencia_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmListReferencias(QWidget *parent = nullptr);
    void Form_Load();
};

} // namespace wk
