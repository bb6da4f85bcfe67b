#pragma once

#include "dialogs/DialogoAjuda.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// "Localização do produto": the storage location of a product line. The
// opener calls Carregar, shows it through Dialogs::exec, reads lblCancela
// ("0" continued, "1" cancelled, "" neither), txtLocalizacao and
// lblLocalizacao after a button has hidden it, and unloads it. It has no
// close box: only Continuar and Cancelar end it.
// One program-wide instance, loaded on first use.
class frmLocalizacao : public DialogoAjuda
{
    Q_OBJECT

public:
    static const QString kCaption; // "Localização do produto"
    static constexpr int kComprimentoLocalizacao = 5;

    static frmLocalizacao &instance();
    static bool isLoaded();
    static void Unload();

    // Proposes the location (LinhaProdutoAjudas::Localizacao) and checks it
    // as leaving the box does.
    void Carregar(const QString &strProduto, const QString &strArmazem, const QString &strTipo);

    QLineEdit *txtLocalizacao = nullptr;
    QPushButton *cmdLocalizacao = nullptr;
    QLabel *lblLocalizacao = nullptr;
    // Hidden: what the user chose.
    QLabel *lblCancela = nullptr;
    QPushButton *cmdFechar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    // A blank location takes the focus and the dialog stays; otherwise
    // lblCancela becomes "0" and the dialog hides.
    void cmdFechar_Click();
    // Empties the location, lblCancela becomes "1" and the dialog hides.
    void cmdCancelar_Click();
    // The search window of the locations.
    void cmdLocalizacao_Click();
    void txtLocalizacao_GotFocus();
    // Checks the location: a known one shows its description, an unknown
    // one gives the lookup's message and empties the box and the label.
    void txtLocalizacao_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmLocalizacao(QWidget *parent = nullptr);
    void Form_Load();
};

} // namespace wk
