#pragma once

#include "addresses/MoradasDados.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {

// The editor of one further address of a client ("Morada do Cliente
// (Manutenção)", frmClientesMoradasADD) or of a supplier ("Morada do
// Fornecedor (Manutenção)", frmForneceMoradasADD): one class, set by the kind
// of party. Carregar opens a new address (an empty code, or one the party
// has no row for) or alters the party's address under the code, and returns
// when the editor closes. The save inserts a new address under the party and
// code (never over one another workstation has just saved: "Registo Já
// Existente!") or updates the altered one, stamps the user and the server's
// time, has the address book refill and closes; a save the server refuses
// shows the error box and keeps the editor open. Client addresses also keep a
// geographic position ("L. Ge&o.", frmLocalizacaoGeografica).
// One program-wide instance per kind, loaded on first use and unloaded when
// it closes.
class frmMoradasADD : public QDialog
{
    Q_OBJECT

public:
    enum class Tipo { Cliente, Fornecedor };

    static const QString kCodigoReservado;  // "Código Reservado!"
    static const QString kRegistoExistente; // "Registo Já Existente!"

    static void Carregar(Tipo tipo, const QString &strTerceiro, const QString &strCodigo);
    // The loaded editor of the kind, loading it when needed.
    static frmMoradasADD &instance(Tipo tipo);
    static bool isLoaded(Tipo tipo);
    static void Unload(Tipo tipo);
    // What the editor calls after a completed save, with the party code (the
    // address book refills its tree).
    static void setAoGravar(Tipo tipo, std::function<void(const QString &strTerceiro)> aoGravar);

    QLineEdit *txtCodigo = nullptr;
    QLineEdit *txtDescricao = nullptr;
    QLineEdit *txtDeferencia = nullptr;
    QLineEdit *txtCodPost = nullptr;
    QLineEdit *txtRua = nullptr;
    QLineEdit *txtPolicia = nullptr;
    QLineEdit *txtMorada = nullptr;
    QLineEdit *txtLocal = nullptr;
    QLineEdit *txtTelefone = nullptr;
    QLineEdit *txtTelemovel = nullptr;
    QLineEdit *txtFax = nullptr;
    QPlainTextEdit *txtObserva = nullptr;
    QLabel *lblCodPost = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdFechar = nullptr;
    QPushButton *cmdCodPost = nullptr;
    QPushButton *cmdProximoCodigo = nullptr;
    QPushButton *cmdActualizaMorada = nullptr;
    QPushButton *cmdLocalizacaoGeografica = nullptr; // none in the supplier editor

    // The party code given to Carregar and the kept position.
    QString strTerceiro;
    QString strLatitude;
    QString strLongitude;
    QString strAltitude;

public slots:
    void cmdGravar_Click();
    void cmdFechar_Click();
    void cmdCodPost_Click();
    void cmdProximoCodigo_Click();
    void cmdActualizaMorada_Click();
    void cmdLocalizacaoGeografica_Click();
    void txtCodigo_LostFocus();
    void txtCodPost_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    frmMoradasADD(Tipo tipo, QWidget *parent = nullptr);
    void Form_Load();
    void preenche(const MoradasDados::Morada &m);
    const MoradasDados::Tipo &dados() const;

    Tipo m_tipo;
    bool m_nova = true;
};

} // namespace wk
