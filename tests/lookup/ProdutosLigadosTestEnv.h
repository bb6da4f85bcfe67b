#pragma once

// Fixture of the lookups of other products' databases: the lookup fixture's
// company database with the settings that name them (ParamGeral, WDorvex)
// and the credit-management items, the program's error box installed, and
// the other products' databases made on demand on the test's server.
#include "LookupTestEnv.h"

#include "common/EDiv.h"
#include "common/frmMsgINFORMA.h"
#include "data/DataTables.h"
#include "data/ErrorReporter.h"
#include "lookup/LookupTables.h"
#include "session/SessionTables.h"
#include "support/BaseProdutoTeste.h"

#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <vector>

namespace wk {

class ProdutosLigadosTestEnv : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{SessionTables::paramGeral(), DataTables::wDorvex()};
        tables += LookupTables::ligados();
        createTables(tables);
        PesquisaTabelas::InstalaRelatorioErros();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        ErrorReporter::install({});
        bases.clear();
        LookupTestEnv::TearDown();
    }

    // A name no other test process uses on the cluster.
    static QString unique(const char *prefix)
    {
        return QLatin1String(prefix)
            + QString::number(QRandomGenerator::global()->generate64() % 100000000000ULL, 36);
    }

    // Another product's database on the test's server with its declared
    // tables; fill it through db(), then fecha() it.
    BaseProdutoTeste &base(const QString &name, const QList<TableSpec> &tables)
    {
        bases.push_back(std::make_unique<BaseProdutoTeste>(server(), adminLogin(), adminPassword(), isPostgres()));
        EXPECT_TRUE(bases.back()->cria(name, tables));
        return *bases.back();
    }
    // Rows (Codigo, Descricao) of a code table.
    static void codes(Connection &c, const QString &table, const QList<std::pair<QString, QString>> &rows)
    {
        for (const auto &[code, description] : rows)
            ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(table),
                                  {code, description}))
                << c.lastError().description().toStdString();
    }

    // The company's accounting settings: the POC set (and the SNC set when
    // given) on the test's server with the administering login; the
    // password plain, as the accounting product writes it.
    void accounting(const QString &company, const QString &companySnc = {}, const QString &password = {})
    {
        const QString pw = password.isEmpty() ? adminPassword() : password;
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO ParamGeral (Server, empresa, Login, Password, ContabAutenticaSQL, ServerSNC, "
                           "empresaSNC, LoginSNC, PasswordSNC, ContabAutenticaSQLSNC) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?)"),
            {company.isEmpty() ? QString() : server(), company, adminLogin(), pw, QStringLiteral("SQL"),
             companySnc.isEmpty() ? QString() : server(), companySnc, adminLogin(), pw, QString()}));
    }
    // The WDorvex link settings; the password scrambled as the product
    // writes it.
    void link(const QString &company, const QString &serverText = {}, const QString &password = {})
    {
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM WDorvex")));
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO WDorvex (Servidor, Empresa, Utilizador, Password) VALUES (?, ?, ?, ?)"),
            {serverText.isEmpty() ? server() : serverText, company, adminLogin(),
             EDiv::instance().Encrypt(password.isEmpty() ? adminPassword() : password)}));
    }

    // Answers the program's error box, noting its title and text.
    struct ErrorBox
    {
        QString title;
        QString text;
    };
    ScriptedDialogHost::DialogHandler errorBox(ErrorBox *seen)
    {
        return [seen](QDialog &d) {
            auto *box = qobject_cast<frmMsgINFORMA *>(&d);
            EXPECT_NE(box, nullptr) << "expected the error box, got " << d.metaObject()->className();
            if (!box)
                return d.result();
            if (seen) {
                seen->title = box->windowTitle();
                seen->text = box->lblMensagem->text();
            }
            QTest::mouseClick(box->cmdOk, Qt::LeftButton);
            return d.result();
        };
    }

    ScriptedDialogHost dialogs;
    std::vector<std::unique_ptr<BaseProdutoTeste>> bases;
};

} // namespace wk
