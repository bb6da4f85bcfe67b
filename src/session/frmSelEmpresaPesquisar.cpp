/*
 * Runs a modal picker of companies and copies the picked row into targets that the caller
 * supplies. CarregarDados empties those targets, loads the list by walking the server entries,
 * runs the dialog and then reads the list again. The rows themselves carry the outcome: reject()
 * clears them, while accepting leaves them in place, so an empty list after the dialog means that
 * nothing was chosen. Form_Load is a separate step that must come before the dialog is run,
 * because the constructor only builds the controls.
 */
#include "session/frmSelEmpresaPesquisar.h"

#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "session/Empresa_Validacoes.h"
#include "session/ServerList.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace wk {

const QString frmSelEmpresaPesquisar::kCaption = QStringLiteral("Selector de Empresas");

namespace {

// Takes positions and sizes in twips and converts each one to pixels separately.
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("Tag", QStringLiteral("1"));
    // Without this, QDialog could make the button its default and Enter would click it instead of
    // moving between controls.
    b->setAutoDefault(false);
    place(b, left, 3135, 1215, 375);
    return b;
}

} // namespace

frmSelEmpresaPesquisar::frmSelEmpresaPesquisar(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSelEmpresaPesquisar"));
    setWindowTitle(kCaption);

    lvwEmpresas = new QTreeWidget(this);
    lvwEmpresas->setObjectName(QStringLiteral("lvwEmpresas"));
    lvwEmpresas->setProperty("Tag", QStringLiteral("1"));
    place(lvwEmpresas, 60, 60, 6915, 2955);
    cmdOK = button(this, "cmdOK", QStringLiteral("O&K"), 4440);
    cmdCancelar = button(this, "cmdCancelar", QStringLiteral("&Cancelar"), 5760);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelEmpresaPesquisar::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmSelEmpresaPesquisar::cmdCancelar_Click);
    connect(lvwEmpresas, &QTreeWidget::itemDoubleClicked, this, &frmSelEmpresaPesquisar::lvwEmpresas_DblClick);

    // Enter and Escape move between the three controls.
    new KeyPreview(this);
    // The designed 7125 x 4005 twips, less the window's frame and title.
    setFixedSize(Twips::toPixels(7005), Twips::toPixels(3600));
}

void frmSelEmpresaPesquisar::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwEmpresas, Empresa_Validacoes::kColunas);
    ListView::setSortColumn(lvwEmpresas, Empresa_Validacoes::Nome, Qt::AscendingOrder);
    ListView::setSorted(lvwEmpresas, true);
    ListView::setGridLines(lvwEmpresas, false);
    ListView::clearRows(lvwEmpresas);

    // Stays in scope until the method returns, so it spans the loading from all servers.
    const WaitCursor busy;
    for (ServerList::Entry entry : ServerList::read(ServerList::kEditorBound)) {
        // Fresh strings for each server, so nothing one call leaves in them reaches the next.
        QString ano;
        QString nome;
        Empresa_Validacoes::instance().Carregar_Empresas_LVW(lvwEmpresas, entry.servidor, entry.login,
                                                             entry.password, entry.tipoAutenticacao, ano, nome);
    }
}

void frmSelEmpresaPesquisar::cmdOk_Click()
{
    // A selected row is not required, since CarregarDados falls back to the first one. With an
    // empty list the button does nothing and the dialog stays open until it is cancelled.
    if (lvwEmpresas->topLevelItemCount() > 0)
        accept();
}

void frmSelEmpresaPesquisar::lvwEmpresas_DblClick()
{
    cmdOk_Click();
}

void frmSelEmpresaPesquisar::cmdCancelar_Click()
{
    reject();
}

void frmSelEmpresaPesquisar::reject()
{
    // The rows must go on every cancelling route, because CarregarDados ignores the dialog's
    // result and looks only at the row count.
    ListView::clearRows(lvwEmpresas);
    QApplication::processEvents();
    QDialog::reject();
}

QVariant frmSelEmpresaPesquisar::CarregarDados(const LookupAlvo &strServidor, const LookupAlvo &strCodEmpresa,
                                               const LookupAlvo &strLogin, const LookupAlvo &strPassWord,
                                               const LookupAlvo &strAno, const LookupAlvo &strTipoAutentica,
                                               const LookupAlvo &strNomeEmpresa)
{
    // Clearing before the dialog opens means a cancelled choice cannot leave values from an
    // earlier call in the targets.
    for (const LookupAlvo *alvo :
         {&strServidor, &strCodEmpresa, &strLogin, &strPassWord, &strNomeEmpresa, &strAno, &strTipoAutentica})
        alvo->define(QString());

    frmSelEmpresaPesquisar picker;
    picker.Form_Load();
    Dialogs::exec(picker);

    // The picker is a local object, so its rows still exist after the dialog closes but must be
    // read before this method returns.
    QTreeWidget *list = picker.lvwEmpresas;
    if (list->topLevelItemCount() > 0) {
        // With three rows and none current, accepting yields row 0.
        const QTreeWidgetItem *row = list->currentItem() ? list->currentItem() : list->topLevelItem(0);
        strServidor.define(row->text(Empresa_Validacoes::Servidor));
        strCodEmpresa.define(row->text(Empresa_Validacoes::Codigo));
        strLogin.define(row->text(Empresa_Validacoes::Login));
        strPassWord.define(row->text(Empresa_Validacoes::Password));
        strNomeEmpresa.define(row->text(Empresa_Validacoes::Nome));
        strAno.define(row->text(Empresa_Validacoes::Ano));
        strTipoAutentica.define(row->text(Empresa_Validacoes::Autenticacao));
    }
    return {};
}

} // namespace wk
