// The log of deleted documents on both engines: the header of each module's
// source copied column by column, the product lines with one stamp, the
// modules and the switch that log nothing, the answer when a step fails
// (the caller's transaction still committable) and hostile texts whole.
#include "certify/CertifyTables.h"
#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/StartupTables.h"
#include "support/HostileInputs.h"
#include "LogTestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace wk {
namespace {

using Valores = QList<std::pair<QString, QVariant>>;
using Linha = QMap<QString, QString>; // a row's columns (lower case) as texts

// Gives values from either engine one comparable text. Null becomes a marker of its own, so a
// column expected to be empty fails if it holds Null; Money and QDateTime are tested by type
// before the general toString, which would not give the storage form of a date.
QString comoTexto(const QVariant &valor)
{
    if (valor.isNull())
        return QStringLiteral("<Null>");
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().toString();
    if (valor.metaType() == QMetaType::fromType<QDateTime>())
        return DateText::toStorage(valor.toDateTime());
    return valor.toString();
}

class LogDocumentoEliminadoTest : public LogTestEnv
{
protected:
    // Goes through the same recria() that the cases call between rounds, so a first round and a
    // later one start from the same empty tables.
    void criaTabelas() override { recria(); }

public:
    // The helpers, also for the cases' own steps.
    void cria(const QList<TableSpec> &specs) { createTables(specs); }

    // The source tables, the two log tables and the table of the user's switch. Marca belongs to
    // the tests alone: a row in it stands for the caller's own work in a transaction.
    static QList<TableSpec> tabelas()
    {
        return {StartupTables::utilConfGeral(),
                CertifyTables::movCliente(),
                CertifyTables::movFornece(),
                CertifyTables::movCaixa(),
                CertifyTables::movBanco(),
                CertifyTables::logMovTerceiro(),
                CertifyTables::logMovProduto(),
                DataTables::movProduto(),
                {"Marca", {column("Valor", ColumnType::Integer)}, {}}};
    }
    // Every table afresh, empty.
    void recria()
    {
        // IF EXISTS is needed because some cases drop a table outright; dropping and creating
        // again also undoes columns that a case removed or altered.
        for (const TableSpec &t : tabelas())
            exec(QStringLiteral("DROP TABLE IF EXISTS ") + t.name);
        createTables(tabelas());
    }

    // Table and column names are pasted into the statement and must be literals of the tests; the
    // values travel as parameters, which is how quotes and wildcards in hostile texts reach the
    // table unchanged.
    void insere(const QString &tabela, const Valores &valores)
    {
        QStringList nomes;
        QStringList marcas;
        QVariantList params;
        for (const auto &[nome, valor] : valores) {
            nomes << nome;
            marcas << QStringLiteral("?");
            params << valor;
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(u','), marcas.join(u',')),
             params);
    }
    // Adds one product line of type FA. The text goes into two columns, Descricao and ObsLinha, so
    // both can be compared after the copy. Raw Money counts ten-thousandths: 25000 is 2.5 and
    // 12345678 is 1234.5678.
    void linha(const QString &numero, const QString &descricao, const QString &ano = QStringLiteral("2011"))
    {
        insere(QStringLiteral("MovProduto"), {{"Tipo", "FA"},
                                              {"Numero", numero},
                                              {"Ano", ano},
                                              {"Descricao", descricao},
                                              {"ObsLinha", descricao},
                                              {"QuantNormal", QVariant::fromValue(Money::fromRaw(25000))},
                                              {"Preco", QVariant::fromValue(Money::fromRaw(12345678))}});
    }

    // The rows of a table, ordered by key.
    QList<Linha> linhas(const QString &tabela)
    {
        Recordset rs;
        // A failed open is recorded but does not stop the test; the isOpen() guard below then
        // gives an empty list, which the callers' size checks catch.
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(tabela)));
        QList<Linha> resultado;
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            Linha l;
            // Names are lowered because the engines may report them in different case, and the
            // expected rows use lower case keys.
            for (int i = 0; i < rs.fieldCount(); ++i)
                l.insert(rs.fieldName(i).toLower(), comoTexto(rs.value(i)));
            resultado << l;
        }
        return resultado;
    }
    qint64 contagem(const QString &tabela)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }
    // The columns of `esperado` as `real` has them.
    static Linha parte(const Linha &real, const Linha &esperado)
    {
        // Narrows the real row to the expected columns, so one comparison of maps covers them and
        // a failure prints both. An absent column yields "<missing>", which cannot pass for an
        // expected empty text.
        Linha p;
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
            p.insert(it.key(), real.value(it.key(), QStringLiteral("<missing>")));
        return p;
    }

    // Type FA and year 2011 are fixed to match what linha() and cabecalhoTerceiro() write by
    // default; only the module and the number vary.
    static bool regista(const QString &modulo, const QString &numero = QStringLiteral("00000007"))
    {
        return LogGeral::RegistaLogDocumentoEliminado(modulo, QStringLiteral("FA"), numero, QStringLiteral("2011"));
    }

    // A client document FA 00000007/2011 (supplier: with its own number and
    // date) with every column set.
    Valores cabecalhoTerceiro(bool fornecedor, const QString &numero = QStringLiteral("00000007"))
    {
        // Raw ten-thousandths again: 1000000 stands for 100, 207000 for 20.7 and 2500 for 0.25.
        auto m = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        Valores v{{"Tipo", "FA"},
                  {"Numero", numero},
                  {"Ano", "2011"},
                  {"Data", "2011-05-16"},
                  {"Codigo", "C001"},
                  {"Descricao", "Cliente Um"},
                  {"CondPag", 30},
                  {"DataVenc", "2011-06-15"},
                  {"PagaComo", "NU"},
                  {"Valor", m(1000000)},
                  {"Desconto", m(100000)},
                  {"IVA", m(207000)},
                  {"TotalDoc", m(1107000)},
                  {"SaldoDoc", m(500000)},
                  {"ObservaExt", "externa"},
                  {"Observa", "interna"},
                  {"Integrou", "S"},
                  {"Armazem", "01"},
                  {"Carga", "Porto"},
                  {"Descarga", "Lisboa"},
                  {"IncidIRS", m(10000)},
                  {"ValorIRS", m(2500)},
                  {"DataSys", QDateTime(QDate(2011, 5, 16), QTime(14, 3, 9))},
                  {"Hash", "assinatura"},
                  {"HashControl", 1},
                  {"NotaCertificacao", "nota"},
                  {"Hash_Tarvo", "inteiro"}};
        // The values differ by bracket and by column, so a copy that mixes two of them shows. For
        // example Desconto2 is 2000 raw, 0.2; ValIva3 is 300 raw, 0.03; TaxIva4 is 240000 raw, 24.
        for (int i = 1; i <= 4; ++i) {
            v.append({QStringLiteral("Valor%1").arg(i), m(i * 10000)});
            v.append({QStringLiteral("Desconto%1").arg(i), m(i * 1000)});
            v.append({QStringLiteral("ValIva%1").arg(i), m(i * 100)});
            v.append({QStringLiteral("TaxIva%1").arg(i), m(i * 60000)});
            v.append({QStringLiteral("TabIva%1").arg(i), QStringLiteral("0%1").arg(i)});
        }
        // NumeroFor and DataFor are set for suppliers only and Matricula for clients only; in the
        // log, the columns that the other kind would fill are expected empty.
        if (fornecedor)
            v << std::pair<QString, QVariant>{"NumeroFor", "F-9"}
              << std::pair<QString, QVariant>{"DataFor", "2011-05-10"};
        else
            v.emplaceBack(QStringLiteral("Matricula"), QStringLiteral("AA-00-00"));
        return v;
    }
    // FA 00000007/2011 with three lines, one line of another number and
    // one of another year; a line of an earlier deletion already logged.
    void documentoComLinhas(const QString &tabela, bool fornecedor)
    {
        // Of the five product lines, three match type, number and year. The other two each differ
        // in a single key, so a copy that forgets the number or the year brings in a fourth line.
        insere(tabela, cabecalhoTerceiro(fornecedor));
        linha(QStringLiteral("00000007"), QStringLiteral("linha 1"));
        linha(QStringLiteral("00000008"), QStringLiteral("outro número"));
        linha(QStringLiteral("00000007"), QStringLiteral("linha 2"));
        linha(QStringLiteral("00000007"), QStringLiteral("outro ano"), QStringLiteral("2010"));
        linha(QStringLiteral("00000007"), QStringLiteral("linha 3"));
        insere(QStringLiteral("Log_MovProduto"), {{"Descricao", "antiga"}, {"DataSysDelete", "20110101-000000"}});
    }
    // The logged lines of this call: Descricao by stamp.
    QMap<QString, QStringList> linhasPorCarimbo()
    {
        // QMap keeps the stamps in order and the descriptions are sorted, so the result does not
        // depend on the order in which the lines were copied.
        QMap<QString, QStringList> porCarimbo;
        for (const Linha &l : linhas(QStringLiteral("Log_MovProduto")))
            porCarimbo[l.value("datasysdelete")] << l.value("descricao");
        for (QStringList &descricoes : porCarimbo)
            descricoes.sort();
        return porCarimbo;
    }
};

TEST_P(LogDocumentoEliminadoTest, ClientAndSupplierDocumentsAreCopiedWithTheirLines)
{
    // Two modules share each source table, and the log must keep the module code it was called
    // with, not one derived from the table.
    const struct
    {
        const char *modulo;
        bool fornecedor;
    } cases[] = {{"CL", false}, {"FC", false}, {"FO", true}, {"FF", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modulo);
        recria();
        const QString tabela = c.fornecedor ? QStringLiteral("MovFornece") : QStringLiteral("MovCliente");
        documentoComLinhas(tabela, c.fornecedor);

        // The format has fixed width and runs from year to second, so comparing the texts compares
        // the times. The stamp must lie between the clock read before the call and the one read
        // after it; equality is allowed because the call may end within the same second.
        const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        ASSERT_TRUE(principal().beginTrans());
        EXPECT_TRUE(regista(QString::fromLatin1(c.modulo)));
        ASSERT_TRUE(principal().commitTrans());
        const QString depois = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));

        const QList<Linha> cabecalhos = linhas(QStringLiteral("Log_MovTerceiro"));
        // ASSERT rather than EXPECT, since first() on an empty list is undefined.
        ASSERT_EQ(cabecalhos.size(), 1);
        const Linha &h = cabecalhos.first();
        const QString carimbo = h.value("datasysdelete");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}$")).match(carimbo).hasMatch())
            << carimbo.toStdString();
        EXPECT_LE(antes, carimbo);
        EXPECT_LE(carimbo, depois);
        // Some log columns have other names than their source: Valor becomes valoriliq, Codigo
        // entidade, Descricao entidadedescricao, ValIva3 valoriva3. Hash_Tarvo holds "inteiro" in
        // the source, yet the log's column is expected empty.
        const Linha esperado{
            {"modulo", QString::fromLatin1(c.modulo)},
            {"tipo", "FA"},
            {"numero", "00000007"},
            {"numerofor", c.fornecedor ? "F-9" : ""},
            {"ano", "2011"},
            {"data", "2011-05-16"},
            {"datafor", c.fornecedor ? "2011-05-10" : ""},
            {"entidade", "C001"},
            {"entidadedescricao", "Cliente Um"},
            {"condpag", "30"},
            {"datavenc", "2011-06-15"},
            {"pagacomo", "NU"},
            {"valoriliq", "100"},
            {"desconto", "10"},
            {"iva", "20.7"},
            {"totaldoc", "110.7"},
            {"saldodoc", "50"},
            {"valor1", "1"},
            {"valor4", "4"},
            {"desconto2", "0.2"},
            {"valoriva3", "0.03"},
            {"taxaiva4", "24"},
            {"tabiva1", "01"},
            {"tabiva4", "04"},
            {"observaext", "externa"},
            {"observa", "interna"},
            {"integradacontab", "S"},
            {"armazem", "01"},
            {"carga", "Porto"},
            {"descarga", "Lisboa"},
            {"matricula", c.fornecedor ? "" : "AA-00-00"},
            {"incidirs", "1"},
            {"valorirs", "0.25"},
            {"datasys", "2011-05-16 14:03:09"},
            {"hash", "assinatura"},
            {"hashcontrol", "1"},
            {"notacertificacao", "nota"},
            {"hash_tarvo", ""},
        };
        EXPECT_EQ(parte(h, esperado), esperado);

        // The three lines with the header's stamp (each stamped through the
        // key its copy returned); the earlier line keeps its own.
        const QMap<QString, QStringList> esperadas{
            {QStringLiteral("20110101-000000"), {QStringLiteral("antiga")}},
            {carimbo, {QStringLiteral("linha 1"), QStringLiteral("linha 2"), QStringLiteral("linha 3")}}};
        EXPECT_EQ(linhasPorCarimbo(), esperadas);
        // Rows come ordered by key, so index 0 is the "antiga" row inserted beforehand and index 1
        // is the first line copied by this call.
        const Linha copiada = linhas(QStringLiteral("Log_MovProduto")).at(1);
        const Linha colunas{{"tipo", "FA"}, {"numero", "00000007"}, {"ano", "2011"}, {"quantnormal", "2.5"},
                            {"preco", "1234.5678"}};
        EXPECT_EQ(parte(copiada, colunas), colunas);
    }
}

TEST_P(LogDocumentoEliminadoTest, ACashDocumentSumsItsBracketsAndHasNoLines)
{
    // Here Money is built from whole units, not from raw ten-thousandths, so m(41) reads back as
    // "41".
    auto m = [](int unidades) { return QVariant::fromValue(Money(unidades)); };
    Valores caixa{{"Tipo", "FA"},      {"Numero", "00000007"}, {"Ano", "2011"},     {"Data", "2011-05-16"},
                  {"Caixa", "CX1"},    {"Afecta", "R+"},       {"PagaComo", "NU"},  {"Armazem", "01"},
                  {"ValorTotal", m(41)}, {"Observa", "caixa"}, {"Integrou", "N"},
                  {"DataSys", QDateTime(QDate(2011, 5, 16), QTime(9, 5, 7))}};
    // The header sums the four brackets: values 10 + 20 + 0 + 5 = 35, discounts 1 + 2 + 3 + 4 =
    // 10, tax 2 + 4 + 6 + 8 = 20. The total is the stored ValorTotal, 41; working it out from the
    // sums would give 35 - 10 + 20 = 45. The zero in the third bracket must come through as 0.
    const int valores[] = {10, 20, 0, 5};
    for (int i = 1; i <= 4; ++i) {
        caixa.append({QStringLiteral("Valor%1").arg(i), m(valores[i - 1])});
        caixa.append({QStringLiteral("Desconto%1").arg(i), m(i)});
        caixa.append({QStringLiteral("ValIva%1").arg(i), m(2 * i)});
        caixa.append({QStringLiteral("TaxIva%1").arg(i), m(23)});
        caixa.append({QStringLiteral("TabIva%1").arg(i), QStringLiteral("T%1").arg(i)});
    }
    insere(QStringLiteral("MovCaixa"), caixa);
    // This line matches the document's type, number and year, so the zero count at the end shows
    // that the cash module does not copy lines, not that there were none.
    linha(QStringLiteral("00000007"), QStringLiteral("linha da fatura"));

    // Called with no transaction opened by the test, unlike the client and supplier case.
    EXPECT_TRUE(regista(QStringLiteral("CA")));

    const QList<Linha> cabecalhos = linhas(QStringLiteral("Log_MovTerceiro"));
    ASSERT_EQ(cabecalhos.size(), 1);
    // The entity is the cash box code, with no description. Columns for which the cash document
    // has no value are expected as empty texts or zeros, not as Null, which would read "<Null>".
    const Linha esperado{
        {"modulo", "CA"},       {"entidade", "CX1"},    {"entidadedescricao", ""}, {"condpag", "0"},
        {"datavenc", ""},       {"pagacomo", "NU"},     {"valoriliq", "35"},       {"desconto", "10"},
        {"iva", "20"},          {"totaldoc", "41"},     {"saldodoc", "0"},         {"valor2", "20"},
        {"valor3", "0"},        {"desconto4", "4"},     {"valoriva1", "2"},        {"taxaiva2", "23"},
        {"tabiva3", "T3"},      {"observaext", ""},     {"observa", "caixa"},      {"integradacontab", "N"},
        {"armazem", "01"},      {"carga", ""},          {"matricula", ""},         {"incidirs", "0"},
        {"datasys", "2011-05-16 09:05:07"},             {"hash", ""},              {"hashcontrol", "0"},
        {"notacertificacao", ""}, {"hash_tarvo", ""},   {"numerofor", ""},         {"data", "2011-05-16"},
    };
    EXPECT_EQ(parte(cabecalhos.first(), esperado), esperado);
    EXPECT_EQ(contagem(QStringLiteral("Log_MovProduto")), 0);
}

TEST_P(LogDocumentoEliminadoTest, ABankMovementJoinsBankAndAccountAndCutsTheOrder)
{
    QString ordem;
    // The piece has 7 UTF-16 units, so twelve rounds give 84 and the cut leaves exactly 80, well
    // past the 50 that the log keeps.
    while (ordem.size() < 80)
        ordem += QStringLiteral("Пётр 船 ");
    ordem.truncate(80);
    const Valores banco{{"Tipo", "FA"},           {"Numero", "00000007"}, {"Ano", "2011"},
                        {"Data", "2011-05-16"},   {"Banco", "BX"},        {"Conta", "12"},
                        {"PagaComo", "TR"},       {"ValorTotal", QVariant::fromValue(Money::fromRaw(1234567))},
                        {"Ordem", ordem},         {"Observa", "banco"},   {"Integrou", "S"},
                        {"Armazem", "02"},        {"DataSys", QDateTime(QDate(2011, 5, 16), QTime(14, 3, 9))}};
    // Two movements of the same type, number and year: one is logged.
    insere(QStringLiteral("MovBanco"), banco);
    insere(QStringLiteral("MovBanco"), banco);

    EXPECT_TRUE(regista(QStringLiteral("BA")));

    const QList<Linha> cabecalhos = linhas(QStringLiteral("Log_MovTerceiro"));
    ASSERT_EQ(cabecalhos.size(), 1);
    // The entity is the bank and account joined without a separator, "BX" and "12" giving "BX12".
    // The raw total 1234567 reads 123.4567, and the bracket columns, which a bank movement lacks,
    // are zero or empty.
    const Linha esperado{
        {"modulo", "BA"},          {"entidade", "BX12"},       {"pagacomo", "TR"},  {"totaldoc", "123.4567"},
        {"observaext", ordem.left(50)}, {"observa", "banco"},  {"integradacontab", "S"}, {"armazem", "02"},
        {"valoriliq", "0"},        {"desconto", "0"},          {"iva", "0"},        {"saldodoc", "0"},
        {"valor1", "0"},           {"desconto2", "0"},         {"valoriva3", "0"},  {"taxaiva4", "0"},
        {"tabiva1", ""},           {"condpag", "0"},           {"hash", ""},        {"hashcontrol", "0"},
        {"datasys", "2011-05-16 14:03:09"},                    {"hash_tarvo", ""},
    };
    EXPECT_EQ(parte(cabecalhos.first(), esperado), esperado);
    // The limit counts characters, not bytes: 50 characters of this mixed text take more than 50
    // bytes in UTF-8, so a cut by bytes would come out shorter.
    EXPECT_EQ(cabecalhos.first().value("observaext").size(), 50);
}

TEST_P(LogDocumentoEliminadoTest, TheModuleAndTheUsersSwitchDecide)
{
    const QVariant nulo;
    const struct
    {
        const char *name;
        const char *modulo;
        // Three states are needed: no value means no row for the user, a null QVariant means a row
        // holding Null, and anything else is the switch's value. The first two log just as 1 does.
        std::optional<QVariant> interruptor; // the user's ActivaLogGeral row
        const char *estraga;                 // breaks the switch's table
        bool resposta;
        qint64 cabecalhos;
        qint64 linhas;
    } cases[] = {
        {"noRowLogs", "CL", std::nullopt, nullptr, true, 1, 3},
        {"nullLogs", "CL", nulo, nullptr, true, 1, 3},
        {"oneLogs", "CL", QVariant(1), nullptr, true, 1, 3},
        {"zeroLogsNothing", "CL", QVariant(0), nullptr, true, 0, 0},
        {"unreadableSwitchLogsNothingAndSaysSo", "CL", QVariant(1),
         "ALTER TABLE UtilConfGeral DROP COLUMN ActivaLogGeral", false, 0, 0},
        {"lowerCase", "cl", std::nullopt, nullptr, true, 0, 0},
        {"blankAround", " CL", std::nullopt, nullptr, true, 0, 0},
        {"cashBoxModule", "CX", std::nullopt, nullptr, true, 0, 0},
        {"bankModuleOfAnotherName", "BC", std::nullopt, nullptr, true, 0, 0},
        {"stock", "ST", std::nullopt, nullptr, true, 0, 0},
        {"empty", "", std::nullopt, nullptr, true, 0, 0},
    };
    // True with nothing logged is the answer for a switch at 0 and for a module that is not
    // recognised; false is kept for a switch that cannot be read. The module is matched exactly,
    // so "cl" and " CL" count as unrecognised.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        recria();
        documentoComLinhas(QStringLiteral("MovCliente"), false);
        // Removes the earlier "antiga" row, so the count at the end is exactly the lines of this
        // call, 0 or 3.
        exec(QStringLiteral("DELETE FROM Log_MovProduto"));
        if (c.interruptor)
            insere(QStringLiteral("UtilConfGeral"), {{"Utilizador", "05"}, {"ActivaLogGeral", *c.interruptor}});
        // Breaks the table only after the switch row is in, because the insert itself needs the
        // column.
        if (c.estraga)
            exec(QString::fromLatin1(c.estraga));

        ASSERT_TRUE(principal().beginTrans());
        EXPECT_EQ(regista(QString::fromLatin1(c.modulo)), c.resposta);
        // The commit is part of the check: an engine may refuse further work in a transaction once
        // a statement has failed, and the unreadable switch must not leave the caller in that
        // state.
        ASSERT_TRUE(principal().commitTrans()) << principal().lastError().description().toStdString();
        EXPECT_EQ(contagem(QStringLiteral("Log_MovTerceiro")), c.cabecalhos);
        EXPECT_EQ(contagem(QStringLiteral("Log_MovProduto")), c.linhas);
        // A failure is told through the return value alone; no dialog may appear while the
        // caller's transaction is open.
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST_P(LogDocumentoEliminadoTest, TheCallersRollbackLeavesNoRow)
{
    documentoComLinhas(QStringLiteral("MovCliente"), false);
    ASSERT_TRUE(principal().beginTrans());
    // The call answers true, so the rows had been written; their absence afterwards shows that
    // they belonged to the caller's transaction and were not committed apart from it.
    EXPECT_TRUE(regista(QStringLiteral("CL")));
    ASSERT_TRUE(principal().rollbackTrans());
    EXPECT_EQ(contagem(QStringLiteral("Log_MovTerceiro")), 0);
    // The one row left is "antiga", inserted before the transaction began.
    EXPECT_EQ(contagem(QStringLiteral("Log_MovProduto")), 1);
}

// No header row in the source is not a failure: the answer is still true, and the lines are copied
// under one stamp although there is no logged header to share it with.
TEST_P(LogDocumentoEliminadoTest, LinesWithoutAHeaderAreStillCopied)
{
    linha(QStringLiteral("00000007"), QStringLiteral("linha 1"));
    linha(QStringLiteral("00000007"), QStringLiteral("linha 2"));
    EXPECT_TRUE(regista(QStringLiteral("CL")));
    EXPECT_EQ(contagem(QStringLiteral("Log_MovTerceiro")), 0);
    const QMap<QString, QStringList> porCarimbo = linhasPorCarimbo();
    ASSERT_EQ(porCarimbo.size(), 1);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(porCarimbo.first(), (QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2")}));
    EXPECT_FALSE(porCarimbo.firstKey().isEmpty());
}

TEST_P(LogDocumentoEliminadoTest, AFailedStepAnswersFalseAndLeavesTheTransactionCommittable)
{
    // Header and lines fail separately. A failure on the header side gives 0 headers but still 3
    // lines, one on the line side keeps the header and gives 0 lines, and either one turns the
    // answer to false. The CondPag case uses 40000, above 32767, the largest signed 16-bit value.
    const struct
    {
        const char *name;
        std::function<void(LogDocumentoEliminadoTest &)> estraga; // after the document is written
        qint64 cabecalhos;                                          // -1: the table is gone
        qint64 linhas;
    } cases[] = {
        {"notaCertificacaoNull",
         [](LogDocumentoEliminadoTest &t) {
             // A database whose column takes Null.
             TableSpec movCliente = CertifyTables::movCliente();
             // Loosens this one column and leaves the others as they are, so the Null stored below
             // is the only difference from the normal table.
             for (ColumnSpec &coluna : movCliente.columns)
                 coluna.nullable = coluna.nullable || coluna.name == u"NotaCertificacao";
             t.exec(QStringLiteral("DROP TABLE MovCliente"));
             t.cria({movCliente});
             Valores cabecalho = t.cabecalhoTerceiro(false);
             for (auto &[nome, valor] : cabecalho) {
                 if (nome == u"NotaCertificacao")
                     valor = QVariant();
             }
             // Dropping the table also dropped the header that had been written, so it is inserted
             // again; the product lines were not touched, which is why 3 are still expected.
             t.insere(QStringLiteral("MovCliente"), cabecalho);
         },
         0, 3},
        {"condPagPast16Bits",
         [](LogDocumentoEliminadoTest &t) { t.exec(QStringLiteral("UPDATE MovCliente SET CondPag = 40000")); }, 0, 3},
        {"sourceHeaderTableMissing",
         [](LogDocumentoEliminadoTest &t) { t.exec(QStringLiteral("DROP TABLE MovCliente")); }, 0, 3},
        {"headerLogMissingAColumn",
         [](LogDocumentoEliminadoTest &t) {
             t.exec(QStringLiteral("ALTER TABLE Log_MovTerceiro DROP COLUMN Matricula"));
         },
         0, 3},
        {"lineLogMissing",
         [](LogDocumentoEliminadoTest &t) { t.exec(QStringLiteral("DROP TABLE Log_MovProduto")); }, 1, -1},
        // The copy works but its stamp cannot be set: no line is left unstamped.
        {"lineLogWithoutTheStamp",
         [](LogDocumentoEliminadoTest &t) {
             // The index goes first because an engine may refuse to drop a column that an index
             // still uses.
             t.exec(QStringLiteral("DROP INDEX IX_Log_MovProduto_DataSysDelete"));
             t.exec(QStringLiteral("ALTER TABLE Log_MovProduto DROP COLUMN DataSysDelete"));
         },
         1, 0},
        {"linesTableMissing",
         [](LogDocumentoEliminadoTest &t) { t.exec(QStringLiteral("DROP TABLE MovProduto")); }, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        recria();
        documentoComLinhas(QStringLiteral("MovCliente"), false);
        // Has to come before the case's own step, since one of them drops this very table.
        exec(QStringLiteral("DELETE FROM Log_MovProduto"));
        c.estraga(*this);

        ASSERT_TRUE(principal().beginTrans());
        // Work of the caller done before the call. It must survive the commit, which shows that a
        // failed step undoes no more than its own writes.
        ASSERT_TRUE(principal().execute(QStringLiteral("INSERT INTO Marca (Valor) VALUES (1)")));
        EXPECT_FALSE(regista(QStringLiteral("CL")));
        EXPECT_TRUE(principal().commitTrans()) << principal().lastError().description().toStdString();
        EXPECT_EQ(contagem(QStringLiteral("Marca")), 1);
        EXPECT_EQ(contagem(QStringLiteral("Log_MovTerceiro")), c.cabecalhos);
        // A count of -1 means that the table no longer exists, so asking for its rows would itself
        // fail.
        if (c.linhas >= 0) {
            EXPECT_EQ(contagem(QStringLiteral("Log_MovProduto")), c.linhas);
        }
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST_P(LogDocumentoEliminadoTest, ANeverStampedDocumentTakesTheServersTime)
{
    // A document whose DataSys is Null. The loop binds by reference, so assigning valor changes
    // the list itself.
    Valores cabecalho = cabecalhoTerceiro(false);
    for (auto &[nome, valor] : cabecalho) {
        if (nome == u"DataSys")
            valor = QVariant();
    }
    insere(QStringLiteral("MovCliente"), cabecalho);
    // The bounds come from the same server clock that the log must use; taken from the local
    // clock, they could fail merely because the two clocks differ.
    const QDateTime antes = Orbo::Get_DataSysServer(&principal());
    EXPECT_TRUE(regista(QStringLiteral("CL")));
    const QDateTime depois = Orbo::Get_DataSysServer(&principal());
    const QDateTime registado =
        db().scalar(QStringLiteral("SELECT DataSys FROM Log_MovTerceiro")).toDateTime();
    // Checked before the comparisons, because an invalid date, as a Null column would give, makes
    // them meaningless.
    ASSERT_TRUE(registado.isValid());
    EXPECT_LE(antes, registado);
    EXPECT_LE(registado, depois);
}

TEST_P(LogDocumentoEliminadoTest, HostileTextsAreCopiedWhole)
{
    QList<HostileInput> entradas = hostileInputs();
    entradas << HostileInput{"semicolonCyrillic", QStringLiteral("Пётр 船; x")};
    for (const HostileInput &entrada : entradas) {
        SCOPED_TRACE(entrada.name);
        recria();
        const QString &t = entrada.text;
        // The text is the document's number too, so it passes through the search for the header
        // and the lines as well as through the copied columns.
        Valores cabecalho = cabecalhoTerceiro(false, t);
        for (auto &[nome, valor] : cabecalho) {
            if (nome == u"Descricao" || nome == u"Observa" || nome == u"ObservaExt" || nome == u"Hash"
                || nome == u"NotaCertificacao" || nome == u"Carga")
                valor = t;
        }
        insere(QStringLiteral("MovCliente"), cabecalho);
        linha(t, t);
        // A document whose number the text would match as a pattern.
        insere(QStringLiteral("MovCliente"), cabecalhoTerceiro(false, QStringLiteral("O'Neil50%a_bx")));
        linha(QStringLiteral("O'Neil50%a_bx"), QStringLiteral("outro"));

        EXPECT_TRUE(regista(QStringLiteral("CL"), t));

        const QList<Linha> cabecalhos = linhas(QStringLiteral("Log_MovTerceiro"));
        // Exactly one header: the second document, with its similar number, must not be taken
        // along. The same holds for the lines below.
        ASSERT_EQ(cabecalhos.size(), 1);
        const Linha esperado{{"numero", t},     {"entidadedescricao", t}, {"observa", t},
                             {"observaext", t}, {"hash", t},              {"notacertificacao", t},
                             {"carga", t}};
        EXPECT_EQ(parte(cabecalhos.first(), esperado), esperado);
        const QList<Linha> copiadas = linhas(QStringLiteral("Log_MovProduto"));
        ASSERT_EQ(copiadas.size(), 1);
        const Linha esperada{{"numero", t}, {"descricao", t}, {"obslinha", t}};
        EXPECT_EQ(parte(copiadas.first(), esperada), esperada);
    }
}

// A TEST_P suite runs nothing until it is instantiated with parameters, so a new fixture of this
// kind needs a line like this one too.
WK_DB_ENGINES(LogDocumentoEliminadoTest);

} // namespace
} // namespace wk
