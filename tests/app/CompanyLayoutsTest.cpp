// The starting layouts in new and upgraded companies: a new company has the
// agency document, ship-ledger entry and provisions guide layouts with all
// their items, its debit document type prints with the first and the
// provisions configuration names the last; an upgraded company gets every
// layout whose code it lacks, with its items, and keeps its own layout of a
// code as it is; the agency document's layout as it first came is mended by
// the upgrade, and only then.
#include "app/CompanySchema.h"
#include "app/CompanyUpgrade.h"
#include "data/Columns.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "print/PrintTables.h"
#include "print/layout/LayoutsIniciais.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// The columns a starting row sets, as "column=value" texts.
QStringList colunas(const TableSpec &tabela)
{
    QStringList nomes;
    for (const ColumnSpec &c : tabela.columns) {
        if (c.type == ColumnType::Text || c.type == ColumnType::Integer || c.type == ColumnType::Double)
            nomes << c.name;
    }
    return nomes;
}

QString texto(const TableSpec &tabela, const QString &coluna, const QVariant &valor)
{
    if (valor.isNull())
        return coluna + QStringLiteral("=<null>");
    for (const ColumnSpec &c : tabela.columns) {
        if (c.name == coluna && c.type != ColumnType::Text)
            return coluna + u'=' + QString::number(valor.toDouble());
    }
    return coluna + u'=' + valor.toString();
}

QString linha(const TableSpec &tabela, const QVariantMap &valores)
{
    QStringList partes;
    for (const QString &c : colunas(tabela))
        partes << texto(tabela, c, valores.value(c));
    return partes.join(u'|');
}

class CompanyLayoutsTest : public CompanyTestEnv
{
protected:
    void run(const QString &sql)
    {
        ASSERT_TRUE(company().execute(sql)) << sql.toStdString() << company().lastError().description().toStdString();
    }
    void upgrade()
    {
        setDatabaseVersion(ProgramInfo::versionText(1, 0, 6));
        const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(
            {server(), adminLogin(), adminPassword(), QStringLiteral("SQL")},
            ServerCatalog::companyDatabaseName(code()));
        ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    }

    // The stored rows of a table that `where` selects (one bound value),
    // in the order they went in.
    QStringList armazenadas(const TableSpec &tabela, const QString &chave, const QString &valor,
                            const QString &ordem)
    {
        QStringList out;
        Recordset rs;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                                .arg(colunas(tabela).join(QStringLiteral(", ")), tabela.name, chave, ordem);
        EXPECT_TRUE(rs.open(company(), sql, {valor})) << sql.toStdString();
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QVariantMap valores;
            for (const QString &c : colunas(tabela))
                valores.insert(c, rs.value(c));
            out << linha(tabela, valores);
        }
        return out;
    }

    // The layout of that code and its items are those of the data files.
    void temOLayout(const LayoutsIniciais::Layout &layout)
    {
        SCOPED_TRACE(layout.codigo.toStdString());
        const TableSpec pDocumentos = PrintTables::pDocumentos();
        const TableSpec pCampos = PrintTables::pCampos();
        EXPECT_EQ(armazenadas(pDocumentos, QStringLiteral("Codigo"), layout.codigo, QStringLiteral("Record")),
                  QStringList{linha(pDocumentos, layout.documento)});
        QStringList itens;
        for (const QVariantMap &campo : layout.campos)
            itens << linha(pCampos, campo);
        EXPECT_EQ(armazenadas(pCampos, QStringLiteral("codigodoc"), layout.codigo, QStringLiteral("ID")), itens);
    }

    static QList<LayoutsIniciais::Layout> layouts()
    {
        QStringList erros;
        const QList<LayoutsIniciais::Layout> todos = LayoutsIniciais::todos(&erros);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        return todos;
    }
};

TEST_P(CompanyLayoutsTest, ANewCompanyPrintsItsDocumentsWithTheStartingLayouts)
{
    const QList<LayoutsIniciais::Layout> todos = layouts();
    ASSERT_EQ(todos.size(), 3);
    for (const LayoutsIniciais::Layout &layout : todos)
        temOLayout(layout);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM PDocumentos ORDER BY Codigo")),
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));

    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, ImpDoc, Vias FROM TabTipoMov ORDER BY Codigo")),
              (QStringList{QStringLiteral("AD|<null>|<null>"), QStringLiteral("FA|01|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Margem, Papel FROM GenerosConfig")), QStringList{QStringLiteral("0|03")});
}

TEST_P(CompanyLayoutsTest, TheUpgradeGivesACompanyWithoutLayoutsTheStartingOnes)
{
    // The previous version: layouts with a code, a name and a main table, and
    // none stored; no items, print history, provisions configuration or
    // copies and layout of the movement types.
    run(QStringLiteral("DROP TABLE PDocumentos"));
    // Made as the schema's owner, as the program makes its tables.
    ASSERT_TRUE(company().dialect().beginSchemaChange(company()));
    for (const QString &sql :
         company().dialect().createTable({"PDocumentos",
                                          {Columns::identity("Record"), Columns::text("Codigo", 2),
                                           Columns::text("Nome"), Columns::text("MainTable")},
                                          {{"UX_PDocumentos_Codigo", {"Codigo"}, true}}}))
        run(sql);
    ASSERT_TRUE(company().dialect().endSchemaChange(company()));
    for (const char *sql : {"DROP TABLE PCampos", "DROP TABLE MovHistPrintDoc", "DROP TABLE GenerosConfig",
                            "ALTER TABLE TabTipoMov DROP COLUMN Vias", "ALTER TABLE TabTipoMov DROP COLUMN ImpDoc"})
        run(QString::fromLatin1(sql));
    upgrade();

    const QList<LayoutsIniciais::Layout> todos = layouts();
    ASSERT_EQ(todos.size(), 3);
    for (const LayoutsIniciais::Layout &layout : todos)
        temOLayout(layout);
    EXPECT_EQ(rows(QStringLiteral("SELECT Margem, Papel FROM GenerosConfig")), QStringList{QStringLiteral("0|03")});
}

TEST_P(CompanyLayoutsTest, TheUpgradeKeepsACompanysOwnLayoutAndAddsTheCodesItLacks)
{
    // The company's own "01" with one item of its own; no "02" or "03".
    run(QStringLiteral("DELETE FROM PCampos"));
    run(QStringLiteral("DELETE FROM PDocumentos WHERE Codigo <> '01'"));
    run(QStringLiteral("UPDATE PDocumentos SET Nome = 'Factura da casa', MainTable = 'MovCliente', ligacoes = ''"));
    run(QStringLiteral("INSERT INTO PCampos (codigodoc, posdoc, tipo, enabled, fieldid, x, y) "
                       "VALUES ('01', 0, 1, 1, 'MovCliente.Numero', 10, 20)"));
    const QStringList proprio = rows(QStringLiteral("SELECT Codigo, Nome, MainTable, ligacoes FROM PDocumentos"));
    upgrade();

    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nome, MainTable, ligacoes FROM PDocumentos WHERE Codigo = '01'")),
              proprio);
    EXPECT_EQ(rows(QStringLiteral("SELECT posdoc, tipo, fieldid, x, y FROM PCampos WHERE codigodoc = '01'")),
              QStringList{QStringLiteral("0|1|MovCliente.Numero|10|20")});
    const QList<LayoutsIniciais::Layout> todos = layouts();
    ASSERT_EQ(todos.size(), 3);
    for (const LayoutsIniciais::Layout &layout : todos) {
        if (layout.codigo != u"01")
            temOLayout(layout);
    }
}

// The agency document's layout as the programs up to 1.0.22 gave it printed
// the shipowner's record, not the customer document's: the upgrade gives a
// company whose "01" is still exactly that text the starting one, and leaves
// a "01" the company changed in any way, and every other layout, as it is.
TEST_P(CompanyLayoutsTest, TheUpgradeMendsTheAgencyLayoutOnlyWhereItIsStillAsItCame)
{
    QString erro;
    const std::optional<LayoutsIniciais::Layout> veio =
        LayoutsIniciais::anterior(QStringLiteral("01"), QStringLiteral("1.0.22"), &erro);
    ASSERT_TRUE(veio) << erro.toStdString();
    const std::optional<LayoutsIniciais::Layout> inicial = LayoutsIniciais::inicial(QStringLiteral("01"), &erro);
    ASSERT_TRUE(inicial) << erro.toStdString();
    const auto imprime = [](const LayoutsIniciais::Layout &l, const char *campo) {
        for (const QVariantMap &c : l.campos) {
            if (c.value(QStringLiteral("fieldid")) == QString::fromLatin1(campo))
                return true;
        }
        return false;
    };
    ASSERT_FALSE(imprime(*veio, "MovCliente.Morada"));
    ASSERT_TRUE(imprime(*inicial, "MovCliente.Morada"));

    const QString anterior = ProgramInfo::versionText(1, 0, 22);
    struct Caso
    {
        const char *nome;
        QStringList alteracoes; // made to the old "01" before the upgrade
        QString versao;
        CompanyUpgrade::Outcome resultado;
        bool substituido;
    };
    const Caso casos[] = {
        {"asItCame", {}, anterior, CompanyUpgrade::Outcome::Upgraded, true},
        {"anItemMoved", {QStringLiteral("UPDATE PCampos SET x = 59 WHERE codigodoc = '01' AND fieldid = 'Clientes.Morada'")},
         anterior, CompanyUpgrade::Outcome::Upgraded, false},
        {"anItemOfItsOwn",
         {QStringLiteral("INSERT INTO PCampos (codigodoc, posdoc, tipo, enabled, fieldid, x, y, fname, fsize, "
                         "comprimento) VALUES ('01', 0, 0, 1, 'Agência da Casa', 4, 5, 'Arial', 9, 60)")},
         anterior, CompanyUpgrade::Outcome::Upgraded, false},
        {"anItemRemoved", {QStringLiteral("DELETE FROM PCampos WHERE codigodoc = '01' AND fieldid = 'Página:'")},
         anterior, CompanyUpgrade::Outcome::Upgraded, false},
        {"itsNameInOtherLetterCase",
         {QStringLiteral("UPDATE PDocumentos SET Nome = 'DOCUMENTO DE AGÊNCIA MARÍTIMA' WHERE Codigo = '01'")},
         anterior, CompanyUpgrade::Outcome::Upgraded, false},
        {"aColourCleared",
         {QStringLiteral("UPDATE PCampos SET ColorDesenho = NULL WHERE codigodoc = '01' AND fieldid = 'Navio:'")},
         anterior, CompanyUpgrade::Outcome::Upgraded, false},
        {"pastTheStep", {}, ProgramInfo::versionText(), CompanyUpgrade::Outcome::Current, false},
    };
    const TableSpec pDocumentos = PrintTables::pDocumentos();
    const TableSpec pCampos = PrintTables::pCampos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        run(QStringLiteral("DELETE FROM PCampos WHERE codigodoc = '01'"));
        run(QStringLiteral("DELETE FROM PDocumentos WHERE Codigo = '01'"));
        const QList<TableSpec> tabelas = CompanySchema::tables();
        ASSERT_TRUE(CompanySchema::insertRow(company(), tabelas, {pDocumentos.name, veio->documento}))
            << company().lastError().description().toStdString();
        for (const QVariantMap &campo : veio->campos)
            ASSERT_TRUE(CompanySchema::insertRow(company(), tabelas, {pCampos.name, campo}))
                << company().lastError().description().toStdString();
        for (const QString &sql : c.alteracoes)
            run(sql);
        const QStringList documento =
            armazenadas(pDocumentos, QStringLiteral("Codigo"), QStringLiteral("01"), QStringLiteral("Record"));
        const QStringList itens =
            armazenadas(pCampos, QStringLiteral("codigodoc"), QStringLiteral("01"), QStringLiteral("ID"));

        setDatabaseVersion(c.versao);
        const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(
            {server(), adminLogin(), adminPassword(), QStringLiteral("SQL")},
            ServerCatalog::companyDatabaseName(code()));
        ASSERT_EQ(report.outcome, c.resultado) << report.detail.toStdString();

        if (c.substituido) {
            temOLayout(*inicial);
        } else {
            EXPECT_EQ(armazenadas(pDocumentos, QStringLiteral("Codigo"), QStringLiteral("01"), QStringLiteral("Record")),
                      documento);
            EXPECT_EQ(armazenadas(pCampos, QStringLiteral("codigodoc"), QStringLiteral("01"), QStringLiteral("ID")),
                      itens);
        }
        for (const LayoutsIniciais::Layout &layout : layouts()) {
            if (layout.codigo != u"01")
                temOLayout(layout);
        }
    }
}

WK_DB_ENGINES(CompanyLayoutsTest);

} // namespace
} // namespace wk
