#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// The folder prompt of the company-database import: the folder typed or
// picked into `txtCaminho`. "&OK" keeps the text; "&Cancelar" (or Escape)
// empties it, so that the import sees no folder.
class frmCaminho : public QDialog
{
    Q_OBJECT
public:
    explicit frmCaminho(QWidget *parent = nullptr);

    // Shows the prompt modally with `caminho` in the box and returns the
    // box's text once it closes.
    static QString Pedir(const QString &caminho, QWidget *parent = nullptr);

    QLabel *lblCaminho = nullptr;
    QLineEdit *txtCaminho = nullptr;
    QPushButton *cmdProcurar = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cmdProcurar_Click();
    void cmdOK_Click();
    void cmdCancelar_Click();

protected:
    void reject() override;
};

} // namespace wk
