// A table of 100,000 rows saved as an XML file, on the embedded server
// (SQLite) and, when the test cluster's variables WK_TEST_PG_* are set, on
// PostgreSQL.
//
// XmlExport/Table: Orbo::XML_Exportar_Tabelas_bln on a table of six columns
// (key, code, description, amount, quantity, date and time; one row in ten
// with Null fields): the catalogue read, the rows read through the
// program's recordset, the schema and one z:row per row written through
// QXmlStreamWriter into a QSaveFile put in place at the end.
// XmlExport/TableRaw: the same SELECT straight through QSqlQuery (forward
// only) and each non-Null value's text written as an attribute of a z:row
// through QXmlStreamWriter into a QFile in the same folder.
//
// Target: within 2x of the raw side; the ratios are printed at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

constexpr int kRows = 100000;
const QString kTable = QStringLiteral("BenchArtigos");

TableSpec benchTable()
{
    auto column = [](const char *name, ColumnType type, bool nullable) {
        ColumnSpec c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.nullable = nullable;
        return c;
    };
    return TableSpec{kTable,
                     {column("NumRegisto", ColumnType::Identity, false), column("Codigo", ColumnType::Text, false),
                      column("Descricao", ColumnType::Text, true), column("Preco", ColumnType::Money, true),
                      column("Quantidade", ColumnType::Integer, false),
                      column("DataSys", ColumnType::DateTime, true)},
                     {}};
}

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        for (const QString &statement : conn->dialect().createTable(benchTable())) {
            if (!conn->execute(statement))
                return false;
        }
        conn->beginTrans();
        const QString insert = QStringLiteral(
            "INSERT INTO BenchArtigos (Codigo, Descricao, Preco, Quantidade, DataSys) VALUES (?, ?, ?, ?, ?)");
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i) {
            const bool nulls = i % 10 == 9;
            conn->execute(insert,
                          {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                           nulls ? QVariant() : QVariant(QStringLiteral("Artigo n.º %1 <Ωμέγα> O'Neil").arg(i)),
                           nulls ? QVariant() : QVariant::fromValue(Money::fromRaw(qint64(i) * 12345)), i % 1000,
                           nulls ? QVariant() : QVariant(start.addSecs(i * 61))});
        }
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }
};

std::unique_ptr<Engine> make(bool postgres)
{
    return bench::makeEngine<Engine>(postgres, QStringLiteral("wkxmlbench"));
}

Engine *engines[2] = {nullptr, nullptr};
std::unique_ptr<QTemporaryDir> folder;

void table(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return;
    Orbo::connPrincipal() = e->conn;
    for (auto _ : state) {
        if (!Orbo::XML_Exportar_Tabelas_bln(kTable, folder->path())) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}

void tableRaw(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return;
    const QSqlDatabase db = e->conn->sqlDatabase();
    const QString path = folder->filePath(QStringLiteral("raw.xml"));
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM BenchArtigos ORDER BY NumRegisto"))) {
            state.SkipWithError("the select failed");
            break;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("the file did not open");
            break;
        }
        const QSqlRecord record = q.record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(-1);
        xml.writeStartElement(QStringLiteral("xml"));
        xml.writeStartElement(QStringLiteral("rs:data"));
        const QString row = QStringLiteral("z:row");
        while (q.next()) {
            xml.writeEmptyElement(row);
            for (int i = 0; i < names.size(); ++i) {
                const QVariant v = q.value(i);
                if (!v.isNull())
                    xml.writeAttribute(names.at(i), v.toString());
            }
        }
        xml.writeEndElement();
        xml.writeEndElement();
        file.close();
    }
}

} // namespace

#define WK_XML_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_XML_BENCH(table, "XmlExport/Table");
WK_XML_BENCH(tableRaw, "XmlExport/TableRaw");

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    std::unique_ptr<Engine> sqlite = make(false);
    std::unique_ptr<Engine> postgres = make(true);
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); %d rows\n", sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kRows);
    std::printf("target: XmlExport/Table within 2x of XmlExport/TableRaw\n");
    RatioReporter reporter("The export's time over the raw select and writer's",
                           RatioReporter::perEngine({{"XmlExport", "XmlExport/Table", "XmlExport/TableRaw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Orbo::connPrincipal().reset();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    folder.reset();
    return 0;
}
