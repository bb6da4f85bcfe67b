#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

// The address book of one client ("Morada do Cliente", frmClientesMoradas)
// or one supplier ("Morada do Fornecedor", frmForneceMoradas): one class, set
// by the kind of party. A tree of the party's own address ("000") and its
// further addresses, each group in bold blue with its detail lines under
// it; every node carries its address's code (Qt::UserRole). From it the user
// adds and alters addresses (frmMoradasADD), deletes one no document,
// receipts processing or listing uses, sets the address of each listing
// addressed to the party (frmMoradasListagens), and chooses one.
// Carregar shows the book modally and returns the chosen code ("" when it
// was closed without a choice); called while the book is on screen it
// refills the tree and the title and returns at once. The party code and
// the chosen code outlive the window.
class frmMoradas : public QDialog
{
    Q_OBJECT

public:
    enum class Tipo { Cliente, Fornecedor };

    static constexpr int kPapelCodigo = Qt::UserRole;
    static const QString kMoradaReservada; // "Morada Reservada"

    static QString Carregar(Tipo tipo, const QString &strTerceiro, bool blnChamado_Pela_Ficha = false);
    // Refills the book of the kind when it is on screen (after a save in the
    // editor); nothing otherwise.
    static void Refresca(Tipo tipo, const QString &strTerceiro);

    static frmMoradas &instance(Tipo tipo);
    static bool isLoaded(Tipo tipo);
    static void Unload(Tipo tipo);
    // The values kept while the window is closed.
    static QString strCodigoTerceiro(Tipo tipo);
    static QString strMoradaSeleccionada(Tipo tipo);

    QTreeWidget *trvMoradas = nullptr;
    QPushButton *cmdAdicionar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdEliminar = nullptr;
    QPushButton *cmdListagens = nullptr;
    QPushButton *cmdSelecionar = nullptr;
    QPushButton *cmdFechar = nullptr;

public slots:
    void cmdAdicionar_Click();
    void cmdAlterar_Click();
    void cmdEliminar_Click();
    void cmdListagens_Click();
    void cmdSelecionar_Click();
    void cmdFechar_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    frmMoradas(Tipo tipo, QWidget *parent = nullptr);
    void Form_Load();
    // Steps 1 to 8 of Carregar: the tree and the title.
    void enche(const QString &strTerceiro, bool blnChamado_Pela_Ficha);
    QString codigoSeleccionado() const;

    Tipo m_tipo;
};

} // namespace wk
