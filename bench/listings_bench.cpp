// The statement of ship accounts (ListagemExtracto) over a ship ledger of a
// working agency's size, 100,000 NavlorMovNavios entries of 200 ships in a
// company made by the program's schema, every ship and every date, on the
// embedded server (SQLite) and, when the test cluster's variables
// WK_TEST_PG_* are set, on PostgreSQL:
//
// Statement/Query: the statement's query straight through QSqlQuery
// (prepared, forward only), every column of every row read.
// Statement/Layout: the statement's run as its window makes it, before Show:
// the entries read (ListagemExtracto::Movimentos), the printer started
// (init, screen, the spreadsheet log with it) and all its pages laid out
// (ListagemExtracto::Imprime). The printer's release is left out.
// Statement/Pdf: the same run ended by Show with a file name: the page
// numbers stamped and the PDF written.
// Statement/PdfRaw: the query as Statement/Query, then the same texts and
// rules drawn at the same places by a plain loop straight into QPdfWriter
// (1440 dots an inch): the page header, the ship's block on each of its
// pages, the entries with the running balance, "Transporte" and the ship's
// total, the footer and "Página: i / n".
//
// The printer's release and the deletes of its preview window, which the
// window leaves to the event loop, run between the prints, out of the time,
// as the program's event loop runs them between a user's prints. Each run of
// Statement/Layout and Statement/Pdf reports the process's resident memory
// at its start and end (rss_start_MB, rss_end_MB), and the end of the
// program both for the whole of the runs: a session that prints one listing
// after another stays flat.
//
// Targets: Statement/Layout within 3x of Statement/Query; Statement/Pdf within
// 1.5x of Statement/PdfRaw. Before the runs the pages the program lays out
// are compared with the plain loop's. Files go to the user's private
// temporary folder. Run under QT_QPA_PLATFORM=offscreen (set when unset):
//   build/bench/listings_bench
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "agency/ListagemExtracto.h"
#include "app/CompanySchema.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "print/PrintControl.h"
#include "print/cPrinter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace wk;

constexpr int kNavios = 200;
constexpr int kMovimentos = 100000;
constexpr double kTwipsPerMm = 56.7;
constexpr double kMargem = 6.5; // the printing layer's left and top margins, mm

const QString kTitulo = QStringLiteral("Extracto de Conta");
const QString kEmpresa = QStringLiteral("Agência Marítima do Atlântico, Lda");

// The statement's query with no filter, as the listing sends it.
const QString kConsulta = QStringLiteral("Select Navio, Data, Tipo, Numero, Observa, Afecta, Total from "
                                         "NavlorMovNavios where NumRegisto > 0 order by Navio, Data, Tipo, Numero");
const QString kConsultaNavio = QStringLiteral("Select Codigo, Descricao, Morada, Local, CodPostal, Tonelagem, "
                                              "Comandante from NavlorNavios where Codigo = ?");

QString codigoNavio(int i)
{
    return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     QStringLiteral("2025"),
                                                                     CompanySchema::versionText())))
            return false;
        conn->beginTrans();
        for (int i = 0; i < kNavios; ++i) {
            conn->execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Morada, Local, CodPostal, "
                                         "Comandante, Tonelagem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {codigoNavio(i), QStringLiteral("Navio de Carga %1").arg(i + 1),
                           QStringLiteral("Rua do Cais, %1").arg(i + 1), QStringLiteral("Lisboa"),
                           QStringLiteral("1200-%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                           QStringLiteral("Comandante %1").arg(i + 1),
                           QVariant::fromValue(Money::fromRaw(10000000 + qint64(i) * 12345))});
        }
        // 500 entries a ship over two years, revenue and expense, amounts
        // from 10.00 to thousands, in whole cents.
        static const char *const tipos[] = {"FA", "DP", "RC", "DP", "FA"};
        static const char *const afecta[] = {"R", "D", "R", "D", "D"};
        const QString movimento = QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, "
                                                 "Afecta, Observa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        const QDate inicio(2024, 1, 1);
        for (int i = 0; i < kMovimentos; ++i) {
            const int k = (i / kNavios) % 5;
            const QDate data = inicio.addDays((i / kNavios) * 730 / (kMovimentos / kNavios));
            conn->execute(movimento, {codigoNavio(i % kNavios), QString::fromLatin1(tipos[k]),
                                      QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')),
                                      QString::number(data.year()), data.toString(QStringLiteral("yyyy-MM-dd")),
                                      QVariant::fromValue(Money::fromRaw(100000 + qint64(i % 997) * 123400)),
                                      QString::fromLatin1(afecta[k]),
                                      QStringLiteral("Serviço ao navio %1").arg(i % 9973)});
        }
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }
};

Engine *engines[2] = {nullptr, nullptr};
std::unique_ptr<QTemporaryDir> pasta;
int larguraUtil = 0; // mX of an A4 portrait page
int alturaUtil = 0;  // mY

// The engine of the run, made the session's main connection.
Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (e)
        Orbo::connPrincipal() = e->conn;
    return e;
}

// The process's resident memory in MB (/proc/self/statm); 0 when it cannot
// be read.
double residenteMb()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long total = 0;
    long residentes = 0;
    const int lidos = std::fscanf(statm, "%ld %ld", &total, &residentes);
    std::fclose(statm);
    return lidos == 2 ? double(residentes) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Runs the deletes the released printers' preview windows asked for, as the
// program's event loop runs them once a print is over.
void libertaJanelas()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The resident memory at a run's start and end.
class MemoriaDaCorrida
{
public:
    explicit MemoriaDaCorrida(benchmark::State &state) : m_state(state), m_inicio(residenteMb()) {}
    ~MemoriaDaCorrida()
    {
        m_state.counters["rss_start_MB"] = m_inicio;
        m_state.counters["rss_end_MB"] = residenteMb();
    }
    MemoriaDaCorrida(const MemoriaDaCorrida &) = delete;
    MemoriaDaCorrida &operator=(const MemoriaDaCorrida &) = delete;

private:
    benchmark::State &m_state;
    double m_inicio;
};

// --- the program ---------------------------------------------------------------

// The statement's run up to Show: nullptr when it failed.
std::unique_ptr<cPrinter> listagem(Connection &conn, int *paginas = nullptr)
{
    const ListagemExtracto::Filtros filtros;
    const std::optional<QList<ListagemExtracto::Movimento>> movimentos = ListagemExtracto::Movimentos(conn, filtros);
    if (!movimentos || movimentos->size() != kMovimentos)
        return nullptr;
    auto printer = std::make_unique<cPrinter>();
    QString ecran = QStringLiteral("S");
    if (printer->init(nullptr, QStringLiteral("Impressão de Documentos"), 1, ecran) != 0)
        return nullptr;
    ListagemExtracto(*printer, conn, kTitulo, filtros).Imprime(*movimentos);
    if (paginas)
        *paginas = printer->VSPrinter() ? printer->VSPrinter()->pageCount() : 0;
    return printer;
}

void statementLayout(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    const MemoriaDaCorrida memoria(state);
    for (auto _ : state) {
        std::unique_ptr<cPrinter> printer = listagem(*e->conn);
        if (!printer) {
            state.SkipWithError("the statement was not laid out");
            return;
        }
        state.PauseTiming();
        printer.reset();
        libertaJanelas();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMovimentos);
}

void statementPdf(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    const QString pdf = pasta->filePath(QStringLiteral("extracto.pdf"));
    const MemoriaDaCorrida memoria(state);
    for (auto _ : state) {
        std::unique_ptr<cPrinter> printer = listagem(*e->conn);
        if (!printer) {
            state.SkipWithError("the statement was not laid out");
            return;
        }
        if (printer->Show(true, 4, true, pdf) != 0) {
            state.SkipWithError("the PDF was not written");
            return;
        }
        state.PauseTiming();
        printer.reset();
        libertaJanelas();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMovimentos);
}

// --- the raw reference -----------------------------------------------------------

using Linha = std::array<QVariant, 7>; // Navio, Data, Tipo, Numero, Observa, Afecta, Total

// The query through QtSql, every column of every row read; false when it
// fails.
bool consulta(const QSqlDatabase &db, std::vector<Linha> &linhas)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(kConsulta) || !q.exec())
        return bench::falhou(q);
    linhas.clear();
    linhas.reserve(kMovimentos);
    while (q.next()) {
        Linha l;
        for (int i = 0; i < 7; ++i)
            l[size_t(i)] = q.value(i);
        linhas.push_back(std::move(l));
    }
    return true;
}

void statementQuery(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    const QSqlDatabase db = e->conn->sqlDatabase();
    std::vector<Linha> linhas;
    for (auto _ : state) {
        if (!consulta(db, linhas) || linhas.size() != size_t(kMovimentos)) {
            state.SkipWithError("the query failed");
            return;
        }
        benchmark::DoNotOptimize(linhas.data());
    }
    state.SetItemsProcessed(state.iterations() * kMovimentos);
}

// An amount of whole cents as the statement prints it: "-1,234.56".
QString montante(qint64 centimos)
{
    char buffer[40];
    char *fim = buffer + sizeof buffer;
    char *p = fim;
    const bool negativo = centimos < 0;
    quint64 v = negativo ? quint64(-centimos) : quint64(centimos);
    *--p = char('0' + v % 10);
    v /= 10;
    *--p = char('0' + v % 10);
    v /= 10;
    *--p = '.';
    int digitos = 0;
    do {
        if (digitos > 0 && digitos % 3 == 0)
            *--p = ',';
        *--p = char('0' + v % 10);
        v /= 10;
        ++digitos;
    } while (v > 0);
    if (negativo)
        *--p = '-';
    return QString::fromLatin1(p, fim - p);
}

// The plain loop's drawing on a QPdfWriter page: texts by their bottom edge
// in mm from the margin corner, as the printing layer places them.
class Desenho
{
public:
    explicit Desenho(const QString &ficheiro) : m_writer(ficheiro)
    {
        m_writer.setResolution(1440);
        m_writer.setPageSize(QPageSize(QPageSize::A4));
        m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        m_painter.begin(&m_writer);
        m_painter.setPen(QPen(Qt::black, twips(0.1)));
        const auto fonte = [&](Fonte &f, double tamanho, bool negrito) {
            f.font = QFont(QStringLiteral("Times New Roman"));
            f.font.setPointSizeF(tamanho);
            f.font.setBold(negrito);
            f.font.setHintingPreference(QFont::PreferNoHinting);
            f.altura = QFontMetricsF(f.font, &m_writer).lineSpacing();
        };
        fonte(m_empresa, 18, true);
        fonte(m_titulo, 12, true);
        fonte(m_normal, 10, false);
        fonte(m_negrito, 10, true);
        fonte(m_rodape, 8, false);
    }

    static double twips(double mm) { return mm * kTwipsPerMm; }

    enum Tipo { Empresa, Titulo, Normal, Negrito, Rodape };
    void fonte(Tipo tipo)
    {
        Fonte *f[] = {&m_empresa, &m_titulo, &m_normal, &m_negrito, &m_rodape};
        m_fonte = f[tipo];
        m_painter.setFont(m_fonte->font);
    }
    void L(const QString &texto, double y, double x)
    {
        m_painter.drawText(QRectF(twips(kMargem + x), twips(kMargem + y) - m_fonte->altura, twips(200),
                                  m_fonte->altura),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, texto);
    }
    // Right-aligned, ending 1 mm left of x.
    void r(const QString &texto, double y, double x)
    {
        m_painter.drawText(QRectF(twips(kMargem + x - 1 - 100), twips(kMargem + y) - m_fonte->altura, twips(100),
                                  m_fonte->altura),
                           Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, texto);
    }
    void regua(double y)
    {
        m_painter.drawLine(QPointF(twips(kMargem + 10), twips(kMargem + y)),
                           QPointF(twips(kMargem + 190), twips(kMargem + y)));
    }
    void novaPagina() { m_writer.newPage(); }
    bool fim() { return m_painter.end(); }

private:
    struct Fonte
    {
        QFont font;
        double altura = 0;
    };
    QPdfWriter m_writer;
    QPainter m_painter;
    Fonte m_empresa, m_titulo, m_normal, m_negrito, m_rodape;
    Fonte *m_fonte = nullptr;
};

struct BlocoNavio
{
    QString codigo, descricao, morada, local, codPostal, tonelagem, comandante;
};

// The query, then the statement's texts drawn into `pdf`; the pages drawn,
// or -1 when the query failed.
int statementRaw(Connection &conn, const QString &pdf)
{
    const QSqlDatabase db = conn.sqlDatabase();
    const SqlDialect &dialect = conn.dialect();
    std::vector<Linha> linhas;
    if (!consulta(db, linhas))
        return -1;
    // The pages: a ship's entries go 49 to a page (lines 65 to 257).
    const int porPagina = (alturaUtil - 30 - 65) / 4 + 1;
    int paginas = 0;
    for (size_t i = 0; i < linhas.size();) {
        size_t j = i;
        const QString navio = linhas[i][0].toString();
        while (j < linhas.size() && linhas[j][0].toString() == navio)
            ++j;
        paginas += (int(j - i) + porPagina - 1) / porPagina;
        i = j;
    }
    const QString hoje = Clock::today().toString(QStringLiteral("dd-MM-yyyy"));
    const QString titulo = kTitulo + QStringLiteral(" de  a ");
    const QString emissao = QStringLiteral("Data Emissão : ") + hoje;
    const QString creditos = QStringLiteral("Processado por Computador  -  ") + kEmpresa
        + QStringLiteral("  / WKelmGest - Tarvo");
    const QString totalPaginas = QStringLiteral(" / ") + QString::number(paginas);

    bench::RawStatement leNavio(db, kConsultaNavio);
    BlocoNavio bloco;
    Desenho d(pdf);
    int pagina = 0;
    const auto cabecalho = [&] {
        ++pagina;
        if (pagina > 1)
            d.novaPagina();
        d.fonte(Desenho::Empresa);
        d.L(kEmpresa, 8, 10);
        d.fonte(Desenho::Titulo);
        d.L(titulo, 14, 10);
        d.regua(51);
        d.fonte(Desenho::Negrito);
        d.L(QStringLiteral("Data"), 56, 10);
        d.L(QStringLiteral("Tipo"), 56, 28);
        d.L(QStringLiteral("Número"), 56, 38);
        d.L(QStringLiteral("Descritivo"), 56, 54);
        d.r(QStringLiteral("V.Receitas"), 56, 150);
        d.r(QStringLiteral("V.Despesas"), 56, 170);
        d.r(QStringLiteral("Saldo"), 56, 190);
        d.regua(57);
        d.fonte(Desenho::Normal);
        d.L(QStringLiteral("Navio ...: [ ") + bloco.codigo + QStringLiteral(" ]"), 50, 10);
        d.fonte(Desenho::Negrito);
        d.L(bloco.descricao, 20, 100);
        d.fonte(Desenho::Normal);
        d.L(bloco.morada, 28, 100);
        d.L(bloco.local, 32, 100);
        d.L(bloco.codPostal, 36, 100);
        d.L(bloco.tonelagem, 40, 100);
        d.L(bloco.comandante, 44, 100);
    };
    const auto rodape = [&] {
        d.fonte(Desenho::Rodape);
        d.regua(alturaUtil - 15);
        d.L(emissao, alturaUtil - 10, 10);
        d.L(creditos, alturaUtil - 5, 10);
        d.r(QStringLiteral("Página: ") + QString::number(pagina) + totalPaginas, alturaUtil - 5, larguraUtil);
    };
    const auto saldoFinal = [&](const QString &texto, double y, qint64 saldo) {
        d.fonte(Desenho::Negrito);
        d.r(texto, y, 170);
        d.r(montante(saldo), y, 190);
        d.fonte(Desenho::Normal);
    };
    QString navio;
    qint64 saldo = 0;
    double y = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Linha &l = linhas[i];
        const QString codigo = l[0].toString();
        if (i == 0 || codigo != navio) {
            if (i > 0) {
                saldoFinal(QStringLiteral("Total do Navio...:"), y + 1, saldo);
                rodape();
            }
            navio = codigo;
            saldo = 0;
            bloco = {};
            if (leNavio.first({navio})) {
                bloco = {leNavio.value(0).toString(), leNavio.value(1).toString(), leNavio.value(2).toString(),
                         leNavio.value(3).toString(), leNavio.value(4).toString(),
                         QStringLiteral("Ton. ") + dialect.readMoney(leNavio.value(5)).value_or(Money()).toString(),
                         leNavio.value(6).toString()};
            }
            leNavio.release();
            cabecalho();
            y = 65;
        } else if (y > alturaUtil - 30) {
            saldoFinal(QStringLiteral("Transporte ......:"), y + 1, saldo);
            rodape();
            cabecalho();
            y = 65;
        }
        const QString data = l[1].toString();
        d.L(data.mid(8, 2) + u'-' + data.mid(5, 2) + u'-' + data.left(4), y, 10);
        d.L(l[2].toString(), y, 28);
        d.L(l[3].toString(), y, 38);
        d.L(l[4].toString(), y, 54);
        const qint64 centimos = dialect.readMoney(l[6]).value_or(Money()).raw() / 100;
        if (l[5].toString() == QStringLiteral("R")) {
            saldo += centimos;
            d.r(montante(centimos), y, 150);
        } else {
            saldo -= centimos;
            d.r(montante(centimos), y, 170);
        }
        d.r(montante(saldo), y, 190);
        y += 4;
    }
    saldoFinal(QStringLiteral("Total do Navio...:"), y + 1, saldo);
    rodape();
    return d.fim() ? pagina : -1;
}

void statementPdfRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    const QString pdf = pasta->filePath(QStringLiteral("raw.pdf"));
    for (auto _ : state) {
        if (statementRaw(*e->conn, pdf) <= 0) {
            state.SkipWithError("the query or the PDF failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMovimentos);
}

} // namespace

#define WK_LISTINGS_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_LISTINGS_BENCH(statementQuery, "Statement/Query");
WK_LISTINGS_BENCH(statementLayout, "Statement/Layout");
WK_LISTINGS_BENCH(statementPdf, "Statement/Pdf");
WK_LISTINGS_BENCH(statementPdfRaw, "Statement/PdfRaw");

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString privateFolder = PrivateFiles::temporaryFolder();
    if (privateFolder.isEmpty()) {
        std::fprintf(stderr, "the private temporary folder cannot be had\n");
        return 1;
    }
    pasta = std::make_unique<QTemporaryDir>(QDir(privateFolder).filePath(QStringLiteral("bench-XXXXXX")));
    // The user's own settings are neither read nor changed.
    SettingsStore::setRootFolder(pasta->filePath(QStringLiteral("settings")));
    Session &session = Session::instance();
    session.strNomeEmpresaListagens = kEmpresa;
    session.lngCasasDecimais = 2;
    {
        cPrinter printer;
        QString ecran = QStringLiteral("S");
        printer.init(nullptr, QStringLiteral("Impressão de Documentos"), 1, ecran);
        larguraUtil = printer.mX();
        alturaUtil = printer.mY();
    }
    libertaJanelas();

    bench::Engines<Engine> motores(engines, QStringLiteral("wklistingsbench"));
    std::printf("%s; %d NavlorMovNavios entries of %d ships\n", motores.estado().constData(), kMovimentos, kNavios);
    // The plain loop lays out the pages the program does.
    for (Engine *e : engines) {
        if (!e->ready())
            continue;
        Orbo::connPrincipal() = e->conn;
        int paginas = 0;
        const bool feita = listagem(*e->conn, &paginas) != nullptr;
        libertaJanelas();
        const int raw = statementRaw(*e->conn, pasta->filePath(QStringLiteral("raw.pdf")));
        std::printf("%s: the program lays out %d pages, the plain loop %d\n", e == engines[0] ? "sqlite" : "postgres",
                    feita ? paginas : -1, raw);
        if (!feita || raw != paginas) {
            std::fprintf(stderr, "the statement and its plain loop differ%s%s\n",
                         bench::falha.isEmpty() ? "" : ": ", qPrintable(bench::falha));
            return 1;
        }
    }
    std::printf("targets: Statement/Layout within 3x of Statement/Query; Statement/Pdf within 1.5x of "
                "Statement/PdfRaw (mX %d, mY %d)\n",
                larguraUtil, alturaUtil);
    RatioReporter reporter("The statement's time over its raw reference's",
                           RatioReporter::perEngine({{"statement laid out", "Statement/Layout", "Statement/Query", 3.0},
                                                     {"statement as PDF", "Statement/Pdf", "Statement/PdfRaw", 1.5}}));
    const double residenteInicio = residenteMb();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("resident memory: %.0f MB before the runs, %.0f MB after them\n", residenteInicio, residenteMb());
    benchmark::Shutdown();
    Orbo::connPrincipal().reset();
    motores.close();
    pasta.reset();
    return 0;
}
