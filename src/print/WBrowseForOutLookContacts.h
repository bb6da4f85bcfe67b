#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

class CListViewManager;

// The e-mail recipient picker "Contactos OutLook": a list of recipients with a
// tick box on each row; "&Selecionar" gives the ticked addresses, in list
// order, joined by ", ".
//
// Two sources, chosen by the caller:
// - the clients' and suppliers' addresses (database mode): the view
//   TEMP_Emails of the company schema, read on a connection of its own, one
//   row per distinct name and address;
// - the user's contacts (contacts mode): the contacts and distribution lists
//   of FonteContactos; a contact gives its first address of type "SMTP", a
//   list its members' addresses joined by ", "; items without an address are
//   left out. A failed read shows the error and "Não foi possível ler os
//   contactos!" and gives an empty answer without showing the window.
//
// Used through EDiv::BrowseForOutLookContacts, which ProgramWiring points at
// Escolhe: each call loads the window, shows it modally and unloads it.
class WBrowseForOutLookContacts : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;          // "Contactos OutLook"
    static const QString kNenhumContacto;   // "Não Seleccionou Nenhum Contacto!"
    static const QString kErroContactos;    // "Não foi possível ler os contactos!"
    static const QString kSeparador;        // ", "

    // The picker as EDiv::BrowseForOutLookContacts calls it: ShowForm on the
    // program-wide window, which is then unloaded.
    static QString Escolhe(bool blnTabelaCliFor);

    // The program-wide window, loaded when needed.
    static WBrowseForOutLookContacts &instance();
    static bool isLoaded();
    // Unloads the window (nothing when it is not loaded).
    static void Unload();

    // Fills the list from the clients and suppliers (true) or the contacts
    // (false), shows the window modally and returns the answer when it hides:
    // the ticked addresses, or empty after "&Cancelar" or a failed contacts
    // read.
    QString ShowForm(bool blnTabelaCliFor_);

    QTreeWidget *lvwContacts = nullptr;
    QFrame *fraBotoes = nullptr;
    QPushButton *cmdSelecionar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cmdSelecionar_Click();
    void cmdCancelar_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WBrowseForOutLookContacts(QWidget *parent = nullptr);
    ~WBrowseForOutLookContacts() override;

    void Form_Load();
    void Form_Resize();
    CListViewManager &gestor();
    void CarregaTabelaCliFor();
    bool CarregaContactosOutlook();
    QString enderecoDaLinha(int linha);
    void lvwContacts_ColumnClick(int coluna);

    QString m_resposta;
    bool m_blnTabelaCliFor = false;
    std::unique_ptr<CListViewManager> m_gestor;
};

} // namespace wk
