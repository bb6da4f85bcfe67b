// The marked tables sent as XML (9009) of exchange_bench, in its company
// (exchange_bench.cpp), on the embedded server (SQLite) and, when the test
// cluster's variables WK_TEST_PG_* are set, on PostgreSQL:
//
// Table9009/Program: the marked-tables sender
// (TarvoComNet::Enviar_Tabela_Para_TARVO_bln) on the carriage rates marked
// for a client, 10,000 rows: its reads of the exchange identity and of the
// key's Automatico, the marked rows' catalogue, the SELECT and the rows saved
// as XML (RowsetXml) in the private temporary folder. The queue is left out:
// the 9009 builder is replaced by one that gives no record, so the writer
// stops after reading the company's identity and the type's description.
// Table9009/Raw: the sender's SELECT prepared once straight through QSqlQuery
// and QXmlStreamWriter writing the same elements, attributes and texts to a
// file in the same folder (the amounts read as the dialect reads them).
//
// Target: Program within 1.5x of Raw, per engine. Before the runs the
// program's file is checked byte for byte against the raw writer's.
#include "exchange_bench_xml.h"

#include "RawStatement.h"
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace wk::bench {

namespace {

constexpr int kLinhasTabela = 10000;

// The carriage rates marked for the client, and the sender's statement of
// them, with its text.
const QString kPortes = QStringLiteral("TarvoComNetTabPortes");
const QString kSqlPortes =
    QStringLiteral("SELECT Codigo AS Produto, Descricao, Localizacao, TipoTransporte, PrecoVenda AS Preco, "
                   "IvaIncluido, TaxaIVA AS TaxaIva FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ? "
                   "ORDER BY Codigo");

// The schema part of the file: each column's s:AttributeType and s:datatype
// attributes, in order. They follow the engine's catalogue, so the raw side
// takes them once, before the runs, from the program's file on that engine;
// the rows it writes are its own.
using Atributos = std::vector<std::pair<QString, QString>>;
struct ColunaEsquema
{
    QString nome;
    Atributos atributos, tipo;
};
using Esquema9009 = std::vector<ColunaEsquema>;

// Each engine's part, set by confere9009: the session's main connection, the
// client, the raw writer's file and the file's schema part on that engine.
struct Motor9009
{
    std::shared_ptr<Connection> conn;
    QString cliente;
    QString ficheiroRaw;
    Esquema9009 esquema;
};
Motor9009 motores[2];

// The engine a run names in its first argument, made the session's main
// connection; nullptr with the run skipped when it is not ready.
Motor9009 *motor(benchmark::State &state)
{
    Motor9009 &m = motores[state.range(0)];
    if (!m.conn || !m.conn->isOpen()) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    Orbo::connPrincipal() = m.conn;
    return &m;
}

// While it lives the 9009 builder gives no record: the sender writes its
// file and the writer queues nothing.
struct SemFila9009
{
    SemFila9009()
    {
        TarvoComNet::setConstrutorTeste(QStringLiteral("9009"),
                                        [](TarvoComNet &, TarvoComNet::DadosFicheiro &) { return QString(); });
    }
    ~SemFila9009() { TarvoComNet::setConstrutorTeste(QStringLiteral("9009"), {}); }
};

// The sender once for the client, its older file removed first; true when
// it wrote one.
bool tabela9009(const QString &cliente)
{
    QFile::remove(ficheiro9009());
    TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(kPortes, cliente, false);
    return QFileInfo::exists(ficheiro9009());
}

void table9009Program(benchmark::State &state)
{
    Motor9009 *m = motor(state);
    if (!m)
        return;
    const SemFila9009 semFila;
    for (auto _ : state) {
        TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(kPortes, m->cliente, false);
    }
    if (!QFileInfo::exists(ficheiro9009()))
        state.SkipWithError("the sender wrote no file");
    state.SetItemsProcessed(state.iterations() * kLinhasTabela);
}

// The schema part of a file the sender wrote.
Esquema9009 esquemaDe(const QByteArray &xml)
{
    Esquema9009 esquema;
    QXmlStreamReader leitor(xml);
    leitor.setNamespaceProcessing(false);
    const auto atributos = [&leitor] {
        Atributos lista;
        for (const QXmlStreamAttribute &a : leitor.attributes())
            lista.emplace_back(a.qualifiedName().toString(), a.value().toString());
        return lista;
    };
    while (!leitor.atEnd() && leitor.readNext() != QXmlStreamReader::Invalid) {
        if (!leitor.isStartElement())
            continue;
        if (leitor.qualifiedName() == QLatin1String("rs:data"))
            break;
        if (leitor.qualifiedName() == QLatin1String("s:AttributeType"))
            esquema.push_back({leitor.attributes().value(QLatin1String("name")).toString(), atributos(), {}});
        else if (leitor.qualifiedName() == QLatin1String("s:datatype") && !esquema.empty())
            esquema.back().tipo = atributos();
    }
    return esquema;
}

// The sender's SELECT prepared once and its rows written by QXmlStreamWriter
// with the elements and attributes of the result-set layout the program
// writes for these columns.
struct Tabela9009Raw
{
    RawStatement select;
    const SqlDialect &dialect;
    const Esquema9009 &esquema;
    QString caminho;
    QString cliente;

    // The amounts' columns of the statement.
    static constexpr bool kDinheiro[] = {false, false, false, false, true, false, true};

    Tabela9009Raw(Connection &conn, const Esquema9009 &colunas, QString ficheiro, QString doCliente)
        : select(conn.sqlDatabase(), kSqlPortes), dialect(conn.dialect()), esquema(colunas),
          caminho(std::move(ficheiro)), cliente(std::move(doCliente))
    {
    }

    bool corre()
    {
        if (!executa(select, {kPortes + cliente}))
            return false;
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QXmlStreamWriter xml(&f);
        xml.writeStartElement(QStringLiteral("xml"));
        xml.writeAttribute(QStringLiteral("xmlns:s"), QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"));
        xml.writeAttribute(QStringLiteral("xmlns:dt"), QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"));
        xml.writeAttribute(QStringLiteral("xmlns:rs"), QStringLiteral("urn:schemas-microsoft-com:rowset"));
        xml.writeAttribute(QStringLiteral("xmlns:z"), QStringLiteral("#RowsetSchema"));
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(-1);
        xml.writeStartElement(QStringLiteral("s:Schema"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
        xml.writeStartElement(QStringLiteral("s:ElementType"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
        xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
        for (const ColunaEsquema &coluna : esquema) {
            xml.writeStartElement(QStringLiteral("s:AttributeType"));
            for (const auto &[nome, valor] : coluna.atributos)
                xml.writeAttribute(nome, valor);
            xml.writeEmptyElement(QStringLiteral("s:datatype"));
            for (const auto &[nome, valor] : coluna.tipo)
                xml.writeAttribute(nome, valor);
            xml.writeEndElement();
        }
        xml.writeEmptyElement(QStringLiteral("s:extends"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("rs:data"));
        const QString linha = QStringLiteral("z:row");
        const int n = int(esquema.size());
        while (select.q.next()) {
            xml.writeEmptyElement(linha);
            for (int i = 0; i < n; ++i) {
                const QVariant valor = select.q.value(i);
                if (valor.isNull())
                    continue;
                const QString &nome = esquema[size_t(i)].nome;
                if (kDinheiro[i]) {
                    const std::optional<Money> montante = dialect.readMoney(valor);
                    if (!montante)
                        return false;
                    xml.writeAttribute(nome, montante->toString());
                } else {
                    xml.writeAttribute(nome, valor.toString());
                }
            }
        }
        select.release();
        xml.writeEndElement();
        xml.writeEndElement();
        return !xml.hasError() && f.error() == QFileDevice::NoError;
    }
};

void table9009Raw(benchmark::State &state)
{
    Motor9009 *m = motor(state);
    if (!m)
        return;
    Tabela9009Raw raw(*m->conn, m->esquema, m->ficheiroRaw, m->cliente);
    for (auto _ : state) {
        if (!raw.corre()) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw XML failed: ") + falha));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLinhasTabela);
}

} // namespace

bool marcaPortes9009(Connection &conn, const QString &cliente)
{
    // The carriage rates: amounts of 1,000 and more, texts with accents
    // and characters the XML escapes, an empty text now and then.
    const QString marcadas = QStringLiteral(
        "INSERT INTO TarvoComNetTabelasEnviarRegistos (Chave, Codigo, Descricao, Localizacao, TipoTransporte, "
        "PrecoVenda, IvaIncluido, TaxaIVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    bool ok = true;
    for (int i = 0; ok && i < kLinhasTabela; ++i)
        ok = conn.execute(
            marcadas,
            {kPortes + cliente, QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')),
             QStringLiteral("Transporte \"%1\" & descarga à ilha nº %2").arg(i % 7).arg(i),
             i % 11 == 0 ? QString() : QStringLiteral("Ponta Delgada <cais %1>").arg(i % 5),
             i % 2 ? QStringLiteral("Marítimo") : QStringLiteral("Aéreo"),
             QVariant::fromValue(Money::fromText(QStringLiteral("1234.5")) + Money(i)),
             i % 3 ? QStringLiteral("S") : QStringLiteral("N"),
             QVariant::fromValue(Money::fromText(QStringLiteral("23")))});
    return ok;
}

QString ficheiro9009()
{
    return QDir(PrivateFiles::temporaryFolder()).filePath(kPortes + QStringLiteral(".xml"));
}

bool confere9009(int engine, const char *nome, const std::shared_ptr<Connection> &conn, Connection &fila,
                 const QString &cliente, const QString &pasta)
{
    Motor9009 &m = motores[engine];
    m = {conn, cliente, QDir(pasta).filePath(QStringLiteral("raw9009.xml")), {}};
    Orbo::connPrincipal() = conn;
    const auto le = [](const QString &caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    bool escrito = false;
    {
        const SemFila9009 semFila;
        escrito = tabela9009(cliente);
    }
    const QByteArray xmlPrograma = le(ficheiro9009());
    m.esquema = esquemaDe(xmlPrograma);
    const bool rawEscrito = m.esquema.size() == std::size(Tabela9009Raw::kDinheiro)
                            && Tabela9009Raw(*conn, m.esquema, m.ficheiroRaw, cliente).corre();
    const QByteArray xmlRaw = le(m.ficheiroRaw);
    std::printf("%s: the 9009 file has %lld rows and %lld bytes, the raw writer's %lld bytes\n", nome,
                static_cast<long long>(xmlPrograma.count("<z:row ")), static_cast<long long>(xmlPrograma.size()),
                static_cast<long long>(xmlRaw.size()));
    if (!escrito || !rawEscrito || xmlPrograma != xmlRaw || xmlPrograma.count("<z:row ") != kLinhasTabela
        || fila.scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toInt() != 0) {
        qsizetype i = 0;
        while (i < xmlPrograma.size() && i < xmlRaw.size() && xmlPrograma.at(i) == xmlRaw.at(i))
            ++i;
        std::fprintf(stderr, "the 9009 files of the program and of the raw writer differ at byte %lld:\n%s\n---\n%s\n%s\n",
                     static_cast<long long>(i), xmlPrograma.mid(qMax<qsizetype>(0, i - 80), 240).constData(),
                     xmlRaw.mid(qMax<qsizetype>(0, i - 80), 240).constData(), qPrintable(falha));
        return false;
    }
    return true;
}

void fecha9009()
{
    QFile::remove(ficheiro9009());
    for (Motor9009 &m : motores)
        m = {};
}

} // namespace wk::bench

#define WK_EXCHANGE_BENCH_XML(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_EXCHANGE_BENCH_XML(wk::bench::table9009Raw, "Table9009/Raw");
WK_EXCHANGE_BENCH_XML(wk::bench::table9009Program, "Table9009/Program");
