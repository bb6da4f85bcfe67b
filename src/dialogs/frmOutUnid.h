#pragma once

#include "dialogs/DialogoAjuda.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class Valor;

// "Outras Unidades": a product line's quantity in one of the product's other
// units (OutUnidades). The opener calls Carregar, shows it through
// Dialogs::exec, reads txtOutUni, lblOutUni and evalQuantidade after
// Continuar has hidden it, and unloads it; the close box unloads it at once
// (isLoaded() false: no unit, no quantity).
// One program-wide instance, loaded on first use.
class frmOutUnid : public DialogoAjuda
{
    Q_OBJECT

public:
    static const QString kCaption; // "Outras Unidades"
    static constexpr int kComprimentoUnidade = 5;

    static frmOutUnid &instance();
    static bool isLoaded();
    static void Unload();

    // Proposes the greatest unit the product's lines in the warehouse used
    // (LinhaProdutoAjudas::OutraUnidade) and checks it as leaving the box
    // does; without one the box stays as it was.
    void Carregar(const QString &strProduto, const QString &strArmazem);

    QLineEdit *txtOutUni = nullptr;
    QPushButton *cmdOutUni = nullptr;
    QLabel *lblOutUni = nullptr;
    Valor *evalQuantidade = nullptr;
    QPushButton *cmdFechar = nullptr;

public slots:
    // Hides the dialog when the quantity is above zero; otherwise the
    // quantity takes the focus and the dialog stays.
    void cmdFechar_Click();
    // The search window of the other units.
    void cmdOutUni_Click();
    void txtOutUni_GotFocus();
    // Checks the unit: a known one shows its description, an unknown one
    // gives the lookup's message and empties the box and the label.
    void txtOutUni_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmOutUnid(QWidget *parent = nullptr);
    void Form_Load();
};

} // namespace wk
