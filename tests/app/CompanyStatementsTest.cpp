// Every statement the lookups and the forms' data classes run prepares on a
// company the program made, on both engines: a table or column one of them
// reads that the company schema does not declare is caught here, before a
// user meets it. The statements come from the code: the lookups' dry run over
// every member (LookupEnsaio) and the data classes' own (FormDataStatements).
#include "app/FormDataStatements.h"
#include "lookup/LookupEnsaio.h"
#include "platform/ScriptedDialogHost.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace wk {
namespace {

// Lookups this edition never calls, of the family's other editions, which
// read what a company of this edition does not have: tables only those
// editions make (the forwarding agency's ships, shippers, origins, agents and
// routes; routes; invoice calculations; bank account types; late-interest
// processes) or another product's database (the accounting, the vehicle
// maintenance).
const QSet<QString> kOutrasEdicoes{
    QStringLiteral("Navios_Transitarios"),       QStringLiteral("Expedidores_Transitarios"),
    QStringLiteral("Procedencias_Transitarios"), QStringLiteral("Transitarios"),
    QStringLiteral("TransitTabRotas"),           QStringLiteral("Rotas"),
    QStringLiteral("CalculoFactura"),            QStringLiteral("CalculoFactura_Descontos"),
    QStringLiteral("TiposContasBancarias"),      QStringLiteral("ProcessosMora"),
    QStringLiteral("Contas_Contabilidade"),      QStringLiteral("Diarios_Contabilidade"),
    QStringLiteral("Codigos_IVA_Contabilidade"), QStringLiteral("CentrosCusto_Contabilidade"),
    QStringLiteral("Situacoes_Contabilidade"),   QStringLiteral("Clientes_WDorvex"),
    QStringLiteral("Produtos_WDorvex"),          QStringLiteral("Tecnicos_WDorvex"),
    QStringLiteral("Depart_WDorvex"),
};

class CompanyStatementsTest : public CompanyTestEnv
{
protected:
    // Why `sql` does not prepare on the company; empty when it does.
    QString naoPrepara(const QString &sql)
    {
        if (sql.trimmed().isEmpty())
            return QStringLiteral("statement not built");
        QSqlQuery query(company().sqlDatabase());
        return query.prepare(sql) ? QString() : query.lastError().text();
    }
};

TEST_P(CompanyStatementsTest, EveryLookupAndFormStatementPreparesOnTheCompany)
{
    openMainConnection();
    // The dry run shows nothing of its own; the vehicle-maintenance
    // department lookup opens that database before its statements, and the
    // company names none.
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Não definiu a ligação ao WDorvex"), MessageAnswer::Ok);

    QStringList falhas;
    QSet<QString> comInstrucoes;
    QSet<QString> excepcoesQueFalham;
    const QList<LookupEnsaio::Instrucao> lookups = LookupEnsaio::instrucoes();
    for (const LookupEnsaio::Instrucao &instrucao : lookups) {
        comInstrucoes.insert(instrucao.membro);
        const QString causa = naoPrepara(instrucao.sql);
        if (causa.isEmpty())
            continue;
        if (kOutrasEdicoes.contains(instrucao.membro))
            excepcoesQueFalham.insert(instrucao.membro);
        else
            falhas << QStringLiteral("%1: %2\n    %3").arg(instrucao.membro, instrucao.sql, causa);
    }
    for (const FormDataStatements::Statement &statement : FormDataStatements::all(company().dialect())) {
        const QString causa = naoPrepara(statement.sql);
        if (!causa.isEmpty())
            falhas << QStringLiteral("%1: %2\n    %3").arg(statement.owner, statement.sql, causa);
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();

    // Every member reached the engine, and every exception named is still one.
    for (const LookupEnsaio::Membro &membro : LookupEnsaio::membros())
        EXPECT_TRUE(comInstrucoes.contains(membro.nome)) << membro.nome.toStdString() << " handed no statement";
    for (const QString &membro : kOutrasEdicoes)
        EXPECT_TRUE(excepcoesQueFalham.contains(membro)) << membro.toStdString() << " prepares: not an exception";
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(CompanyStatementsTest);

} // namespace
} // namespace wk
