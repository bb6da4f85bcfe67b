#pragma once

#include "common/SqlStatement.h"
#include "dialogs/CaixasReferencia.h"
#include "dialogs/DialogoAjuda.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class Valor;

// "Referência do Produto": one reference of a product (the seven attributes
// and the supplier, each checked by its lookup) with four carriers the user
// never sees: the product (lblProduto), the warehouse (lblArmazem), the
// quantity (evalQuantidade) and the cancel mark (lblCancelou, "0" or "1").
// A caller fills the carriers (and the codes, when it proposes a reference),
// calls ShowForm, and reads the codes and carriers once the dialog has hidden
// itself. "Continuar" builds the filter (Sql with SqlParametros) and makes
// ShowForm return true; "Cancelar" empties the filter, returns false and sets
// lblCancelou to "1". Every show of the dialog sets lblCancelou back to "0".
//
// One program-wide instance, loaded hidden on first use; the close box
// unloads it, so the next use starts afresh.
class frmTabRef : public DialogoAjuda, public CaixasReferencia
{
    Q_OBJECT

public:
    static const QString kCaption; // "Referência do Produto"

    static frmTabRef &instance();
    static bool isLoaded();
    static void Unload();

    // Shows or hides the supplier row, shows the dialog modally and returns
    // whether it was confirmed with "Continuar".
    static bool ShowForm(bool ShowFornece = true);

    // The filter of the filled codes: " AND <column> = ?" per code, in the
    // fixed order; empty when none is filled, when the dialog was cancelled
    // or not yet confirmed. Its values, in the order of the markers, are
    // SqlParametros().
    QString Sql() const { return m_sql.text; }
    QVariantList SqlParametros() const { return m_sql.params; }

    QPushButton *cmdFechar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblArmazem = nullptr;
    Valor *evalQuantidade = nullptr;
    QLabel *lblCancelou = nullptr;

public slots:
    void cmdFechar_Click();
    void cmdCancelar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    explicit frmTabRef(QWidget *parent = nullptr);
    void Form_Load();
    void MontaSql();
    void mostraFornecedor(bool mostra);

    SqlStatement m_sql;
    bool m_blnResultado = false;
};

} // namespace wk
