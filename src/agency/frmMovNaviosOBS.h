#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace wk {

// "Descritivo do Lançamento": shows and rewrites the free description of one
// ship-ledger entry (MovNaviosOBSData), just before the entry is printed.
// The caller names the entry, loads it and shows the editor modally:
//
//     frmMovNaviosOBS editor;
//     editor.lblNumRegisto->setText(QString::number(numRegisto));
//     editor.cmdCarregar->click();
//     Dialogs::exec(editor);
//
// "&Gravar" saves the box and closes; a failed save shows the error box
// (caption, "Gravar") and the editor stays. "&Fechar" closes without saving.
class frmMovNaviosOBS : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Descritivo do Lançamento"

    explicit frmMovNaviosOBS(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtDescricao = nullptr;
    QPushButton *cmdTabObs = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;
    QLabel *lblNumRegisto = nullptr;   // hidden: the entry's NumRegisto
    QPushButton *cmdCarregar = nullptr; // hidden: loads the description

public Q_SLOTS:
    void cmdCarregar_Click();
    void cmdGravar_Click();
    void cmdTabObs_Click();
    void cmdFechar_Click();

private:
    void Form_Load();
    qint64 numRegisto() const;
};

} // namespace wk
