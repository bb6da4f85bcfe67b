// A 2,000-line agency document printed with its layout ("01", a new
// company's starting layout) into a PDF file, on the embedded server (SQLite)
// and, when the test cluster's variables WK_TEST_PG_* are set, on PostgreSQL:
//
// Layout/PrintDoc_2004: PrintDoc_2004::Imprime, the document's pairs, the
// PDF-file ending.
// Layout/Raw: the same main query through QSqlQuery (prepared, values bound,
// every row read), then the layout's texts drawn by a plain loop straight
// into QPdfWriter: the header's fixed texts and fields on every page, the
// lines' fields row by row (30 a page), the footer's on the last page.
//
// Target: Layout/PrintDoc_2004 within 3x of Layout/Raw. Before the runs the
// statements a print sends to the embedded server are counted for a document
// of 20 lines and one of 2,000: they do not grow with the rows.
#include "print_bench_layout.h"

#include "BenchEngine.h"
#include "NativeHandles.h"
#include "app/CompanySchema.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/layout/CondicaoImpressao.h"
#include "print/layout/PrintDoc_2004.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <memory>
#include <vector>

namespace wk::bench {

namespace {

constexpr int kLinhas = 2000;
constexpr int kLinhasPequeno = 20;
// 1440 dots an inch over 25.4 mm is 56.69, rounded here. The writer's resolution is set to 1440,
// so a product with this factor is already in the writer's own dots.
constexpr double kTwipsPerMm = 56.7;
constexpr double kMargem = 6.5;

// The two documents share client, ship, type and year and lie in the same tables. The number alone
// tells them apart, so a query that leaves it out would mix their lines.
const QString kNumeroGrande = QStringLiteral("00000001");
const QString kNumeroPequeno = QStringLiteral("00000002");

struct Engine : BenchEngine
{
    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     QStringLiteral("2026"),
                                                                     CompanySchema::versionText())))
            return false;
        if (!conn->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES ('0000000001', "
                                          "'Armador Atlântico, Lda')"))
            || !conn->execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00024', "
                                             "'Estrela do Mar')")))
            return false;
        // One transaction holds both documents, which spares a commit for each of the 2,020 line
        // inserts.
        conn->beginTrans();
        for (const auto &[numero, linhas] : {std::pair{kNumeroGrande, kLinhas}, std::pair{kNumeroPequeno, kLinhasPequeno}}) {
            Money total;
            for (int i = 0; i < linhas; ++i) {
                const Money receita = Money::fromRaw(1000000 + qint64(i % 997) * 1234);
                total += receita;
                // Codes run from 001 to 999 and start again at 001 for i = 999, so a code is not
                // unique within the large document. The line's number in Descricao is.
                conn->execute(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, "
                                             "Numero, Ano, Data, Cliente, Navio, Utilizador) VALUES (?, ?, ?, ?, "
                                             "'FA', ?, '2026', '2026-03-15', '0000000001', '00024', '01')"),
                              {QStringLiteral("%1").arg(i % 999 + 1, 3, 10, QLatin1Char('0')),
                               QStringLiteral("Serviço prestado ao navio, linha %1").arg(i + 1),
                               QVariant::fromValue(Money::fromRaw(qint64(i % 13) * 10000)),
                               QVariant::fromValue(receita), numero});
            }
            // The header row comes after its lines because its Valor is the total they add up to.
            conn->execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, "
                                         "CallingPort, Adiantamento, Valor, Utilizador) VALUES ('0000000001', '00024', "
                                         "'FA', ?, '2026', '2026-03-15', 'E', 'Lisboa', 0, ?, '01')"),
                          {numero, QVariant::fromValue(total)});
        }
        // ANALYZE waits for the commit and is skipped if that fails. It gives the planner
        // statistics for the filled tables, so both routines are timed with plans that suit the
        // data.
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }
};

// Plain pointers into owned, in the form engineOf takes. The index is the benchmark's argument: 0
// for SQLite, 1 for PostgreSQL.
Engine *engines[2] = {nullptr, nullptr};
std::unique_ptr<Engine> owned[2];
QString pastaPdf;

Engine *engine(benchmark::State &state)
{
    // A null engine makes the calling benchmark return before its loop. Otherwise the main
    // connection is switched to this engine, since Imprime is given no connection. It stays
    // switched until another benchmark or the tear-down changes it.
    Engine *e = engineOf(engines, state);
    if (e)
        Orbo::connPrincipal() = e->conn;
    return e;
}

CondicaoImpressao condicao(const QString &numero)
{
    CondicaoImpressao c;
    // The order matters: layoutRaw binds these values by position to the placeholders of its own
    // WHERE, which go Numero, Tipo, Ano, Cliente, Navio.
    c.campos = {{QStringLiteral("Numero"), numero},
                {QStringLiteral("Tipo"), QStringLiteral("FA")},
                {QStringLiteral("Ano"), QStringLiteral("2026")},
                {QStringLiteral("Cliente"), QStringLiteral("0000000001")},
                {QStringLiteral("Navio"), QStringLiteral("00024")}};
    c.ordem = {QStringLiteral("NumRegisto")};
    return c;
}

void imprime(const QString &numero, const QString &pdf)
{
    // A new object for each print, so its making and destruction are part of the time measured.
    // The caller must have set Orbo::connPrincipal() before.
    PrintDoc_2004 doc;
    doc.Imprime(QStringLiteral("01"), condicao(numero), true, QStringLiteral("E"), QStringLiteral("NavlorMovItem"), {},
                {}, {}, {}, {}, {}, {}, pdf);
}

void layoutPrintDoc(benchmark::State &state)
{
    if (!engine(state))
        return;
    const QString pdf = pastaPdf + QStringLiteral("/printdoc.pdf");
    for (auto _ : state)
        imprime(kNumeroGrande, pdf);
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

// One text item of the layout, as the plain loop draws it.
struct Item
{
    // posdoc is 0 for the header, 1 for the lines and 2 for the footer. tipo is 0 for a fixed
    // text, held in texto, and 1 for a field, read from coluna. x, y and comprimento are in mm,
    // and y is not used for the lines, which take the running height instead.
    int posdoc = 0, tipo = 0, x = 0, y = 0, align = 0, fsize = 8;
    double comprimento = 0;
    QString fname, texto, coluna;
};

void layoutRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    // The layout: its row and its text items (fixed texts and fields).
    Recordset rsLayout;
    // The layout is read and the statement built before the loop, so the time measured covers the
    // main query and the drawing but not these two reads.
    rsLayout.open(conn, QStringLiteral("SELECT MainTable, ligacoes, linhainicial, alturalinhas, saltolinhas FROM "
                                       "PDocumentos WHERE Codigo = '01'"));
    const QString tabela = rsLayout.text(QStringLiteral("MainTable"));
    const QString ligacoes = rsLayout.text(QStringLiteral("ligacoes"));
    const int inicial = rsLayout.toInt(QStringLiteral("linhainicial"));
    const int fim = inicial + rsLayout.toInt(QStringLiteral("alturalinhas"));
    const int salto = rsLayout.toInt(QStringLiteral("saltolinhas"));
    std::vector<Item> itens;
    QStringList colunas;
    Recordset rsItens;
    rsItens.open(conn, QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = '01' AND tipo IN (0, 1) AND enabled = 1 "
                                      "ORDER BY posdoc, y, x, ID"));
    for (; !rsItens.isEOF(); rsItens.moveNext()) {
        Item item;
        item.posdoc = rsItens.toInt(QStringLiteral("posdoc"));
        item.tipo = rsItens.toInt(QStringLiteral("tipo"));
        item.x = rsItens.toInt(QStringLiteral("x"));
        item.y = rsItens.toInt(QStringLiteral("y"));
        item.align = rsItens.toInt(QStringLiteral("align"));
        // A size of 0 means none was given and becomes 8, as QFont takes only sizes above zero.
        item.fsize = rsItens.toInt(QStringLiteral("fsize")) ? rsItens.toInt(QStringLiteral("fsize")) : 8;
        item.comprimento = rsItens.toDouble(QStringLiteral("comprimento"));
        item.fname = rsItens.text(QStringLiteral("fname"));
        if (item.tipo == 0) {
            item.texto = rsItens.text(QStringLiteral("fieldid"));
        } else {
            // Each field gets an alias from its row's ID, say ID17, so that its column can be
            // found even when two items show the same field or fieldid is an expression.
            // PostgreSQL folds the alias to id17, which does no harm because QSqlRecord::indexOf
            // ignores case.
            item.coluna = QStringLiteral("ID") + rsItens.text(QStringLiteral("ID"));
            colunas << rsItens.text(QStringLiteral("fieldid")) + QStringLiteral(" AS ") + item.coluna;
        }
        itens.push_back(item);
    }
    // The three texts go in with a single arg call, which fills every %2 at once and does not look
    // for place markers inside the texts put in. Only the five values are bound.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 %3 WHERE %2.Numero = ? AND %2.Tipo = ? AND %2.Ano = ? AND "
                                       "%2.Cliente = ? AND %2.Navio = ? ORDER BY %2.NumRegisto")
                            .arg(colunas.join(QStringLiteral(", ")), tabela, ligacoes);
    const auto twips = [](double mm) { return mm * kTwipsPerMm; };
    const QString pdf = pastaPdf + QStringLiteral("/raw.pdf");
    for (auto _ : state) {
        QSqlQuery query(conn.sqlDatabase());
        // Set before the query is prepared. The rows can then be read only once and in order,
        // which is why they are copied into linhas: the footer goes back to row 0 after the last
        // row.
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            state.SkipWithError("the main query was refused");
            return;
        }
        for (const CondicaoImpressao::Campo &campo : condicao(kNumeroGrande).campos)
            query.addBindValue(campo.valor);
        if (!query.exec()) {
            state.SkipWithError("the main query failed");
            return;
        }
        // Runs parallel to itens: the column of each item in the result, or -1 for a fixed text or
        // a column not found. Looked up once per query rather than once per text drawn.
        std::vector<int> indices;
        for (const Item &item : itens)
            indices.push_back(item.tipo == 0 ? -1 : query.record().indexOf(item.coluna));
        std::vector<std::vector<QString>> linhas;
        const int n = query.record().count();
        while (query.next()) {
            std::vector<QString> valores;
            valores.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                valores.push_back(query.value(i).toString());
            linhas.push_back(std::move(valores));
        }
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // Takes the item by reference and finds its index from its address, so it must be given an
        // element of itens itself, never a copy. A missing column or a row past the end gives an
        // empty text, which covers the footer of a document without rows.
        const auto valor = [&](const Item &item, size_t linha) {
            if (item.tipo == 0)
                return item.texto;
            const int coluna = indices[size_t(&item - itens.data())];
            return coluna >= 0 && linha < linhas.size() ? linhas[linha][size_t(coluna)] : QString();
        };
        // y is the bottom of the text's box: the top lies one line spacing higher. The metrics are
        // taken for the writer, so altura is in its dots like the rest. An x of 10 mm becomes (6.5
        // + 10) * 56.7 = 935.55 dots.
        const auto desenha = [&](const Item &item, double y, const QString &texto) {
            QFont font(item.fname.isEmpty() ? QStringLiteral("Times New Roman") : item.fname);
            font.setPointSizeF(item.fsize);
            font.setHintingPreference(QFont::PreferNoHinting);
            painter.setFont(font);
            const double altura = QFontMetricsF(font, &writer).lineSpacing();
            const double topo = twips(kMargem + y) - altura;
            const double esquerda = twips(kMargem + item.x);
            const int meio = Qt::AlignVCenter | Qt::TextDontClip;
            // For right and centred texts x is the right edge of the box, for the others the left
            // one. With x = 150 and comprimento = 30 the box spans 120 to 150 mm for align 1 and
            // 2, and 150 to 180 otherwise, the margin added. A text wider than its box is not cut.
            if (item.align == 1)
                painter.drawText(QRectF(esquerda - twips(item.comprimento), topo, twips(item.comprimento), altura),
                                 Qt::AlignRight | meio, texto);
            else if (item.align == 2)
                painter.drawText(QRectF(esquerda - twips(item.comprimento), topo, twips(item.comprimento), altura),
                                 Qt::AlignHCenter | meio, texto);
            else
                painter.drawText(QRectF(esquerda, topo, twips(item.comprimento), altura), Qt::AlignLeft | meio, texto);
        };
        int y = inicial;
        for (size_t linha = 0; linha < linhas.size(); ++linha) {
            // The break is tested before a row is drawn, so a last row that just fills the page
            // leaves no empty page behind. With rows from 100 to 250 every 5 mm, rows 0 to 29
            // stand at 100 to 245 and row 30 opens a page. The first page exists already, hence no
            // newPage for row 0. The header takes its fields from the first row of its page.
            if (linha == 0 || y >= fim) {
                if (linha > 0)
                    writer.newPage();
                for (const Item &item : itens)
                    if (item.posdoc == 0)
                        desenha(item, item.y, valor(item, linha));
                y = inicial;
            }
            for (const Item &item : itens)
                if (item.posdoc == 1)
                    desenha(item, y, valor(item, linha));
            y += salto;
        }
        // The last page is still the current one here, so the footer lands on it.
        for (const Item &item : itens)
            if (item.posdoc == 2)
                desenha(item, item.y, valor(item, 0));
        if (!painter.end()) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

// The statements a print sends to the embedded server.
int statementsOf(Engine &e, const QString &numero)
{
    sqlite3 *handle = sqliteHandle(e.conn->sqlDatabase());
    if (!handle)
        return -1;
    // Static because SQLite takes a plain function pointer: the lambda can capture nothing but can
    // reach a static. It is set to 0 again for each call.
    static int count = 0;
    count = 0;
    // The callback runs when a statement starts to run, not when it is prepared, so one prepared
    // once and run ten times counts ten.
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, [](unsigned, void *, void *, void *) { ++count; return 0; }, nullptr);
    Orbo::connPrincipal() = e.conn;
    imprime(numero, pastaPdf + QStringLiteral("/contagem.pdf"));
    // An empty mask takes the callback off again, so the timed runs do not pay for it.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return count;
}

} // namespace

void layoutSetUp(const QString &pasta)
{
    pastaPdf = pasta;
    owned[0] = makeEngine<Engine>(false, QString());
    owned[1] = makeEngine<Engine>(true, QStringLiteral("wkprintbench"));
    for (int i = 0; i < 2; ++i)
        engines[i] = owned[i].get();
    std::printf("layout engines: 0 = sqlite (%s), 1 = postgres (%s); a document of %d lines\n",
                owned[0]->ready() ? "ready" : "not available",
                owned[1]->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kLinhas);
    // The two calls may be evaluated in either order. Each starts its own count and returns it by
    // value, so the figures do not mix.
    if (owned[0]->ready())
        std::printf("statements of a print on the embedded server: %d lines %d, %d lines %d\n", kLinhasPequeno,
                    statementsOf(*owned[0], kNumeroPequeno), kLinhas, statementsOf(*owned[0], kNumeroGrande));
}

std::vector<RatioReporter::Pair> layoutPairs()
{
    std::vector<RatioReporter::Pair> pairs;
    const char *const nomes[] = {"sqlite", "postgres"};
    for (int engine = 0; engine < 2; ++engine) {
        // The benchmark's argument as it appears in the run's name: Layout/Raw/1 is the plain loop
        // on PostgreSQL. The names must match those registered below.
        const std::string suffix = '/' + std::to_string(engine);
        pairs.push_back({std::string(nomes[engine]) + " layout print", "Layout/PrintDoc_2004" + suffix,
                         "Layout/Raw" + suffix, 3.0});
    }
    return pairs;
}

void layoutTearDown()
{
    // The main connection is let go first, so that it no longer holds an engine's connection when
    // that engine is closed.
    Orbo::connPrincipal().reset();
    for (auto &e : owned) {
        if (e)
            e->close();
        e.reset();
    }
}

} // namespace wk::bench

// The arguments are the indices into engines. Real time is used because PostgreSQL works in its
// own process, whose share this process's CPU time would leave out.
BENCHMARK(wk::bench::layoutPrintDoc)->Name("Layout/PrintDoc_2004")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wk::bench::layoutRaw)->Name("Layout/Raw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
