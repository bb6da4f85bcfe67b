// The pricing rules on the embedded server (SQLite) and, when the test
// cluster's variables WK_TEST_PG_* are set, on PostgreSQL, in a company made
// by the program's own schema, each beside the same statements run straight
// through QSqlQuery, each prepared once and run with bound values:
//
// Taxes/Program: a supplier document of 200 product lines (MovProduto), the
// supplier's tax list naming four codes (one charged but not a cost, one a
// cost but not charged), each product with two or three tax definitions (per
// unit, a percentage of the gross value and/or the discount, quantity
// factors; some bearing VAT, over three VAT tables): inside one transaction
// on connPrincipal, Impostos::CalculaImposto for every line, then
// Impostos::Calcula_Impostos_MovTerceiro for the document. The transaction is
// begun before and rolled back after the timing. Ten other documents with
// their tax rows share the tables.
//
// Taxes/Raw: the same statements with the same texts in the same order (for
// each line the supplier's list, the product's definitions of its codes, the
// line, then the server's time and the insert of each tax row; for the
// document its tax rows by code, the supplier's rounding, the server's time
// and the insert-or-ignore of each code's totals), the supplier's list parsed
// and the taxes worked out inline. Before the runs the raw rows are checked
// to be the program's.
//
// Target: within 1.5x of the raw statements; the ratios are printed at the
// end. Run repetitions, interleaved, e.g.
//   pricing_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "app/CompanySchema.h"
#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "pricing/Impostos.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

using namespace wk;

constexpr int kLinhas = 200;
constexpr int kProdutos = 40;
constexpr int kOutrosDocumentos = 10;
const QString kFornecedor = QStringLiteral("F000000001");
const QString kTipo = QStringLiteral("VF");
const QString kNumero = QStringLiteral("00000001");
const QString kAno = QStringLiteral("2026");
const QString kUtilizador = QStringLiteral("01");
// Four codes: ISP and SEL charged and a cost, ECO charged only, QTD a cost
// only (its rows are kept, not charged).
const QString kListaFornecedor = QStringLiteral("§ISP;SS§ECO;NS§QTD;SN§SEL;SS");

Money dinheiro(const char *texto)
{
    return Money::fromText(QString::fromLatin1(texto));
}

QString codigoProduto(int i)
{
    return QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

QString numeroDocumento(int documento)
{
    return QStringLiteral("%1").arg(documento + 1, 8, 10, QLatin1Char('0'));
}

// One tax definition of a product (amounts as text).
struct Definicao
{
    const char *codigo;
    const char *valorUnitario;
    int incidIliquido;
    int incidDesconto;
    const char *factor1;
    const char *factor2;
    const char *factor3;
    int sujeitoIVA;
};

// The definitions of the products, by product number modulo 3; "OUT" is in
// no supplier's list.
const std::vector<Definicao> &definicoes(int produto)
{
    static const std::vector<Definicao> tipos[3] = {
        {{"ISP", "0.5", 0, 0, "0", "0", "0", 1}, {"ECO", "0", 1, 1, "2.5", "0", "0", 0}},
        {{"ECO", "0", 1, 0, "3", "0", "0", 1}, {"QTD", "0", 0, 0, "2", "0", "0.5", 0},
         {"SEL", "0", 1, 0, "1.5", "0", "0", 0}},
        {{"ISP", "0.25", 0, 0, "0", "0", "0", 0}, {"QTD", "0", 0, 0, "1.5", "0", "0", 0},
         {"SEL", "0", 1, 1, "4", "0", "0", 1}, {"OUT", "1", 0, 0, "0", "0", "0", 0}},
    };
    return tipos[produto % 3];
}

// A line of the timed document: its product, identifier and NumRegisto.
struct Linha
{
    QString produto;
    QString identifica;
    qlonglong numRegisto = 0;
};

struct Engine : bench::BenchEngine
{
    std::vector<Linha> linhas;

    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     kAno, CompanySchema::versionText())))
            return false;
        bool ok = conn->beginTrans();
        ok = ok && conn->execute(QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, Impostos, DecIvaLin, "
                                                "ArreIvaLin, DecIvaGeral, ArreIvaGeral) VALUES (?, "
                                                "'Fornecedor de Combustíveis, Lda', ?, 2, 1, 2, 1)"),
                                 {kFornecedor, kListaFornecedor});
        for (int p = 0; ok && p < kProdutos; ++p) {
            ok = conn->execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
                               {codigoProduto(p), QStringLiteral("Produto %1").arg(p + 1)});
            for (const Definicao &d : definicoes(p)) {
                ok = ok && conn->execute(
                         QStringLiteral("INSERT INTO ProdutosImpostos (Produto, Codigo, ValorUnitario, "
                                        "Incid_Iliquido, Incid_Desconto, Factor1, Factor2, Factor3, "
                                        "ValorResulSujeitoIVA, CalculaPrecoZero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         {codigoProduto(p), QString::fromLatin1(d.codigo),
                          QVariant::fromValue(dinheiro(d.valorUnitario)), d.incidIliquido, d.incidDesconto,
                          QVariant::fromValue(dinheiro(d.factor1)), QVariant::fromValue(dinheiro(d.factor2)),
                          QVariant::fromValue(dinheiro(d.factor3)), d.sujeitoIVA});
            }
        }
        // The timed document (number 1) and ten others of the same supplier.
        for (int documento = 0; ok && documento <= kOutrosDocumentos; ++documento) {
            for (int i = 0; ok && i < kLinhas; ++i)
                ok = linha(documento, i);
        }
        ok = ok && conn->commitTrans();
        if (!ok)
            return false;
        // The other documents' tax rows and totals, as the program made them.
        Session::instance().connPrincipal = conn;
        ok = conn->beginTrans();
        try {
            for (int documento = 1; ok && documento <= kOutrosDocumentos; ++documento) {
                const std::vector<Linha> outras = linhasDe(documento);
                for (const Linha &l : outras)
                    Impostos::instance().CalculaImposto(QStringLiteral("F"), kFornecedor, l.produto,
                                                        QStringLiteral("MovProduto"), long(l.numRegisto),
                                                        l.identifica, kTipo, numeroDocumento(documento), kAno);
                Impostos::instance().Calcula_Impostos_MovTerceiro(QStringLiteral("F"), kFornecedor, kTipo,
                                                                  numeroDocumento(documento), kAno);
            }
        } catch (const std::exception &erro) {
            std::fprintf(stderr, "filling the other documents' taxes failed: %s\n", erro.what());
            conn->rollbackTrans();
            return false;
        }
        ok = ok && conn->commitTrans();
        linhas = linhasDe(0);
        return ok && int(linhas.size()) == kLinhas && conn->execute(QStringLiteral("ANALYZE"));
    }

    // Line i of a document: quantities with and without decimals, prices, a
    // discount on every fourth line, three VAT tables in turn.
    bool linha(int documento, int i)
    {
        static const std::pair<const char *, const char *> iva[] = {{"N", "23"}, {"I", "13"}, {"R", "6"}};
        const Money quantidade = Money(1 + i % 7) + (i % 2 ? dinheiro("0.5") : Money());
        const Money preco = Money(10 + i % 13) + dinheiro("0.35");
        const Money iliquido = quantidade * preco;
        const Money desconto = i % 4 == 0 ? iliquido / 20 : Money();
        const auto &[tabela, taxa] = iva[i % 3];
        return conn->execute(
            QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Ano, Data, CliFor, Terceiro, Utilizador, "
                           "Identifica, Codigo, Descricao, Armazem, AfectaStk, QuantNormal, Preco, ValorIliq, "
                           "TotalDesconto, IvaTabela, IvaTaxa) VALUES (?, ?, ?, '2026-03-15', 'F', ?, ?, ?, ?, ?, "
                           "'001', 'E+', ?, ?, ?, ?, ?, ?)"),
            {kTipo, numeroDocumento(documento), kAno, kFornecedor, kUtilizador, QString::number(i + 1),
             codigoProduto(i % kProdutos), QStringLiteral("Produto %1").arg(i % kProdutos + 1),
             QVariant::fromValue(quantidade), QVariant::fromValue(preco), QVariant::fromValue(iliquido),
             QVariant::fromValue(desconto), QString::fromLatin1(tabela),
             QVariant::fromValue(dinheiro(taxa))});
    }

    std::vector<Linha> linhasDe(int documento)
    {
        std::vector<Linha> lista;
        QSqlQuery q(conn->sqlDatabase());
        q.prepare(QStringLiteral("SELECT Codigo, Identifica, NumRegisto FROM MovProduto WHERE Tipo = ? AND "
                                 "Numero = ? AND Ano = ? ORDER BY NumRegisto"));
        q.addBindValue(kTipo);
        q.addBindValue(numeroDocumento(documento));
        q.addBindValue(kAno);
        if (q.exec()) {
            while (q.next())
                lista.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
        }
        return lista;
    }
};

Engine *engines[2] = {nullptr, nullptr};

Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    Session::instance().connPrincipal = e->conn;
    return e;
}

// --- The program ---------------------------------------------------------------------

// The document's taxes through the program; false (with the error in *erro)
// when a routine raised.
bool impostosPrograma(Engine &e, QString *erro)
{
    try {
        Impostos &impostos = Impostos::instance();
        for (const Linha &l : e.linhas)
            impostos.CalculaImposto(QStringLiteral("F"), kFornecedor, l.produto, QStringLiteral("MovProduto"),
                                    long(l.numRegisto), l.identifica, kTipo, kNumero, kAno);
        impostos.Calcula_Impostos_MovTerceiro(QStringLiteral("F"), kFornecedor, kTipo, kNumero, kAno);
        return true;
    } catch (const std::exception &excepcao) {
        *erro = QString::fromUtf8(excepcao.what());
        return false;
    }
}

void taxesProgram(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (!e->conn->beginTrans()) {
            state.SkipWithError("the transaction did not begin");
            break;
        }
        state.ResumeTiming();
        QString erro;
        const bool ok = impostosPrograma(*e, &erro);
        state.PauseTiming();
        e->conn->rollbackTrans();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the taxes failed: ") + erro));
            break;
        }
    }
}

// --- The raw statements --------------------------------------------------------------

// The first failure of a raw run, for its error message.
QString falha;

bool falhou(const QSqlQuery &q)
{
    if (falha.isEmpty())
        falha = q.lastQuery() + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// Runs transaction control as it is (it cannot be prepared on PostgreSQL).
bool direto(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) || falhou(q);
}

// Runs a prepared statement with its values; false when it fails.
bool corre(bench::RawStatement &s, const QVariantList &valores)
{
    if (!s.prepared)
        return falhou(s.q);
    s.q.finish();
    for (int i = 0; i < valores.size(); ++i)
        s.q.bindValue(i, valores.at(i));
    return s.q.exec() || falhou(s.q);
}

// valor x taxa / 100, rounded once, half to even, to four decimals.
Money percentagem(Money valor, Money taxa)
{
    const __int128 produto = __int128(valor.raw()) * taxa.raw();
    const __int128 divisor = 1000000; // 10,000 (the rate's scale) x 100
    __int128 q = produto / divisor;
    const __int128 r = produto % divisor;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro > divisor || (dobro == divisor && (q % 2) != 0))
        q += produto < 0 ? -1 : 1;
    return Money::fromRaw(std::int64_t(q));
}

struct ColunasImpostos
{
    static QStringList movProduto()
    {
        return {"Tipo",          "Numero",        "Ano",        "CliFor",     "Terceiro",   "Produto",
                "Identifica",    "CodigoImposto", "ValorUnitario", "Factor1", "Factor2",    "Factor3",
                "Incidencia",    "Imposto",       "ValorIVA",   "TaxaIVA",    "TabIVA",     "Processa",
                "Act_UPC",       "Utilizador",    "DataSys"};
    }
    static QStringList movTerceiro()
    {
        QStringList colunas{"Tipo", "Numero", "Ano", "CliFor", "Terceiro", "CodigoImposto", "Incidencia",
                            "Imposto"};
        for (const char *prefixo : {"TabIVA", "TaxaIVA", "IncidIVA", "ValIVA"}) {
            for (int k = 1; k <= 4; ++k)
                colunas << QLatin1String(prefixo) + QString::number(k);
        }
        return colunas << "ValorIVA" << "Utilizador" << "DataSys";
    }
    static QString marcas(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }
};

// The taxes' statements, in the texts the program runs them, each prepared
// once.
struct BrutoImpostos
{
    explicit BrutoImpostos(Connection &conn)
        : db(conn.sqlDatabase()), d(conn.dialect()),
          entidade(db, QStringLiteral("SELECT ArreIvaLin, DecIvaLin, Impostos FROM Fornece WHERE Codigo = ? AND "
                                      "Impostos <> ''")),
          definicoes(db, QStringLiteral("SELECT Codigo, ValorUnitario, Incid_Iliquido, Incid_Desconto, Factor1, "
                                        "Factor2, Factor3, ValorResulSujeitoIVA, CalculaPrecoZero FROM "
                                        "ProdutosImpostos WHERE Produto = ? AND Codigo IN (?, ?, ?, ?) ORDER BY "
                                        "NumRegisto")),
          linha(db, QStringLiteral("SELECT Tipo, Numero, Ano, Codigo, Terceiro, Identifica, QuantNormal, Preco, "
                                   "ValorIliq, TotalDesconto, IvaTaxa, IvaTabela FROM MovProduto WHERE Tipo = ? AND "
                                   "Numero = ? AND Ano = ? AND NumRegisto = ? AND Codigo = ? ORDER BY NumRegisto")),
          agora(db, QStringLiteral("SELECT %1 AS MDataSys").arg(d.currentDateTime())),
          insereLinha(db, QStringLiteral("INSERT INTO ImpostosMovProduto (%1) VALUES (%2)")
                              .arg(ColunasImpostos::movProduto().join(QStringLiteral(", ")),
                                   ColunasImpostos::marcas(21))),
          origem(db, QStringLiteral("SELECT CodigoImposto, TabIVA, TaxaIVA, Incidencia, Imposto, ValorIVA FROM "
                                    "ImpostosMovProduto WHERE Tipo = ? AND Numero = ? AND Ano = ? AND Processa = 'S' "
                                    "ORDER BY CodigoImposto, NumRegisto")),
          arredondamento(db, d.firstRows(QStringLiteral("SELECT DecIvaGeral, ArreIvaGeral FROM Fornece WHERE "
                                                        "Codigo = ? ORDER BY NumRegisto"),
                                         1)),
          insereTotal(db, d.insertOrIgnore(QStringLiteral("ImpostosMovTerceiro"), ColunasImpostos::movTerceiro()))
    {
    }

    Money dinheiro(const QVariant &v) const { return d.moneyFromDb(v); }
    QVariant db_(Money m) const { return d.toDb(QVariant::fromValue(m)); }

    bool dataSys(QVariant *valor)
    {
        if (!corre(agora, {}) || !agora.q.next())
            return falhou(agora.q);
        *valor = d.toDb(d.dateTimeFromDb(agora.q.value(0)));
        agora.q.finish();
        return true;
    }

    QSqlDatabase db;
    const SqlDialect &d;
    bench::RawStatement entidade, definicoes, linha, agora, insereLinha, origem, arredondamento, insereTotal;
};

struct EntradaBruta
{
    QString codigo;
    QChar custo, cobra;
};

struct DefinicaoBruta
{
    QString codigo;
    Money valorUnitario, factor1, factor2, factor3;
    int incidIliquido = 0, incidDesconto = 0, sujeitoIVA = 0, precoZero = 0;
};

// One line's taxes, as the program stores them.
bool linhaBruta(BrutoImpostos &b, const Linha &l)
{
    // The supplier's list: its charged or cost codes.
    if (!corre(b.entidade, {kFornecedor}))
        return false;
    if (!b.entidade.q.next())
        return true;
    const int arreIvaLin = b.entidade.q.value(0).toInt();
    const int decIvaLin = b.entidade.q.value(1).toInt();
    const QString lista = b.entidade.q.value(2).toString();
    b.entidade.q.finish();
    std::array<EntradaBruta, 20> entradas;
    int nEntradas = 0;
    QVariantList codigos{l.produto};
    const QStringList partes = lista.split(QChar(u'§'));
    for (qsizetype p = 1; p < partes.size(); ++p) {
        const QString entrada = partes.at(p).trimmed();
        if (entrada.size() < 3 || nEntradas == 20)
            continue;
        EntradaBruta &e = entradas[nEntradas++];
        e.codigo = entrada.left(entrada.size() - 3);
        e.custo = entrada.at(entrada.size() - 2);
        e.cobra = entrada.at(entrada.size() - 1);
        if (e.custo == u'S' || e.cobra == u'S')
            codigos << e.codigo;
    }
    if (codigos.size() != 5)
        return falhou(b.entidade.q);

    // The product's definitions of those codes.
    if (!corre(b.definicoes, codigos))
        return false;
    std::array<DefinicaoBruta, 8> defs;
    int nDefs = 0;
    while (b.definicoes.q.next() && nDefs < 8) {
        DefinicaoBruta &d = defs[nDefs++];
        d.codigo = b.definicoes.q.value(0).toString();
        d.valorUnitario = b.dinheiro(b.definicoes.q.value(1));
        d.incidIliquido = b.definicoes.q.value(2).toInt();
        d.incidDesconto = b.definicoes.q.value(3).toInt();
        d.factor1 = b.dinheiro(b.definicoes.q.value(4));
        d.factor2 = b.dinheiro(b.definicoes.q.value(5));
        d.factor3 = b.dinheiro(b.definicoes.q.value(6));
        d.sujeitoIVA = b.definicoes.q.value(7).toInt();
        d.precoZero = b.definicoes.q.value(8).toInt();
    }
    b.definicoes.q.finish();
    if (nDefs == 0)
        return true;

    // The line.
    if (!corre(b.linha, {kTipo, kNumero, kAno, l.numRegisto, l.produto}))
        return false;
    if (!b.linha.q.next())
        return true;
    QSqlQuery &q = b.linha.q;
    const QString tipo = q.value(0).toString(), numero = q.value(1).toString(), ano = q.value(2).toString(),
                  codigo = q.value(3).toString(), terceiro = q.value(4).toString(),
                  identifica = q.value(5).toString(), ivaTabela = q.value(11).toString();
    const Money quantidade = b.dinheiro(q.value(6)), preco = b.dinheiro(q.value(7)),
                iliquido = b.dinheiro(q.value(8)), desconto = b.dinheiro(q.value(9)), ivaTaxa = b.dinheiro(q.value(10));
    q.finish();

    const Money zero;
    for (int i = 0; i < nDefs; ++i) {
        const DefinicaoBruta &d = defs[i];
        if (d.precoZero == 0 && preco.isZero())
            continue;
        Money incidencia, imposto, iva, f1, f2, f3;
        if (d.valorUnitario > zero) {
            imposto = quantidade * d.valorUnitario;
        } else if (d.incidIliquido == 1 || d.incidDesconto == 1) {
            if (d.incidIliquido == 1)
                incidencia = iliquido;
            if (d.incidDesconto == 1)
                incidencia = incidencia - desconto;
            if (d.factor1 > zero) {
                imposto = percentagem(incidencia, d.factor1);
                if (d.factor2 > zero)
                    imposto = percentagem(imposto, d.factor2);
                if (d.factor3 > zero)
                    imposto = percentagem(imposto, d.factor3);
            }
        } else if (d.factor1 > zero || d.factor2 > zero || d.factor3 > zero) {
            f1 = d.factor1.isZero() ? Money(1) : d.factor1;
            f2 = d.factor2.isZero() ? Money(1) : d.factor2;
            f3 = d.factor3.isZero() ? Money(1) : d.factor3;
            imposto = quantidade * f1 * f2 * f3;
        }
        if (incidencia.isZero() && imposto.isZero())
            continue;
        const bool sujeito = d.sujeitoIVA == 1;
        if (sujeito)
            iva = percentagem(imposto, ivaTaxa);
        QString processa, actUpc;
        for (int k = 0; k < nEntradas; ++k) {
            if (entradas[k].codigo.compare(d.codigo, Qt::CaseInsensitive) == 0) {
                processa = entradas[k].cobra;
                actUpc = entradas[k].custo;
            }
        }
        QVariant dataSys;
        if (!b.dataSys(&dataSys))
            return false;
        if (!corre(b.insereLinha,
                   {tipo, numero, ano, QStringLiteral("F"), terceiro, codigo, identifica, d.codigo,
                    b.db_(d.valorUnitario), b.db_(f1), b.db_(f2), b.db_(f3), b.db_(incidencia),
                    b.db_(CurrencyRounding::round(imposto, decIvaLin, arreIvaLin)),
                    b.db_(sujeito ? CurrencyRounding::round(iva, decIvaLin, arreIvaLin) : Money()),
                    b.db_(sujeito ? ivaTaxa : Money()), sujeito ? ivaTabela : QStringLiteral(""), processa, actUpc,
                    kUtilizador, dataSys}))
            return false;
        b.insereLinha.q.finish();
    }
    return true;
}

// One VAT bracket and one code of the document's totals.
struct EscalaoBruto
{
    QString tabIva;
    Money taxa, imposto, valorIva;
};
struct CodigoBruto
{
    QString codigo;
    Money incidencia, imposto, valorIva;
    std::array<EscalaoBruto, 4> escaloes;
};

// The document's totals per code.
bool documentoBruto(BrutoImpostos &b)
{
    std::array<CodigoBruto, 21> codigos;
    int atual = 0;
    if (!corre(b.origem, {kTipo, kNumero, kAno}))
        return false;
    while (b.origem.q.next()) {
        QSqlQuery &q = b.origem.q;
        const QString codigo = q.value(0).toString().trimmed();
        if (codigos[atual].codigo.compare(codigo, Qt::CaseInsensitive) != 0) {
            if (++atual > 20)
                return falhou(q);
            codigos[atual].codigo = codigo;
        }
        CodigoBruto &c = codigos[atual];
        const Money imposto = b.dinheiro(q.value(4)), valorIva = b.dinheiro(q.value(5));
        const QString tabIva = q.value(1).toString();
        if (!tabIva.trimmed().isEmpty()) {
            for (EscalaoBruto &e : c.escaloes) {
                if (e.tabIva.trimmed().isEmpty() || e.tabIva == tabIva) {
                    e.tabIva = tabIva;
                    e.taxa = b.dinheiro(q.value(2));
                    e.imposto += imposto;
                    e.valorIva += valorIva;
                    break;
                }
            }
        }
        c.incidencia += b.dinheiro(q.value(3));
        c.imposto += imposto;
        c.valorIva += valorIva;
    }
    b.origem.q.finish();
    if (!corre(b.arredondamento, {kFornecedor}) || !b.arredondamento.q.next())
        return falhou(b.arredondamento.q);
    const int decimais = b.arredondamento.q.value(0).toInt(), modo = b.arredondamento.q.value(1).toInt();
    b.arredondamento.q.finish();
    QVariant dataSys;
    if (!b.dataSys(&dataSys))
        return false;
    for (int i = 1; i <= atual; ++i) {
        const CodigoBruto &c = codigos[i];
        if (c.codigo.isEmpty())
            continue;
        QVariantList valores{kTipo, kNumero, kAno, QStringLiteral("F"), kFornecedor, c.codigo, b.db_(c.incidencia),
                             b.db_(CurrencyRounding::round(c.imposto, decimais, modo))};
        // Empty texts, never Null: the text columns are NOT NULL.
        for (const EscalaoBruto &e : c.escaloes)
            valores << (e.tabIva.isNull() ? QStringLiteral("") : e.tabIva);
        for (const EscalaoBruto &e : c.escaloes)
            valores << b.db_(e.taxa);
        for (const EscalaoBruto &e : c.escaloes)
            valores << b.db_(e.imposto);
        for (const EscalaoBruto &e : c.escaloes)
            valores << b.db_(e.valorIva);
        valores << b.db_(c.valorIva) << kUtilizador << dataSys;
        if (!corre(b.insereTotal, valores))
            return false;
        b.insereTotal.q.finish();
    }
    return true;
}

bool impostosBrutos(BrutoImpostos &b, const Engine &e)
{
    for (const Linha &l : e.linhas) {
        if (!linhaBruta(b, l))
            return false;
    }
    return documentoBruto(b);
}

void taxesRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    BrutoImpostos b(*e->conn);
    falha.clear();
    const QString begin = e->conn->dialect().beginTransactionSql();
    for (auto _ : state) {
        state.PauseTiming();
        if (!direto(b.db, begin)) {
            state.SkipWithError(qPrintable(QStringLiteral("the transaction did not begin: ") + falha));
            break;
        }
        state.ResumeTiming();
        const bool ok = impostosBrutos(b, *e);
        state.PauseTiming();
        direto(b.db, QStringLiteral("ROLLBACK"));
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw taxes failed: ") + falha));
            break;
        }
    }
}

// --- The check before the runs -------------------------------------------------------------

// The timed document's tax rows and totals as stored, DataSys left out.
QStringList guardados(Engine &e)
{
    QStringList linhas;
    const auto le = [&](const QStringList &colunas, const QString &tabela, const QString &ordem) {
        QStringList semData = colunas;
        semData.removeAll(QStringLiteral("DataSys"));
        QSqlQuery q(e.conn->sqlDatabase());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Tipo = ? AND Numero = ? AND Ano = ? ORDER BY %3")
                      .arg(semData.join(QStringLiteral(", ")), tabela, ordem));
        q.addBindValue(kTipo);
        q.addBindValue(kNumero);
        q.addBindValue(kAno);
        if (!q.exec())
            linhas << q.lastError().text();
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < semData.size(); ++i)
                valores << q.value(i).toString();
            linhas << valores.join(u'|');
        }
    };
    le(ColunasImpostos::movProduto(), QStringLiteral("ImpostosMovProduto"), QStringLiteral("NumRegisto"));
    le(ColunasImpostos::movTerceiro(), QStringLiteral("ImpostosMovTerceiro"), QStringLiteral("CodigoImposto"));
    return linhas;
}

// The raw taxes write what the program writes; the count of rows, or a
// message.
QString verificaImpostos(Engine &e)
{
    Session::instance().connPrincipal = e.conn;
    QString erro;
    if (!e.conn->beginTrans() || !impostosPrograma(e, &erro))
        return QStringLiteral("the program failed: ") + erro;
    const QStringList programa = guardados(e);
    e.conn->rollbackTrans();
    QStringList brutos;
    {
        BrutoImpostos b(*e.conn);
        falha.clear();
        if (!direto(b.db, e.conn->dialect().beginTransactionSql()) || !impostosBrutos(b, e)) {
            direto(b.db, QStringLiteral("ROLLBACK"));
            return QStringLiteral("the raw statements failed: ") + falha;
        }
        brutos = guardados(e);
        direto(b.db, QStringLiteral("ROLLBACK"));
    }
    if (programa != brutos || programa.size() < kLinhas)
        return QStringLiteral("the raw rows differ from the program's (%1 against %2 rows)")
            .arg(brutos.size())
            .arg(programa.size());
    return QStringLiteral("%1 rows, the same").arg(programa.size());
}

} // namespace

#define WK_PRICING_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_PRICING_BENCH(taxesProgram, "Taxes/Program");
WK_PRICING_BENCH(taxesRaw, "Taxes/Raw");

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Session &s = Session::instance();
    s.strCodigoUtilizador = kUtilizador;
    std::unique_ptr<Engine> sqlite = bench::makeEngine<Engine>(false, QStringLiteral("wkpricingbench"));
    std::unique_ptr<Engine> postgres = bench::makeEngine<Engine>(true, QStringLiteral("wkpricingbench"));
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); a supplier document of %d lines\n",
                sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kLinhas);
    const char *const engineNames[] = {"sqlite", "postgres"};
    for (int engine = 0; engine < 2; ++engine) {
        if (engines[engine]->ready())
            std::printf("%s: the raw taxes against the program's: %s\n", engineNames[engine],
                        qPrintable(verificaImpostos(*engines[engine])));
    }
    std::printf("target: Taxes/Program within 1.5x of Taxes/Raw\n");
    std::vector<RatioReporter::Pair> pairs;
    for (int engine = 0; engine < 2; ++engine) {
        const std::string suffix = '/' + std::to_string(engine);
        pairs.push_back({std::string(engineNames[engine]) + " Taxes", "Taxes/Program" + suffix, "Taxes/Raw" + suffix,
                         1.5});
    }
    RatioReporter reporter("Each routine's time over its raw statements'", std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
