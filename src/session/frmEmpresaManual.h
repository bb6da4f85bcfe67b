#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wk {

// The manual company chooser of the company-database import and reopening:
// the user names a server, its authentication ("SQL" or "WIN"), a login with
// its password and a database. "&Cancelar" (or Escape) chooses nothing.
class frmEmpresaManual : public QDialog
{
    Q_OBJECT
public:
    explicit frmEmpresaManual(QWidget *parent = nullptr);

    // Shows the chooser modally and fills the five texts from it; after
    // "&Cancelar" all five are empty (an empty server: nothing was chosen).
    // The password is given in plain text.
    static void SeleccionarEmpresa_MANUAL(QString &strBaseDados, QString &strTipoAutenticacao,
                                          QString &strServidor, QString &strLogin, QString &strPassword,
                                          QWidget *parent = nullptr);

    QLineEdit *txtServidor = nullptr;
    QComboBox *cboAutenticacao = nullptr;
    QLineEdit *txtLogin = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtBaseDados = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cboAutenticacao_Click();
};

} // namespace wk
