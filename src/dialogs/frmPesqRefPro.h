#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class LinhasReferencia;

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
class frmPesqRefPro : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Pesquisa de Referências do Produto"

    static frmPesqRefPro &instance();
    static bool isLoaded();
    static void Unload();

    LinhasReferencia *linhas = nullptr;
    QLineEdit *txtEstacao = nullptr;
    QLineEdit *txtSexo = nullptr;
    QLineEdit *txtRef = nullptr;
    QLineEdit *txtModelo = nullptr;
    QLineEdit *txtCor = nullptr;
    QLineEdit *txtTam = nullptr;
    QLineEdit *txtComp = nullptr;
    QLineEdit *txtFornece = nullptr;
    QLabel *lblEstacao = nullptr;
    QLabel *lblSexo = nullptr;
    QLabel *lblRef = nullptr;
    QLabel *lblModelo = nullptr;
    QLabel *lblCor = nullptr;
    QLabel *lblTam = nullptr;
    QLabel *lblComp = nullptr;
    QLabel *lblFornece = nullptr;
    QPushButton *cmdFechar = nullptr;

    // Whether loading set the captions, icon and position (not while the
    // access-rights builder loads every form).
    bool carregouCompleto() const { return m_carregou; }

public slots:
    void cmdFechar_Click();
    // The leave handling of all eight fields, then pending messages once.
    void Form_Activate();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmPesqRefPro(QWidget *parent = nullptr);
    void Form_Load();

    bool m_carregou = false;
    bool m_aVerificar = false;
};

} // namespace wk
