/*
 * Edits the list of database servers and their logins in a dialog with two layers: the list with
 * its buttons, and a data frame shown over it to add or alter one entry. The list's rows are the
 * working copy: Form_Load fills them from ServerList, the buttons change only them, and
 * Form_QueryUnload hands them all back when the dialog closes. Passwords stay enciphered in the
 * rows, and only newly typed text is enciphered on the way in. A mode letter set when the data
 * frame opens tells cmdGravar_Click whether to add a row or update the current one.
 */
#include "session/frmSelEmpresas_Validacao.h"

#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/frmMsgBox.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "session/ServerList.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace wk {

// Entries are separated by slashes and start with the heading and the width. Password has width 0,
// so the enciphered text travels with its row without being displayed.
const QString frmSelEmpresas_Validacao::kColunas = QStringLiteral("Servidor,2000/Login,2900/Password,0/Autenticação,1500,C/");
const QString frmSelEmpresas_Validacao::kServidorExistente = QStringLiteral("Servidor já Existente!");
const QString frmSelEmpresas_Validacao::kListaNaoGravada =
    QStringLiteral("Não foi possível gravar a lista de servidores.");

namespace {

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("Tag", QStringLiteral("1"));
    // Keeps QDialog from treating the button as its default, which would let Enter click it from a
    // text box.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *textBox(QWidget *parent, const char *name)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setProperty("Tag", QStringLiteral("1"));
    t->setMaxLength(50);
    return t;
}

// These positions follow the order of the headings in kColunas, so a column added or moved there
// must be changed here too.
enum { colServidor = 0, colLogin = 1, colPassword = 2, colAutenticacao = 3 };

} // namespace

frmSelEmpresas_Validacao::frmSelEmpresas_Validacao(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSelEmpresas_Validacao"));
    setWindowTitle(QStringLiteral("Definição de Autenticações"));
    setFixedSize(Twips::toPixels(7095), Twips::toPixels(4695));

    fraGeral = new QFrame(this);
    fraGeral->setObjectName(QStringLiteral("fraGeral"));
    place(fraGeral, 0, 0, 7095, 4695);

    lvwDBases = new QTreeWidget(fraGeral);
    lvwDBases->setObjectName(QStringLiteral("lvwDBases"));
    lvwDBases->setProperty("Tag", QStringLiteral("1"));
    ListView::prepare(lvwDBases);
    place(lvwDBases, 120, 120, 6855, 3255);
    cmdAdicionar = button(fraGeral, "cmdAdicionar", QStringLiteral("&Adicionar Servidor"));
    place(cmdAdicionar, 120, 3600, 1695, 495);
    cmdAlterar = button(fraGeral, "cmdAlterar", QStringLiteral("A&lterar Servidor"));
    place(cmdAlterar, 1920, 3600, 1695, 495);
    cmdEliminar = button(fraGeral, "cmdEliminar", QStringLiteral("&Eliminar Servidor"));
    place(cmdEliminar, 3720, 3600, 1695, 495);
    cmdFechar = button(fraGeral, "cmdFechar", QStringLiteral("&Fechar"));
    place(cmdFechar, 5520, 3600, 1455, 495);

    // The data frame lies over the list, in a bordered box of its own size.
    fraDados = new QFrame(this);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    fraDados->setFrameShape(QFrame::Box);
    // A child frame does not paint its own background by default, and the list beneath would show
    // through.
    fraDados->setAutoFillBackground(true);
    place(fraDados, 720, 1200, 5655, 2175);
    optAutenticaSQL = new QRadioButton(QStringLiteral("Autenticação SQL Server"), fraDados);
    optAutenticaSQL->setObjectName(QStringLiteral("optAutenticaSQL"));
    optAutenticaSQL->setProperty("Tag", QStringLiteral("1"));
    place(optAutenticaSQL, 120, 120, 2535, 255);
    optAutenticaWindows = new QRadioButton(QStringLiteral("Autenticação Windows"), fraDados);
    optAutenticaWindows->setObjectName(QStringLiteral("optAutenticaWindows"));
    optAutenticaWindows->setProperty("Tag", QStringLiteral("1"));
    place(optAutenticaWindows, 2880, 120, 2535, 255);
    const char *labels[] = {"Servidor", "Login", "Password"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromUtf8(labels[i]), fraDados);
        // Rows are 420 twips apart, giving tops of 540, 960 and 1380, the same as the three text
        // boxes placed below.
        place(label, 120, 540 + i * 420, 1095, 315);
    }
    txtServidor = textBox(fraDados, "txtServidor");
    place(txtServidor, 1320, 540, 4215, 315);
    txtLogin = textBox(fraDados, "txtLogin");
    place(txtLogin, 1320, 960, 4215, 315);
    txtPassword = textBox(fraDados, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    place(txtPassword, 1320, 1380, 4215, 315);
    cmdGravar = button(fraDados, "cmdGravar", QStringLiteral("&Gravar"));
    place(cmdGravar, 2880, 1740, 1215, 375);
    cmdCancelar = button(fraDados, "cmdCancelar", QStringLiteral("&Cancelar"));
    place(cmdCancelar, 4200, 1740, 1335, 375);
    fraDados->hide();

    connect(cmdAdicionar, &QPushButton::clicked, this, &frmSelEmpresas_Validacao::cmdAdicionar_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmSelEmpresas_Validacao::cmdAlterar_Click);
    // A double click on a row takes the same path as the alter button; the slot drops the signal's
    // item and column.
    connect(lvwDBases, &QTreeWidget::itemDoubleClicked, this, &frmSelEmpresas_Validacao::cmdAlterar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmSelEmpresas_Validacao::cmdEliminar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmSelEmpresas_Validacao::cmdFechar_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmSelEmpresas_Validacao::cmdGravar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmSelEmpresas_Validacao::cmdCancelar_Click);
    // The clicked signal comes from the user's action and not from setChecked(), so code that
    // selects an option itself must also call the matching handler.
    connect(optAutenticaSQL, &QRadioButton::clicked, this, &frmSelEmpresas_Validacao::optAutenticaSQL_Click);
    connect(optAutenticaWindows, &QRadioButton::clicked, this, &frmSelEmpresas_Validacao::optAutenticaWindows_Click);

    // Every key first through the form's conventions (Enter, Escape, quotes).
    new KeyPreview(this);
    for (QLineEdit *box : {txtServidor, txtLogin, txtPassword})
        box->installEventFilter(this);

    // Comes last because it fills the list and sets the option created above.
    Form_Load();
}

void frmSelEmpresas_Validacao::Form_Load()
{
    // While this flag is set the list stays unloaded. Form_QueryUnload makes the same test,
    // otherwise closing would write the empty list over the stored one.
    if (Session::instance().blnCriandoAcessos)
        return;
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwDBases, kColunas);
    optAutenticaSQL->setChecked(true);
    for (const ServerList::Entry &entry : ServerList::read(ServerList::kEditorBound)) {
        QTreeWidgetItem *row = ListView::addRow(lvwDBases, entry.servidor);
        row->setText(colLogin, entry.login);
        // Copied as stored, still enciphered, so an untouched row goes back unchanged when the
        // dialog closes.
        row->setText(colPassword, entry.password);
        row->setText(colAutenticacao, entry.tipoAutenticacao);
    }
}

bool frmSelEmpresas_Validacao::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting the whole text on entry lets typing replace it. The event is then passed on, so
    // the box still handles its own focus change.
    if (event->type() == QEvent::FocusIn
        && (watched == txtServidor || watched == txtLogin || watched == txtPassword))
        static_cast<QLineEdit *>(watched)->selectAll();
    return QDialog::eventFilter(watched, event);
}

void frmSelEmpresas_Validacao::showDataFrame()
{
    // Disabling the list's frame keeps the current row fixed while the data frame is open, which
    // cmdGravar_Click relies on when altering. The data frame is a sibling and not a child, so it
    // remains enabled.
    fraGeral->setEnabled(false);
    fraDados->show();
    fraDados->raise();
}

void frmSelEmpresas_Validacao::cmdAdicionar_Click()
{
    // "N" makes cmdGravar_Click check for a duplicate and add a row; any other mode updates the
    // current row.
    m_strModo = QStringLiteral("N");
    showDataFrame();
    // An earlier alteration may have left the box disabled, and a disabled box cannot take the
    // focus.
    txtServidor->setEnabled(true);
    QApplication::processEvents();
    txtServidor->setFocus();
}

void frmSelEmpresas_Validacao::cmdAlterar_Click()
{
    QTreeWidgetItem *row = lvwDBases->currentItem();
    if (lvwDBases->topLevelItemCount() == 0 || !row)
        return;
    m_strModo = QStringLiteral("A");
    showDataFrame();
    txtServidor->setText(row->text(colServidor));
    // The server name identifies the entry and cannot be changed here, so altering needs no
    // duplicate check.
    txtServidor->setEnabled(false);
    txtLogin->setText(row->text(colLogin));
    txtPassword->clear();
    // Gravar stores "SQL" or "Win"; upper-casing makes "Win" match "WIN" here. With any other text
    // the options stay as they were.
    const QString tipo = row->text(colAutenticacao).toUpper();
    if (tipo == QLatin1String("WIN")) {
        optAutenticaWindows->setChecked(true);
        // Runs after the login was filled in, so for a Windows entry it empties and locks both
        // boxes again.
        optAutenticaWindows_Click();
    } else if (tipo == QLatin1String("SQL")) {
        optAutenticaSQL->setChecked(true);
        optAutenticaSQL_Click();
    }
    QApplication::processEvents();
    // Under Windows authentication the login box is disabled and the focus is left alone.
    if (txtLogin->isEnabled())
        txtLogin->setFocus();
}

void frmSelEmpresas_Validacao::optAutenticaSQL_Click()
{
    txtLogin->setEnabled(true);
    txtPassword->setEnabled(true);
}

void frmSelEmpresas_Validacao::optAutenticaWindows_Click()
{
    // Windows authentication uses no login or password of its own, so both are emptied and would
    // be saved as blank text.
    txtLogin->clear();
    txtPassword->clear();
    txtLogin->setEnabled(false);
    txtPassword->setEnabled(false);
}

void frmSelEmpresas_Validacao::cmdGravar_Click()
{
    if (txtServidor->text().trimmed().isEmpty()) {
        txtServidor->setFocus();
        return;
    }
    // A login is required only for SQL authentication. As with a missing server name, the frame
    // stays open, without a message, and the focus goes to the box to fill in.
    if (optAutenticaSQL->isChecked() && txtLogin->text().trimmed().isEmpty()) {
        txtLogin->setFocus();
        return;
    }
    QTreeWidgetItem *row = nullptr;
    if (m_strModo == QLatin1String("N")) {
        // The comparison ignores case: typing "srv1" when "SRV1" is listed shows the message and
        // keeps the frame open.
        const QString typed = txtServidor->text().toUpper();
        for (int i = 0; i < lvwDBases->topLevelItemCount(); ++i) {
            if (lvwDBases->topLevelItem(i)->text(colServidor).toUpper() == typed) {
                Dialogs::message(MessageIcon::Critical, kServidorExistente);
                txtServidor->setFocus();
                return;
            }
        }
        row = ListView::addRow(lvwDBases, txtServidor->text().trimmed());
    } else {
        row = lvwDBases->currentItem();
        if (!row)
            return;
    }
    row->setText(colLogin, txtLogin->text().trimmed());
    // The one place where a password is enciphered. Form_QueryUnload passes the column on as it
    // stands, so enciphering there as well would do it twice.
    row->setText(colPassword, ServerList::encipher(txtPassword->text()));
    row->setText(colAutenticacao, optAutenticaSQL->isChecked() ? QStringLiteral("SQL") : QStringLiteral("Win"));
    txtServidor->clear();
    txtLogin->clear();
    txtPassword->clear();
    // Saving ends the same way as cancelling: the data frame is hidden and the list is enabled
    // again. By now the row already holds the new values.
    cmdCancelar_Click();
}

void frmSelEmpresas_Validacao::cmdCancelar_Click()
{
    // Must precede setFocus() below, since the list cannot take the focus while its parent frame
    // is disabled.
    fraGeral->setEnabled(true);
    fraDados->hide();
    QApplication::processEvents();
    lvwDBases->setFocus();
}

void frmSelEmpresas_Validacao::cmdEliminar_Click()
{
    QTreeWidgetItem *row = lvwDBases->currentItem();
    if (lvwDBases->topLevelItemCount() == 0 || !row)
        return;
    // Only an answer of 1, the first button, deletes. Deleting a QTreeWidgetItem also takes it out
    // of the tree, and the stored list is not touched until the dialog closes.
    if (frmMsgBox::Mensagem_int(QStringLiteral("Confirma a Eliminação?"), 2, QStringLiteral("&Sim"),
                                QStringLiteral("&Não"), true)
        == 1)
        delete row;
    QApplication::processEvents();
    lvwDBases->setFocus();
}

void frmSelEmpresas_Validacao::cmdFechar_Click()
{
    done(QDialog::Accepted);
}

void frmSelEmpresas_Validacao::done(int result)
{
    // The close button calls this directly, and Escape or the close box arrive through QDialog's
    // reject(), so cancelling the dialog also saves the list.
    Form_QueryUnload();
    QDialog::done(result);
}

void frmSelEmpresas_Validacao::Form_QueryUnload()
{
    if (m_unloaded || Session::instance().blnCriandoAcessos)
        return;
    // Set before writing, so a second call to done() neither writes again nor repeats the error
    // message.
    m_unloaded = true;
    QList<ServerList::Entry> entries;
    for (int i = 0; i < lvwDBases->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwDBases->topLevelItem(i);
        ServerList::Entry entry;
        entry.servidor = row->text(colServidor);
        entry.login = row->text(colLogin);
        entry.password = row->text(colPassword);
        entry.tipoAutenticacao = row->text(colAutenticacao);
        entries.append(entry);
    }
    // The complete list is handed over, so a deleted server is simply absent from it. A failure is
    // reported with the reason, but the dialog still closes.
    if (!ServerList::rewrite(entries))
        Dialogs::message(MessageIcon::Critical, kListaNaoGravada + u'\n' + ServerList::lastError());
}

} // namespace wk
