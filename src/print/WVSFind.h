#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

class PrintControl;

// "Procurar": the find dialog of the print preview. Each press of
// "&Procurar" finds the next match of the text within the pages asked for,
// turns the preview to the match's page and brings the match into view; with
// "&Marcar o texto encontrado" the match is outlined on the preview only
// (never in the pages, so never printed or exported), until the next search.
class WVSFind : public QDialog
{
    Q_OBJECT
public:
    // Shows the dialog modally over `VPrinter`, with the page boxes set to
    // PagIni and PagFim and the text box empty (Texto is not used); each call
    // starts afresh. Returns false when the dialog closes.
    static bool ShowProcurar(PrintControl *VPrinter, int PagIni, int PagFim, const QString &Texto = {});
    // Closes the dialog when it is open (the preview closing).
    static void Unload();
    // The dialog open now, or nullptr.
    static WVSFind *instance();

    QLabel *lblPagIni = nullptr;
    QLineEdit *txtPagIni = nullptr;
    QLabel *lblPagFim = nullptr;
    QLineEdit *txtPagFim = nullptr;
    QCheckBox *chkMarca = nullptr;
    QCheckBox *chkDifMn = nullptr;
    QLabel *lblTexto = nullptr;
    QLineEdit *txtTexto = nullptr;
    QPushButton *cmdProcurar = nullptr;
    QPushButton *cmdCancelar = nullptr;

    void cmdProcurar_Click();
    void cmdCancelar_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    explicit WVSFind(PrintControl *VPrinter, QWidget *parent = nullptr);

    QPointer<PrintControl> m_vp;
    // Where the next search goes on from; empty before the first.
    std::optional<qsizetype> m_posicao;
    // The page of the last match.
    int m_paginaUltima = 1;
};

} // namespace wk
