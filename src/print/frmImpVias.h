#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// "Definições de Impressão": the options of a document print. It proposes the
// copies and the layout of the document's movement type (TabTipoMov.Vias and
// ImpDoc), the currency of the amounts and the printer, and leaves the answer
// in its boxes for the caller to read while it is hidden and still loaded:
// txtPapel (the layout; blank: print nothing), txtVias (the copies; print only
// above 0; "&Cancelar" leaves "0") and txtCambio (the currency).
//
// One program-wide instance, loaded on first use. Carregar fills it and shows
// it modally; the caller reads the three boxes and then unloads it (Unload),
// which remembers the choices in the settings store (program area):
//  - "IMPVIAS" / "CAMBIOS": the last currency, one for all companies;
//  - company code + "IMPVIAS" / "ActivaControloDocImpressora": the
//    document-printer control ("0" or "1");
//  - company code + "IMPVIAS" / "Papel_Impressora" + layout: with the control
//    on, the printer each layout last used.
// A printer the user clicks, or the one remembered for the layout, becomes the
// program's own printer (CtrlPrinters::DefinirPadraoPerfil); the system's
// default printer is never changed.
class frmImpVias : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Definições de Impressão"

    // Fills the dialog for a print of a document of movement type strTipoMov
    // (empty: no proposal) to the screen (blnEcran) or the printer, shows it
    // modally and returns when it hides itself. strMainTable_ not blank: only
    // layouts of that main table are accepted and offered. strDocumento not
    // blank: the layout proposed, in place of the type's.
    static void Carregar(const QString &strTipoMov, bool blnEcran, const QString &strMainTable_ = {},
                         const QString &strDocumento = {});
    // The loaded dialog, loading it when needed.
    static frmImpVias &instance();
    static bool isLoaded();
    // Saves the remembered choices and ends the instance (nothing when it is
    // not loaded).
    static void Unload();

    // The number a text box holds: the number read from the start of its
    // text, 0 when there is none.
    static double ValorNumerico(const QString &texto);

    QLineEdit *txtVias = nullptr;
    QLineEdit *txtPapel = nullptr;
    QPushButton *cmdPapel = nullptr;
    QLabel *lblPapel = nullptr;
    QLineEdit *txtCambio = nullptr;
    QPushButton *cmdCambio = nullptr;
    QLabel *lblDescCambio = nullptr;
    QTreeWidget *lvwImpressora = nullptr;
    // Over the printer list, shown only when no printer is installed.
    QLabel *lblSemImpressoras = nullptr;
    QPushButton *chkActivaControloDocImpressora = nullptr;
    QLineEdit *txtUltimaImpressora = nullptr;
    QPushButton *cmdFechar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void txtVias_LostFocus();
    void txtPapel_LostFocus();
    void txtCambio_LostFocus();
    void cmdPapel_Click();
    void cmdCambio_Click();
    void lvwImpressora_ItemClick(QTreeWidgetItem *item);
    void chkActivaControloDocImpressora_Click();
    void cmdFechar_Click();
    void cmdCancelar_Click();
    // Escape in an untagged control and closing the window do nothing: the
    // dialog hides itself only through its two buttons.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    explicit frmImpVias(QWidget *parent = nullptr);
    void Form_Load();
    void Form_QueryUnload();
    void CarregarImpressoras();
    // The section of the company's remembered printer choices.
    static QString seccaoEmpresa();
    // The limit of the layout lookup: " and MainTable=?" with the dialog's
    // main table, or nothing.
    void condicaoPapel(QString &condicao, QVariantList &parametros) const;
    void esconde();

    QString m_strMainTable;
};

} // namespace wk
