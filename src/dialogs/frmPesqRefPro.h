#pragma once

#include "dialogs/CaixasReferencia.h"
#include "dialogs/DialogoAjuda.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// "Pesquisa de Referências do Produto": the search-criteria twin of the
// reference dialog frmTabRef. The user fills any of the eight reference codes
// and closes with "Pesquisa e Fecha", which hides the dialog; the caller then
// reads the code boxes (and their descriptions) and builds its own search.
// Every activation checks the eight fields in their fixed order; a check
// already under way (its own message boxes and the search window reactivate
// the dialog) is not started again.
//
// One program-wide instance, loaded hidden on first use; the dialog has no
// close box, so it stays loaded until Unload.
class frmPesqRefPro : public DialogoAjuda, public CaixasReferencia
{
    Q_OBJECT

public:
    static const QString kCaption; // "Pesquisa de Referências do Produto"

    static frmPesqRefPro &instance();
    static bool isLoaded();
    static void Unload();

    QPushButton *cmdFechar = nullptr;

    // Whether loading set the captions, icon and position (not while the
    // access-rights builder loads every form).
    bool carregouCompleto() const { return m_carregou; }

public slots:
    void cmdFechar_Click();
    // The leave handling of all eight fields, then pending messages once.
    void Form_Activate() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmPesqRefPro(QWidget *parent = nullptr);
    void Form_Load();

    bool m_carregou = false;
    bool m_aVerificar = false;
};

} // namespace wk
