#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk {

// "Produtos Equivalentes": the products the company declared equivalent to a
// base product (ProdutosEquivalentes, read only), each with its description,
// state and stock, from which the user picks an equivalent or the base
// itself. The product lookup opens it through EquivalentesPicker (installed
// by ProgramWiring):
//  - free mode ("|" typed in a product field): the field starts with "\"
//    and the rest, so that leaving it searches the products by description;
//  - confirmed mode (a product that belongs to an equivalence): the list of
//    its base, only the rows whose Interactividade is 0; when there are none
//    the window is never shown.
// The reads live in ProdutosEquivalentesDados. Column widths are kept per
// user in UtilConfig_Div (form "frmProdutosEquivalentes", keys "Lvw_Coluna"
// + column number from 1, width in twips).
//
// One program-wide instance, loaded on first use and unloaded by
// Equivalencias_Produtos once the answer is read.
class frmProdutosEquivalentes : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;              // "Produtos Equivalentes"
    static const QString kColunas;              // the list's column specification
    static const QString kChaveColuna;          // "Lvw_Coluna"
    static const QString kSemProdutos;          // "Não tem Produtos para seleccionar!"
    static const QString kSemProdutoBase;       // "Não definiu o Produto Base!"

    // Shows the window modally and returns the chosen product's code, or ""
    // when it was closed without a choice. A non-blank strProdutoConfirmado_
    // selects confirmed mode (strProduto unused); otherwise a non-blank
    // strProduto is the search text the field starts with.
    static QString Equivalencias_Produtos(const QString &strProduto, const QString &strProdutoConfirmado_ = {});

    // The loaded window, loading it when needed.
    static frmProdutosEquivalentes &instance();
    static bool isLoaded();
    // Stores the column widths and ends the instance (nothing when it is not
    // loaded).
    static void Unload();

    // Reloads the list, the base product's stock and, when the field holds
    // an equivalent rather than a base, the base itself.
    void CarregaEquivalencias();

    QLineEdit *txtProdutoBase = nullptr;
    QPushButton *cmdProdutoBase = nullptr;
    QLabel *lblProdutoBase = nullptr;
    QLabel *lblExistencia = nullptr;
    QTreeWidget *lvwProdutos = nullptr;
    QPushButton *cmdSeleccionar_Equivalencia = nullptr;
    QPushButton *cmdSeleccionar_Base = nullptr;
    QPushButton *cmdFechar = nullptr;

public slots:
    void cmdFechar_Click();
    void cmdSeleccionar_Base_Click();
    void cmdSeleccionar_Equivalencia_Click();
    void cmdProdutoBase_Click();
    void lvwProdutos_DblClick();
    void txtProdutoBase_DblClick();
    void txtProdutoBase_GotFocus();
    void txtProdutoBase_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmProdutosEquivalentes(QWidget *parent = nullptr);

    void Form_Load();
    void Form_QueryUnload();
    void esconde();

    QString m_strProdutoConfirmado;
    bool m_blnCancelou = true;
    QString m_strEscolhido;
};

} // namespace wk
