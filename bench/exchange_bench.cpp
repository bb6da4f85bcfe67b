// The data exchange's records and its queue, in a company made by the
// program's schema with the exchange database TarvoComNet beside it on the
// same server (its TarvoComNet_Config row pointing there), on the embedded
// server (SQLite) and, when the test cluster's variables WK_TEST_PG_* are
// set, on PostgreSQL:
//
// Record0002/Program: the record of a customer document of 500 product lines
// (MovCliente and its MovProduto lines), TarvoComNet::Ficheiro_0002_str: the
// header line, 500 detail lines and the totals line.
// Record0002/Raw: the builder's two SELECTs (the document's header and its
// lines, with the same texts) prepared once straight through QSqlQuery, and a
// plain loop padding every field of the record to its width
// (QString::leftJustified / rightJustified), the same number of fields, with
// the lines' CR LF.
// Queue0002/Program: the whole writer for that document
// (TarvoComNet::Gera_Ficheiro_bln): the record built, enciphered and queued
// in FicheirosEnviar; for information, without a target.
//
// Queue1006/Program: the writer queuing a 1006 message with a 5 MB
// attachment file: the company's exchange identity, the record, the file
// read, one INSERT with the file in Anexo1 on the exchange connection the
// session keeps (opened by the first record of a session).
// Queue1006/Connect: the exchange database opened and closed as the writer
// does it for a session's first record, for information; Queue1006/RawConnecting: Queue1006/Raw on a
// connection opened and closed around it each time, for information.
// Queue1006/Raw: the same record enciphered by clsCrypBlowfish under the key
// EDiv::Encrypt_Novo uses, then the writer's INSERT with the same values and
// the 5 MB (held in memory) bound, through QSqlQuery on a connection to the
// exchange database kept open.
//
// The rows a run queues are deleted outside the timing. Targets: Record0002,
// Queue1006 and Table9009 within 1.5x of their raw references, per engine;
// the ratios are printed at the end. Before the runs the program's record,
// queue row and XML file are checked against the raw side's. The marked
// tables' runs (Table9009) are in exchange_bench_xml.cpp, the handheld sales
// file's (Handheld5014) in exchange_bench_pda.cpp. Run from a
// Release build, e.g.
//   exchange_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//                  --benchmark_report_aggregates_only=true
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "exchange_bench_pda.h"
#include "exchange_bench_xml.h"
#include "app/CompanySchema.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "crypto/clsCrypBlowfish.h"
#include "data/Orbo.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace wk;

constexpr int kLinhas = 500;
constexpr qint64 kAnexoBytes = 5 * 1024 * 1024;

const QString kTipo = QStringLiteral("FA");
const QString kNumero = QStringLiteral("00000001");
const QString kAno = QStringLiteral("2026");
const QString kCliente = QStringLiteral("CLI9");
const QString kCRLF = QStringLiteral("\r\n");

// The builder's statements, with its texts.
const QString kCabecalho =
    QStringLiteral("SELECT * FROM MovCliente WHERE Tipo = ? AND Numero = ? AND Ano = ? ORDER BY NumRegisto");
const QString kLinhasDoc =
    QStringLiteral("SELECT * FROM MovProduto WHERE Tipo = ? AND Numero = ? AND Ano = ? ORDER BY NumRegisto");

// The writer's INSERT of a row with its first attachment.
const QString kInsertFila = QStringLiteral(
    "INSERT INTO FicheirosEnviar (Emissor, Contribuinte, Receptor, Data, NumDocumento, Tipo, Conteudo, Enviada, "
    "EnviadaData, EnviadaNomeFicheiro, Modulo, DataEntrega, HoraEntrega, Utilizador, Resposta, DataSys, "
    "Tentativas, NomeFicheiro1, NomeFicheiro2, Anexo1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?)");

// The column each detail field of the record takes, in the line's order
// (nullptr: a field no column fills).
const char *const kColunasDetalhe[] = {
    "Codigo",        "Descricao",        "QuantNormal",      "Preco",        "DescontoPer1", "DescontoPer2",
    "DescontoPer3",  "IvaTabela",        "IvaTaxa",          "Unidade",      "ValorIva",     "DescontoPerGeral",
    "ValDescontoGeral", "ValDesconto1",  "ValDesconto2",     "ValDesconto3", "TotalDesconto", "ValDespesa",
    "DespesaPer",    "ValorIliq",        "Portes",           "ObsLinha",     "OutUniCod",    "OutUniQuant",
    "Lote",          "DataValidade",     "DataFabrico",      "TaxaIRS",      "IncidIRS",     "ValorIRS",
    nullptr,         nullptr,            nullptr,            "PrecoAplicado", nullptr,       "Localizacao",
    "Armazem",       nullptr,            nullptr,
};

QVariant dinheiro(const char *texto)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(texto)));
}

QString numeroLinha(int i)
{
    return QString::number(i + 1);
}

std::unique_ptr<QTemporaryDir> pasta;
QString anexo;          // the 5 MB attachment file
QByteArray anexoBytes;  // its bytes, for the raw side

struct Engine : bench::BenchEngine
{
    // The exchange database on the same server, as the administering login,
    // kept open for the raw side and for clearing the queue.
    std::unique_ptr<Connection> fila;
    // PostgreSQL: the turn on the exchange database's name (one a cluster),
    // held while it exists.
    std::unique_ptr<Connection> vez;

    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     kAno, CompanySchema::versionText())))
            return false;
        if (!criaTroca())
            return false;
        bool ok = conn->beginTrans();
        ok = ok && conn->execute(QStringLiteral("DELETE FROM TarvoComNet_Config"));
        ok = ok && conn->execute(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, Contribuinte, CodigoSEDE, "
                                                "Servidor, Login, Password) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {QStringLiteral("EMP1"), QStringLiteral("500000000"), QStringLiteral("SEDE"),
                                  db.server, db.login, EDiv::instance().Encrypt(db.password)});
        ok = ok && conn->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, Local, "
                                                "ID_TarvoComNet) VALUES (?, ?, ?, ?, ?, ?)"),
                                 {kCliente, QStringLiteral("Armadores do Tejo, Lda"), QStringLiteral("501234567"),
                                  QStringLiteral("Rua do Cais, 4"), QStringLiteral("Lisboa"), QStringLiteral("abc")});
        ok = ok && insere(QStringLiteral("MovCliente"), documento());
        for (int i = 0; ok && i < kLinhas; ++i)
            ok = insere(QStringLiteral("MovProduto"), linha(i));
        ok = ok && bench::marcaPortes9009(*conn, kCliente);
        if (!ok)
            std::fprintf(stderr, "the bench's rows were not written: %s\n",
                         qPrintable(conn->lastError().description()));
        return ok && conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }

    // Makes the exchange database TarvoComNet with its tables beside the
    // company and opens `fila` on it.
    bool criaTroca()
    {
        const QString nome = ServerCatalog::exchangeDatabaseName();
        if (db.name == QLatin1String("postgres")) {
            vez = std::make_unique<Connection>();
            if (!vez->open(db.server, QStringLiteral("postgres"), db.login, db.password)
                || !vez->execute(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {nome.toLower()}))
                return false;
            largaTroca();
        }
        ServerCatalog catalog;
        if (!catalog.open(db.server, db.login, db.password) || !catalog.createDatabase(nome))
            return false;
        fila = std::make_unique<Connection>();
        if (!fila->open(db.server, nome, db.login, db.password))
            return false;
        for (const TableSpec &tabela : ExchangeDatabaseTables::tables()) {
            for (const QString &sql : fila->dialect().createTable(tabela)) {
                if (!fila->execute(sql))
                    return false;
            }
        }
        return true;
    }

    // PostgreSQL: drops the exchange database (one the bench left behind).
    void largaTroca()
    {
        if (!vez)
            return;
        vez->execute(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(ServerCatalog::kPostgresGroupRole));
        vez->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                         .arg(ServerCatalog::exchangeDatabaseName().toLower()));
    }

    bool limpaFila() { return fila->execute(QStringLiteral("DELETE FROM FicheirosEnviar")); }

    void closeAll()
    {
        if (fila)
            fila->close();
        fila.reset();
        largaTroca();
        vez.reset();
        close();
    }

    bool insere(const QString &tabela, const QVariantMap &valores)
    {
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        return conn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabela, valores.keys().join(u','), marcas.join(u',')),
                             valores.values());
    }

    static QVariantMap documento()
    {
        return {
            {"Tipo", kTipo},
            {"Numero", kNumero},
            {"Ano", kAno},
            {"Afecta", "D+"},
            {"Codigo", kCliente},
            {"Data", "2026-03-14"},
            {"Descricao", "Armadores do Tejo, Lda"},
            {"Morada", "Rua do Cais, 4"},
            {"Local", "Lisboa"},
            {"CodPostal", "1000-001"},
            {"Deferencia", "Navio Tejo"},
            {"Contribuinte", "501234567"},
            {"CondPag", 30},
            {"DataVenc", "2026-04-13"},
            {"DescFinPer", dinheiro("2.5")},
            {"Entregou", dinheiro("1500")},
            {"PagaComo", "N"},
            {"ObservaExt", "Escala 12"},
            {"Observa", "Atracagem no cais 3, reboque à entrada e à saída"},
            {"Utilizador", "01"},
            {"Armazem", "001"},
            {"Carga", "Lisboa"},
            {"Descarga", "Setúbal"},
            {"Matricula", "AA-00-00"},
            {"Caixa", "01"},
            {"CodigoMorada", "002"},
            {"Expedicao", "EXP"},
            {"Hash", "aGFzaC1kby1kb2N1bWVudG8="},
            {"HashControl", 1},
            {"NotaCertificacao", "ABCD-Processado por programa certificado"},
            {"DataSys", QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30))},
            {"Valor", dinheiro("1234500")},
            {"Desconto", dinheiro("123450")},
            {"IVA", dinheiro("255541.5")},
            {"TotalDoc", dinheiro("1366591.5")},
        };
    }

    // Line i: amounts of 1,000 and more, every column the record reads.
    static QVariantMap linha(int i)
    {
        const QString produto = QStringLiteral("P%1").arg(i % 97 + 1, 4, 10, QLatin1Char('0'));
        return {
            {"Tipo", kTipo},
            {"Numero", kNumero},
            {"Ano", kAno},
            {"Identifica", numeroLinha(i)},
            {"Codigo", produto},
            {"Descricao", QStringLiteral("Reboque à entrada do porto %1").arg(produto)},
            {"QuantNormal", QVariant::fromValue(Money::fromText(QStringLiteral("1234.5")) + Money(i))},
            {"Preco", dinheiro("2")},
            {"PrecoAplicado", dinheiro("1.8")},
            {"DescontoPer1", dinheiro("10")},
            {"DescontoPer2", dinheiro("0")},
            {"DescontoPer3", dinheiro("0")},
            {"IvaTabela", "01"},
            {"IvaTaxa", dinheiro("23")},
            {"Unidade", "UN"},
            {"ValorIva", dinheiro("511.083")},
            {"DescontoPerGeral", dinheiro("0")},
            {"ValDescontoGeral", dinheiro("0")},
            {"ValDesconto1", dinheiro("246.9")},
            {"ValDesconto2", dinheiro("0")},
            {"ValDesconto3", dinheiro("0")},
            {"TotalDesconto", dinheiro("246.9")},
            {"ValDespesa", dinheiro("0")},
            {"DespesaPer", dinheiro("0")},
            {"ValorIliq", dinheiro("2222.1")},
            {"Portes", dinheiro("0")},
            {"ObsLinha", "Cais 3"},
            {"OutUniCod", ""},
            {"OutUniQuant", dinheiro("0")},
            {"Lote", QStringLiteral("L%1").arg(i)},
            {"DataValidade", "2027-01-31"},
            {"DataFabrico", "2026-01-31"},
            {"TaxaIRS", dinheiro("0")},
            {"IncidIRS", dinheiro("0")},
            {"ValorIRS", dinheiro("0")},
            {"Vendedor", "V1"},
            {"Localizacao", "A1"},
            {"Armazem", "001"},
        };
    }
};

Engine *engines[2] = {nullptr, nullptr};

// The engine of the run, made the session's main connection.
Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (e)
        Orbo::connPrincipal() = e->conn;
    return e;
}

// --- the program ---------------------------------------------------------------

QString registo0002()
{
    QString emissor = QStringLiteral("EMP1");
    QString receptor;
    QString numero = kNumero;
    return TarvoComNet::instance().Ficheiro_0002_str(emissor, receptor, kTipo, numero, kAno);
}

TarvoComNet::DadosFicheiro dados0002()
{
    TarvoComNet::DadosFicheiro d;
    d.strTipoTrans = QStringLiteral("0002");
    d.strTipoDOC = kTipo;
    d.strNumeroDOC = kNumero;
    d.strDataDoc = QStringLiteral("14-03-2026");
    d.strAnoDoc = kAno;
    d.strCodigoEntidade = kCliente;
    d.strCliFor = QStringLiteral("C");
    return d;
}

TarvoComNet::DadosFicheiro dados1006()
{
    TarvoComNet::DadosFicheiro d;
    d.strTipoTrans = QStringLiteral("1006");
    d.strTipoDOC = kTipo;
    d.strNumeroDOC = kNumero;
    d.strAnoDoc = kAno;
    d.strTexto = QStringLiteral("Segue em anexo a factura da escala 12 do navio Tejo.");
    d.strCodigoEntidade = kCliente;
    d.strCliFor = QStringLiteral("C");
    return d;
}

TarvoComNet::AnexosFicheiro anexos1006()
{
    return {anexo, QStringLiteral("Factura 00000001.pdf"), QString(), QString()};
}

void record0002Program(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    for (auto _ : state) {
        const QString registo = registo0002();
        if (registo.isEmpty()) {
            state.SkipWithError("the record was not built");
            return;
        }
        benchmark::DoNotOptimize(registo.constData());
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

// Runs the writer once per iteration; the queued rows are deleted outside
// the timing.
void fila(benchmark::State &state, TarvoComNet::DadosFicheiro (*dados)(), const TarvoComNet::AnexosFicheiro &anexos)
{
    Engine *e = engine(state);
    if (!e)
        return;
    for (auto _ : state) {
        TarvoComNet::DadosFicheiro d = dados();
        if (!TarvoComNet::instance().Gera_Ficheiro_bln(d, anexos)) {
            state.SkipWithError("the writer queued nothing");
            return;
        }
        state.PauseTiming();
        const bool limpa = e->limpaFila();
        state.ResumeTiming();
        if (!limpa) {
            state.SkipWithError("the queue was not cleared");
            return;
        }
    }
}

void queue0002Program(benchmark::State &state)
{
    fila(state, dados0002, {});
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

void queue1006Program(benchmark::State &state)
{
    fila(state, dados1006, anexos1006());
    state.SetBytesProcessed(state.iterations() * kAnexoBytes);
}

// The writer's opening and closing of the exchange database alone (for
// information: on the embedded server the login's password check is most of
// it).
void queue1006Connect(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    for (auto _ : state) {
        std::shared_ptr<Connection> troca;
        if (!Orbo::Abre_Conn_TarvoComNet_bln(troca, false)) {
            state.SkipWithError("the exchange database did not open");
            return;
        }
        Orbo::Fecha_Conneccao(troca);
    }
}

// --- the raw reference -----------------------------------------------------------

// A field of `largura` characters: left-aligned and cut, or right-aligned.
inline QString campo(const QString &texto, int largura, char alinhamento)
{
    return alinhamento == 'D' ? texto.rightJustified(largura, u' ') : texto.leftJustified(largura, u' ', true);
}

// The builder's two SELECTs prepared once, and the record's fields padded by
// a plain loop.
struct Registo0002Raw
{
    bench::RawStatement cabecalho;
    bench::RawStatement linhas;
    // The column of each field (-1: none), found at the first run.
    std::vector<int> colunasCabecalho, colunasTotais, colunasDetalhe;

    explicit Registo0002Raw(Connection &conn)
        : cabecalho(conn.sqlDatabase(), conn.dialect().firstRows(kCabecalho, 1))
        , linhas(conn.sqlDatabase(), kLinhasDoc)
    {
    }

    static std::vector<int> colunas(const QSqlRecord &registo, const QList<TarvoComNet::Campo> &layout)
    {
        std::vector<int> indices;
        for (const TarvoComNet::Campo &c : layout)
            indices.push_back(registo.indexOf(QString::fromLatin1(c.nome)));
        return indices;
    }

    // The record; empty when a statement failed or found nothing.
    QString corre()
    {
        const QVariantList chave{kTipo, kNumero, kAno};
        if (!bench::executa(cabecalho, chave) || !cabecalho.q.next())
            return QString();
        const QList<TarvoComNet::Campo> &layoutCabecalho = TarvoComNet::LayoutCabecalho();
        const QList<TarvoComNet::Campo> &layoutTotais = TarvoComNet::LayoutTotais(false);
        const QList<TarvoComNet::Campo> &layoutDetalhe = TarvoComNet::LayoutLinhaDetalhe();
        if (colunasCabecalho.empty()) {
            colunasCabecalho = colunas(cabecalho.q.record(), layoutCabecalho);
            colunasTotais = colunas(cabecalho.q.record(), layoutTotais);
        }
        QString registo;
        for (qsizetype i = 0; i < layoutCabecalho.size(); ++i) {
            const int k = colunasCabecalho[size_t(i)];
            const QString texto = k < 0 ? QString() : cabecalho.q.value(k).toString();
            registo += campo(texto, layoutCabecalho.at(i).largura, layoutCabecalho.at(i).alinhamento);
        }
        registo += kCRLF;
        QString totais;
        for (qsizetype i = 0; i < layoutTotais.size(); ++i) {
            const int k = colunasTotais[size_t(i)];
            const QString texto = k < 0 ? QString() : cabecalho.q.value(k).toString();
            totais += campo(texto, layoutTotais.at(i).largura, layoutTotais.at(i).alinhamento);
        }
        cabecalho.release();

        if (!bench::executa(linhas, chave))
            return QString();
        if (colunasDetalhe.empty()) {
            const QSqlRecord r = linhas.q.record();
            for (const char *coluna : kColunasDetalhe)
                colunasDetalhe.push_back(coluna ? r.indexOf(QString::fromLatin1(coluna)) : -1);
        }
        while (linhas.q.next()) {
            for (qsizetype i = 0; i < layoutDetalhe.size(); ++i) {
                const int k = colunasDetalhe[size_t(i)];
                const QString texto = k < 0 ? QString() : linhas.q.value(k).toString();
                registo += campo(texto, layoutDetalhe.at(i).largura, layoutDetalhe.at(i).alinhamento);
            }
            registo += kCRLF;
        }
        linhas.release();
        return registo + totais;
    }
};

void record0002Raw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Registo0002Raw raw(*e->conn);
    for (auto _ : state) {
        const QString registo = raw.corre();
        if (registo.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw record failed: ") + bench::falha));
            return;
        }
        benchmark::DoNotOptimize(registo.constData());
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}

// The 1006 record the writer queues (read from its report once).
QString registo1006;

// The record enciphered and the writer's INSERT with the attachment bound,
// on the exchange database's open connection.
struct Fila1006Raw
{
    clsCrypBlowfish cifra;
    QString chave = EDiv::CifraNovaChave();
    bench::RawStatement insert;
    const SqlDialect &dialect;

    explicit Fila1006Raw(Connection &troca) : insert(troca.sqlDatabase(), kInsertFila), dialect(troca.dialect()) {}

    bool corre()
    {
        // Empty texts as the writer stores them: empty, not Null.
        const QString vazio(QLatin1String(""));
        const QString conteudo = cifra.EncryptString(registo1006, chave, true);
        return bench::corre(insert, {QStringLiteral("EMP1"), QStringLiteral("500000000"), QStringLiteral("abc"),
                                     DateText::toStorage(QDate::currentDate()), kNumero, QStringLiteral("1006"),
                                     conteudo, QStringLiteral("N"), vazio, vazio, 2, vazio, vazio,
                                     QStringLiteral("01"), 0, dialect.toDb(QDateTime::currentDateTime()), 0,
                                     QStringLiteral("Factura 00000001.pdf"), vazio, anexoBytes});
    }
};

void queue1006Raw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Fila1006Raw raw(*e->fila);
    for (auto _ : state) {
        if (!raw.corre()) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw INSERT failed: ") + bench::falha));
            return;
        }
        state.PauseTiming();
        const bool limpa = e->limpaFila();
        state.ResumeTiming();
        if (!limpa) {
            state.SkipWithError("the queue was not cleared");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kAnexoBytes);
}

// The raw reference on a connection to the exchange database opened (by the
// data layer, as the writer opens it) and closed around it, for information:
// what the writer's own opening adds.
void queue1006RawConnecting(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    for (auto _ : state) {
        bool ok = false;
        {
            Connection troca;
            if (troca.open(e->db.server, ServerCatalog::exchangeDatabaseName(), e->db.login, e->db.password)) {
                ok = Fila1006Raw(troca).corre();
                troca.close();
            }
        }
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw INSERT failed: ") + bench::falha));
            return;
        }
        state.PauseTiming();
        const bool limpa = e->limpaFila();
        state.ResumeTiming();
        if (!limpa) {
            state.SkipWithError("the queue was not cleared");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kAnexoBytes);
}

// Before the runs, on each engine: the program's 0002 record has the lines
// and length the raw loop pads, and the program's 1006 row carries what the
// raw INSERT writes.
bool confere(Engine &e, const char *nome)
{
    Orbo::connPrincipal() = e.conn;
    const QString programa = registo0002();
    const QString raw = Registo0002Raw(*e.conn).corre();
    const qsizetype linhas = programa.count(kCRLF);
    std::printf("%s: the 0002 record has %lld lines and %lld characters, the raw loop's %lld\n", nome,
                static_cast<long long>(linhas) + 1, static_cast<long long>(programa.size()),
                static_cast<long long>(raw.size()));
    if (programa.isEmpty() || linhas != kLinhas + 1 || raw.size() != programa.size()) {
        std::fprintf(stderr, "the 0002 record and its raw loop differ%s%s\n", bench::falha.isEmpty() ? "" : ": ",
                     qPrintable(bench::falha));
        return false;
    }

    RelatorioExportacao relatorio;
    TarvoComNet::DadosFicheiro d = dados1006();
    if (!e.limpaFila() || !TarvoComNet::instance().Gera_Ficheiro_bln(d, anexos1006(), &relatorio)) {
        std::fprintf(stderr, "the 1006 was not queued: %s\n", qPrintable(relatorio.texto()));
        return false;
    }
    registo1006 = relatorio.registo();
    const QByteArray anexoPrograma = e.fila->scalar(QStringLiteral("SELECT Anexo1 FROM FicheirosEnviar")).toByteArray();
    const QString conteudoPrograma = e.fila->scalar(QStringLiteral("SELECT Conteudo FROM FicheirosEnviar")).toString();
    if (!e.limpaFila() || !Fila1006Raw(*e.fila).corre()) {
        std::fprintf(stderr, "the raw INSERT failed: %s\n", qPrintable(bench::falha));
        return false;
    }
    const QByteArray anexoRaw = e.fila->scalar(QStringLiteral("SELECT Anexo1 FROM FicheirosEnviar")).toByteArray();
    const QString conteudoRaw = e.fila->scalar(QStringLiteral("SELECT Conteudo FROM FicheirosEnviar")).toString();
    const EDiv &ediv = EDiv::instance();
    std::printf("%s: the 1006 record has %lld characters, its row %lld enciphered and %lld attached bytes\n", nome,
                static_cast<long long>(registo1006.size()), static_cast<long long>(conteudoPrograma.size()),
                static_cast<long long>(anexoPrograma.size()));
    if (anexoPrograma != anexoBytes || anexoRaw != anexoBytes || ediv.Decrypt_Novo(conteudoPrograma) != registo1006
        || ediv.Decrypt_Novo(conteudoRaw) != registo1006 || conteudoRaw.size() != conteudoPrograma.size()) {
        std::fprintf(stderr, "the 1006 rows of the program and of the raw INSERT differ\n");
        return false;
    }

    // The 9009 file, the queue emptied first: the sender queues nothing.
    return e.limpaFila()
           && bench::confere9009(&e == engines[0] ? 0 : 1, nome, e.conn, *e.fila, kCliente, pasta->path())
           && e.limpaFila();
}

} // namespace

#define WK_EXCHANGE_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_EXCHANGE_BENCH(record0002Raw, "Record0002/Raw");
WK_EXCHANGE_BENCH(record0002Program, "Record0002/Program");
WK_EXCHANGE_BENCH(queue0002Program, "Queue0002/Program");
WK_EXCHANGE_BENCH(queue1006Raw, "Queue1006/Raw");
WK_EXCHANGE_BENCH(queue1006Program, "Queue1006/Program");
WK_EXCHANGE_BENCH(queue1006Connect, "Queue1006/Connect");
WK_EXCHANGE_BENCH(queue1006RawConnecting, "Queue1006/RawConnecting");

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
    Session::instance().strCodigoUtilizador = QStringLiteral("01");

    // The attachment: 5 MB that do not compress, as a PDF's images.
    anexo = pasta->filePath(QStringLiteral("factura.pdf"));
    anexoBytes.resize(kAnexoBytes);
    QRandomGenerator gerador(20260314);
    gerador.fillRange(reinterpret_cast<quint32 *>(anexoBytes.data()), anexoBytes.size() / 4);
    QFile ficheiro(anexo);
    if (!ficheiro.open(QIODevice::WriteOnly) || ficheiro.write(anexoBytes) != anexoBytes.size()) {
        std::fprintf(stderr, "the attachment could not be written\n");
        return 1;
    }
    ficheiro.close();

    bench::Engines<Engine> motores(engines, QStringLiteral("wkexchangebench"));
    std::printf("%s; a customer document of %d lines, an attachment of %lld bytes\n", motores.estado().constData(),
                kLinhas, static_cast<long long>(kAnexoBytes));
    const auto fecha = [] {
        // The exchange connection the writer keeps for the session first.
        Orbo::Fecha_Conneccao(Session::instance().connTarvoComNet);
        Orbo::connPrincipal().reset();
        bench::fecha9009();
        for (Engine *e : engines)
            e->closeAll();
        bench::fechaPDA();
        pasta.reset();
    };
    for (Engine *e : engines) {
        if (e->ready() && !confere(*e, e == engines[0] ? "sqlite" : "postgres")) {
            fecha();
            return 1;
        }
    }
    if (!bench::preparaPDA()) {
        fecha();
        return 1;
    }
    std::printf("targets: Record0002/Program within 1.5x of Record0002/Raw, Queue1006/Program within 1.5x of "
                "Queue1006/Raw, Table9009/Program within 1.5x of Table9009/Raw, Handheld5014/Program within 1.5x of "
                "Handheld5014/Raw (Queue0002/Program, Queue1006/Connect and Queue1006/RawConnecting for information)\n");
    std::vector<RatioReporter::Pair> pares =
        RatioReporter::perEngine({{"0002 record", "Record0002/Program", "Record0002/Raw", 1.5},
                                  {"1006 queued", "Queue1006/Program", "Queue1006/Raw", 1.5},
                                  {"9009 XML", "Table9009/Program", "Table9009/Raw", 1.5}});
    const std::vector<RatioReporter::Pair> paresPDA = bench::paresPDA();
    pares.insert(pares.end(), paresPDA.begin(), paresPDA.end());
    RatioReporter reporter("The exchange's time over its raw reference's", pares);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fecha();
    return 0;
}
