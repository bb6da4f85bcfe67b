#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace wk {

// "Lista de Ruas": the streets that TabPostal holds for one postal code, from
// which the user picks one with "&Seleccionar". AbreRuas fills the list,
// shows the window modally and returns the NumRegisto of the chosen row, or 0
// when the window was cancelled or closed. Each call works on a fresh window.
class frmTabPostalRuas : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption; // "Lista de Ruas"
    static const QString kColunas; // the list's column specification

    static long AbreRuas(const QString &strCodigoPostal);

    static frmTabPostalRuas &instance();
    static bool isLoaded();
    static void Unload();

    QTreeWidget *lvwRuas = nullptr;
    QPushButton *cmdSeleccionar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    // True until a street is chosen.
    bool blnCancelado = true;

public slots:
    // Nothing while the list is empty.
    void cmdSeleccionar_Click();
    void cmdCancelar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    explicit frmTabPostalRuas(QWidget *parent = nullptr);
    void Form_Load();
};

} // namespace wk
