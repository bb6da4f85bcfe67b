#pragma once

#include "lookup/LookupAlvo.h"

#include <QDialog>
#include <QVariant>

class QPushButton;
class QTreeWidget;

namespace wk {

// "Selector de Empresas": a modal picker of one company database among the
// companies of every configured server (entries 1 to 100 of the server
// list), with no filters. It changes no session value; the caller receives
// the chosen row's company and server entry. No window of the program opens
// it yet.
class frmSelEmpresaPesquisar : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelEmpresaPesquisar(QWidget *parent = nullptr);

    static const QString kCaption; // "Selector de Empresas"

    // Empties the seven targets (server, code, login, password, name, year,
    // authentication), shows the picker modally and, when the user chose a
    // row, fills them from it: the server, the company code, the login, the
    // password as the server list stores it (enciphered: the caller
    // deciphers it to connect), the name (" - (Só Leitura)" for a read-only
    // company), the year and the authentication type. Cancelling or closing
    // the window leaves all seven empty. Returns an empty value.
    static QVariant CarregarDados(const LookupAlvo &strServidor, const LookupAlvo &strCodEmpresa,
                                  const LookupAlvo &strLogin, const LookupAlvo &strPassWord,
                                  const LookupAlvo &strAno, const LookupAlvo &strTipoAutentica,
                                  const LookupAlvo &strNomeEmpresa);

    QTreeWidget *lvwEmpresas = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void Form_Load();
    void cmdOk_Click();
    void cmdCancelar_Click();
    void lvwEmpresas_DblClick();

protected:
    // The close box counts as cancelling.
    void reject() override;
};

} // namespace wk
