#pragma once

#include "platform/ErrorInfo.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

class frmProcurar;

// The users' access rights, one program-wide instance (instance()):
//  - the component: the access gate FormAcessos that the main window's menu
//    entries ask, the rows of one form (GetBotoes), the program row
//    (CriaAcessoAplicacao, CheckUtilizApp), the registration of every gated
//    form (CriaTodososAcessos) and the deletion of rows (ApagaTodososAcessos),
//    all on connPrincipal for the component's user (setUtilizador);
//  - its window, the rights editor "Manutenção de Acessos por Utilizador"
//    (ShowForm): the user's rows as a tree with check boxes, one root per
//    program, its forms, each form's restricted buttons.
//
// Rows live in `acessos` (AcessosTabela). A form is any QWidget: its object
// name is the form's name, its window title the caption, its child buttons
// named "cmd..." the controls the rights apply to.
class frmAcessos : public QDialog
{
    Q_OBJECT
public:
    // The program-wide instance, created hidden on first use.
    static frmAcessos &instance();

    // --- The component ---------------------------------------------------------
    // The property Utilizador: the user whose rows the component writes and
    // reads and whose rights the editor shows.
    void setUtilizador(const QString &strUtilizador) { m_utilizador = strUtilizador; }
    const QString &utilizador() const { return m_utilizador; }
    // The form counter of the progress window.
    int contadorForms() const { return m_contador; }

    // The access gate. Users "00" and "01" pass without a read. A form with no
    // row for the user is registered refused (its restricted buttons allowed)
    // and refused; a form row holding 0 refuses; any other value lets the
    // form through: each "cmd" button is enabled when its row allows it (1) or
    // it has none, disabled otherwise, never hidden; the form is shown when
    // blnShowForm. A refused form is unloaded (closed and deleted later), so
    // the caller keeps it in a QPointer. Never shows a message.
    bool FormAcessos(QWidget &frmForm, const QString &Utilizador, const QString &strCaption = {},
                     const QString &strName = {}, bool blnShowForm = true);
    // Writes the rows of one form for the component's user: the form row
    // (value strNew) and a row (value 1) for each restricted button, each only
    // when missing; raises the form counter and shows it in the progress
    // window; unloads the form in any case. An empty CapForm takes the form's
    // caption (given back in capFormUsado). False on a database failure
    // (lastError()).
    bool GetBotoes(QWidget &frmForm, const QString &CapForm = {}, const QString &strNew = QStringLiteral("1"),
                   QString *capFormUsado = nullptr);
    // The component's user's program row, refused (0), when missing.
    bool CriaAcessoAplicacao();
    // Whether the component's user's program row exists and is not 0; false
    // also when it cannot be read (lastError()).
    bool CheckUtilizApp();

    // Registers every right of a user: the program row (0) and, for a user
    // other than "00" and "01", every gated form (1) with its restricted
    // buttons (1); rows the user has keep their values. The main window is
    // minimised meanwhile and the progress window shown; blnCriandoAcessos is
    // set while the forms are read and cleared however it ends. intAcesso is
    // accepted and not used. Stops at the first failure: false, lastError().
    bool CriaTodososAcessos(const QString &strUtilizador, int intAcesso = 1);
    // Deletes the rows of one user (every program), or with "TODOS" every row.
    bool ApagaTodososAcessos(const QString &strUtilizador = QStringLiteral("TODOS"));

    const ErrorInfo &lastError() const { return m_error; }

    // --- The rights editor -------------------------------------------------------
    // Fills the tree with the user's rows and shows the editor modally; true
    // once it is closed or hidden. A user without rows is told so and offered
    // the registration; false then.
    bool ShowForm();

    // The tree's nodes in the order they were added (the search's index
    // order), and a node by its key.
    const QList<QTreeWidgetItem *> &nodes() const { return m_nodes; }
    QTreeWidgetItem *node(const QString &key) const { return m_byKey.value(key); }
    static QString nodeKey(const QTreeWidgetItem *item);
    // The tree search window while it is loaded, else nullptr.
    frmProcurar *procurarWindow() const;

    QTreeWidget *TreeView1 = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdRecarregar = nullptr;
    QPushButton *cmdProcurar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QMenu *Menu = nullptr;
    QAction *LigaDesliga = nullptr;
    QAction *LigaDesligatodos = nullptr;
    QAction *expandir = nullptr;
    QAction *fechaexp = nullptr;

public slots:
    void cmdGravar_Click();
    void cmdRecarregar_Click();
    void cmdProcurar_Click();
    void cmdCancelar_Click();
    void LigaDesliga_Click();
    void LigaDesligatodos_Click();
    void expandir_Click();
    void fechaexp_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    explicit frmAcessos(QWidget *parent = nullptr);

    void buildWindow();
    bool CarregaArvoreAcessos();
    // Writes every node's tick to its row in one transaction on connPrincipal:
    // all of them or, on a failure (in m_error), none.
    bool GravaArvoreAcessos();
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &text, bool ticked);
    // Unloading the window: hidden, its tree emptied.
    void unloadWindow();
    void unloadProcurar();
    void reportFailure(const QString &operation);

    QString m_utilizador;
    int m_contador = 0;
    ErrorInfo m_error;
    QList<QTreeWidgetItem *> m_nodes;
    QHash<QString, QTreeWidgetItem *> m_byKey;
    QPointer<frmProcurar> m_procurar;
};

} // namespace wk
