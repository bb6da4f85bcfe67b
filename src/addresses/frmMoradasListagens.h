#pragma once

#include "addresses/MoradasListagens.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace wk {

// The address per listing of one client ("Controlo de Listagens (Clientes)",
// frmClientesMoradasListagens) or one supplier ("Controlo de Listagens
// (Fornecedores)", frmForneceMoradasListagens): one class, set by the kind
// of party. A list of the listings addressed to the party, each with the
// address it uses; the user puts the selected listing on one of the party's
// further addresses (through the address search) or back on the party's own
// address, and "&Fechar" rewrites the party's rows (MoradasListagens::Grava)
// and closes: the window has no close button.
// Carregar only keeps the party code, which outlives the window; Mostra then
// loads the window, which lists the listings of that party, and shows it
// modally. The address book opens it from "&Controlo de Listagens".
class frmMoradasListagens : public QDialog
{
    Q_OBJECT

public:
    enum class Tipo { Cliente, Fornecedor };

    // The list's columns: the listing's code and name, the address's code
    // and description (the codes hidden).
    enum Coluna { ColCodigo = 0, ColNome = 1, ColCodigoMorada = 2, ColMorada = 3 };

    static void Carregar(Tipo tipo, const QString &strTerceiro);
    // Shows the form of the kind modally for the party Carregar kept, and
    // unloads it when it closes.
    static void Mostra(Tipo tipo);

    static frmMoradasListagens &instance(Tipo tipo);
    static bool isLoaded(Tipo tipo);
    static void Unload(Tipo tipo);
    // The party code kept while the window is closed.
    static QString strCodigoTerceiro(Tipo tipo);

    QTreeWidget *lvwLista = nullptr;
    QPushButton *cmdMoradas = nullptr;
    QPushButton *cmdCancelarMorada = nullptr;
    QPushButton *cmdFechar = nullptr;
    // The carriers of the address search's answer, below the visible area.
    QLineEdit *txtCodigo = nullptr;
    QLabel *lblDescricao = nullptr;

public slots:
    void cmdMoradas_Click();
    void cmdCancelarMorada_Click();
    void cmdFechar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    frmMoradasListagens(Tipo tipo, QWidget *parent = nullptr);
    void Form_Load();
    // The listings as the list holds them.
    QList<MoradasListagens::Listagem> listagens() const;
    // Puts the selected listing (the first when none is) on an address.
    void defineMorada(const QString &codigo, const QString &descricao);

    Tipo m_tipo;
};

} // namespace wk
