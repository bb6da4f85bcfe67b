#pragma once

#include "dialogs/DialogoAjuda.h"

class QPushButton;

namespace wk {

class Valor;

// "Tratamento de Área/Volume": a product line's quantity as an area or a
// volume, from a quantity and three measures (each 1 when loaded, shown with
// the company's quantity decimals). The opener shows it through
// Dialogs::exec, reads evalTotal (2 decimals, below the visible area) after
// Fechar has hidden it, and unloads it:
//
//     QPointer<frmCubicagem> w = &frmCubicagem::instance();
//     Dialogs::exec(*w);
//     const Money total = w ? w->evalTotal->valor() : Money();
//     frmCubicagem::Unload();
//
// The close box unloads it at once: the opener then reads no total (0).
// One program-wide instance, loaded on first use.
class frmCubicagem : public DialogoAjuda
{
    Q_OBJECT

public:
    static const QString kCaption; // "Tratamento de Área/Volume"

    static frmCubicagem &instance();
    static bool isLoaded();
    static void Unload();

    // Computes the total into evalTotal (LinhaProdutoAjudas::Cubicagem of
    // the four measures as their Valor reads them). A product out of the
    // range of an amount leaves a total of 0, never an earlier one, and
    // returns false.
    bool Calculos();

    Valor *evalQuantidade = nullptr;
    Valor *evalComprimento = nullptr;
    Valor *evalLargura = nullptr;
    Valor *evalAltura = nullptr;
    Valor *evalTotal = nullptr;
    QPushButton *cmdFechar = nullptr;

public slots:
    // Computes and hides the dialog; a total out of range keeps it open on
    // the quantity.
    void cmdFechar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmCubicagem(QWidget *parent = nullptr);
    void Form_Load();
    void Form_Activate() override;
};

} // namespace wk
