// The company picker "Selector de Empresas", driven with QTest on both
// engines.
#include "CompanySelectionEnv.h"

#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "session/Empresa_Validacoes.h"
#include "session/ServerList.h"
#include "session/frmSelEmpresaPesquisar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

// Runs the picker through CarregarDados(), which returns once the dialog is left. A test therefore
// scripts the user's part with onDialog() first, calls pick(), and afterwards compares what
// arrived in Targets.
class CompanyPicker : public CompanySelectionEnv
{
protected:
    // The caller's seven targets: text boxes, labels and a variable, all
    // holding something beforehand.
    struct Targets
    {
        QLineEdit servidor, codigo, login, password;
        QLabel nome, ano;
        QVariant autenticacao = QStringLiteral("antes");
        // The old text makes a skipped target visible: one the picker failed to write would still
        // read "antes" instead of a chosen or empty value.
        Targets()
        {
            for (QLineEdit *box : {&servidor, &codigo, &login, &password})
                box->setText(QStringLiteral("antes"));
            nome.setText(QStringLiteral("antes"));
            ano.setText(QStringLiteral("antes"));
        }
        QStringList values() const
        {
            // This order (server, code, login, password, name, year, authentication) is the one
            // the expected lists use; the call in pick() ends with year, authentication, name
            // instead.
            return {servidor.text(), codigo.text(), login.text(), password.text(),
                    nome.text(),     ano.text(),    autenticacao.toString()};
        }
    };

    void pick(Targets &t)
    {
        frmSelEmpresaPesquisar::CarregarDados(&t.servidor, &t.codigo, &t.login, &t.password, &t.ano,
                                              &t.autenticacao, &t.nome);
    }
    // An unchecked cast: it holds only while the scripted dialog is the picker itself.
    static frmSelEmpresaPesquisar &picker(QDialog &d) { return static_cast<frmSelEmpresaPesquisar &>(d); }
};

TEST_P(CompanyPicker, ListsEntryFiftyAndReturnsTheChosenRow)
{
    // Entry 50: the selection window reads only 1 to 20, the picker 1 to 100.
    const QString stored = ServerList::encipher(adminPassword());
    ServerList::Entry entry;
    entry.servidor = server();
    entry.login = adminLogin();
    entry.password = stored;
    entry.tipoAutenticacao = QStringLiteral("SQL");
    ASSERT_TRUE(ServerList::writeEntry(50, entry));

    const Session &s = Session::instance();
    // A copy of the values, while s is a reference: reading s again at the end gives the session
    // as it is then.
    const QStringList sessionBefore{s.strCodigoEmpresa, s.strServidorSQL, s.strLoginSQL, s.strPasswordSQL,
                                    s.strNomeEmpresa};
    Targets t;
    ScriptedDialogHost dialogs;
    QString caption;
    dialogs.onDialog([this, &caption](QDialog &d) {
        frmSelEmpresaPesquisar &p = picker(d);
        caption = p.windowTitle();
        QTreeWidgetItem *row = rowOf(p.lvwEmpresas, code());
        // A missing row ends the script here, before OK is pressed for some other row or for none.
        if (!row)
            return int(QDialog::Rejected);
        p.lvwEmpresas->setCurrentItem(row);
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(p.isVisible()) << "OK hides the picker";
        // Passes on the result that the click itself gave the dialog.
        return d.result();
    });
    pick(t);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(caption, QStringLiteral("Selector de Empresas"));
    EXPECT_EQ(t.values(), QStringList({server(), code(), adminLogin(), stored, QStringLiteral("Agência Teste"),
                                       QStringLiteral("2026"), QStringLiteral("SQL")}))
        << "the password as the server list stores it";
    EXPECT_EQ(QStringList({s.strCodigoEmpresa, s.strServidorSQL, s.strLoginSQL, s.strPasswordSQL, s.strNomeEmpresa}),
              sessionBefore)
        << "no session value changes";
}

TEST_P(CompanyPicker, CancellingOrClosingReturnsSevenEmptyValues)
{
    // With a company listed, the empty values come from leaving the picker and not from an empty
    // list; hence the check on listed below.
    addServerEntry(1, adminPassword());
    struct Row
    {
        const char *name;
        std::function<void(frmSelEmpresaPesquisar &)> leave;
    };
    const Row rows[] = {
        {"&Cancelar", [](frmSelEmpresaPesquisar &p) { QTest::mouseClick(p.cmdCancelar, Qt::LeftButton); }},
        {"the close box", [](frmSelEmpresaPesquisar &p) { p.close(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new Targets for each round, so the second way out starts from "antes" again and not
        // from the first one's empty values.
        Targets t;
        ScriptedDialogHost dialogs;
        int listed = 0;
        dialogs.onDialog([&](QDialog &d) {
            frmSelEmpresaPesquisar &p = picker(d);
            EXPECT_EQ(p.cmdCancelar->text(), QStringLiteral("&Cancelar"));
            listed = p.lvwEmpresas->topLevelItemCount();
            row.leave(p);
            EXPECT_FALSE(p.isVisible());
            return d.result();
        });
        pick(t);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // At least one, not exactly one: a shared server can hold other tests' companies.
        EXPECT_GE(listed, 1);
        // A null and an empty QString compare equal, so it doesn't matter which of them the
        // targets give back.
        EXPECT_EQ(t.values(), QStringList(7, QString()));
    }
}

TEST_P(CompanyPicker, WithNoServerOkDoesNothing)
{
    Targets t;
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        frmSelEmpresaPesquisar &p = picker(d);
        EXPECT_EQ(p.lvwEmpresas->topLevelItemCount(), 0);
        EXPECT_EQ(p.cmdOK->text(), QStringLiteral("O&K"));
        QTest::mouseClick(p.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(p.isVisible()) << "OK on an empty list leaves the picker up";
        // The picker is still up after OK, so the script leaves it by "&Cancelar", which yields
        // the seven empty values.
        QTest::mouseClick(p.cmdCancelar, Qt::LeftButton);
        return d.result();
    });
    pick(t);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(t.values(), QStringList(7, QString()));
}

WK_DB_ENGINES(CompanyPicker);

} // namespace
} // namespace wk
