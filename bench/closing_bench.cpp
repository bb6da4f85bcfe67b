// The closing of a 20-line agency document, on the embedded server (SQLite)
// and, when the test cluster's variables WK_TEST_PG_* are set, on PostgreSQL,
// in a company made by the program's own schema:
//
// Closing/Program: EncerramentoDocumento::Processa, as "&Processar" runs it:
// one transaction with the numbering lock, the open document read again, the
// signed ship-ledger entry, the signed customer debit document, its
// whole-header signature (Hash_Tarvo) and its cash entry with its general-log
// entry, the header and its lines stamped, the commit. Both types are signed
// (ControloHash 1) and the customer type moves the cash box.
//
// Closing/Raw: the same statements, with the same texts, in the same order on
// the same connection (the savepoints of the steps the closing lets fail, the
// server's time before each signature and entry, included), each prepared
// once straight through QtSql and run with bound values, and
// the three signatures made by EVP_DigestSign (SHA-1, PKCS #1 v1.5) with a key
// loaded once.
//
// A new open document of 20 lines is written before each run, outside the
// timing. Target: within 1.5x of the raw closing; the ratios are printed at
// the end. Run repetitions, interleaved, e.g.
//   closing_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "ChaveInstalada.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "agency/EncerramentoDocumento.h"
#include "app/CompanySchema.h"
#include "certify/ChaveAssinatura.h"
#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "common/CurrencyRounding.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "support/ChaveGerada.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace wk;

constexpr int kLinhas = 20;
const QString kCliente = QStringLiteral("0000000001");
const QString kData = QStringLiteral("2026-03-15");
const QString kAno = QStringLiteral("2026");

bench::ChaveInstalada chave;

struct Engine : bench::BenchEngine
{
    int navios = 0;
    // The last numbers used, carried over the benchmark's runs: each closing
    // takes a free number at its first try.
    int numeroPrograma = 0;
    int numeroBruto = 0;

    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     kAno, CompanySchema::versionText())))
            return false;
        bool ok = conn->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, "
                                               "Local, CodPost, PagaComo, CondPag, DecValor, ArreValor, DecMerGeral, "
                                               "ArreMerGeral) VALUES (?, 'Armador Atlântico, Lda', '501234567', "
                                               "'Rua do Cais, 1', 'Lisboa', '1000-001', 'NU', 30, 2, 1, 2, 1)"),
                                {kCliente});
        // Both chains signed, the program's and the raw one's, the customer
        // types moving the cash box.
        ok = ok && conn->execute(QStringLiteral("UPDATE NavlorTipos SET ControloHash = 1"));
        ok = ok && conn->execute(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa, "
                                                "UltNumero, ControloHash) VALUES ('DR', 'Bruto', 'R', 'NA', "
                                                "'00000000', 1)"));
        ok = ok && conn->execute(QStringLiteral("UPDATE TabTipoMov SET ControloHash = 1, AfectaCaixa = 'R+'"));
        ok = ok && conn->execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, "
                                                "AfectaCli, AfectaCaixa, ControloHash) VALUES ('FR', 'Bruto', "
                                                "'00000000', 'CL', 'D+', 'R+', 1)"));
        return ok && conn->execute(QStringLiteral("ANALYZE"));
    }

    // A new open document of 20 lines for a new ship; its Total Geral.
    QString documento(const QString &tipo, Money *total)
    {
        const QString navio = QStringLiteral("%1").arg(++navios, 5, 10, QLatin1Char('0'));
        bool ok = conn->beginTrans();
        ok = ok && conn->execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, "
                                                "Cambio, Utilizador) VALUES (?, ?, ?, '', '', '', 'E', '01')"),
                                 {kCliente, navio, tipo});
        *total = Money();
        for (int i = 0; ok && i < kLinhas; ++i) {
            const Money receita = Money::fromRaw(1000000 + qint64(i) * 1234);
            *total += receita;
            ok = conn->execute(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, "
                                              "Numero, Ano, Data, Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, ?, "
                                              "'', '', '', ?, ?, '01')"),
                               {QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                                QStringLiteral("Serviço prestado ao navio, linha %1").arg(i + 1),
                                QVariant::fromValue(receita), tipo, kCliente, navio});
        }
        ok = ok && conn->commitTrans();
        return ok ? navio : QString();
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

void programa(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    EncerramentoDocumento::Dados d;
    d.strData = DateText::storageToScreen(kData);
    d.strTipoAgencia = QStringLiteral("DA");
    d.strTipoGestao = QStringLiteral("FA");
    d.strCambio = QStringLiteral("E");
    d.curValorCambio = Money(1);
    d.strBanco = QStringLiteral("Banco do Mar");
    d.strConta = QStringLiteral("123456789");
    d.strCliente = kCliente;
    for (auto _ : state) {
        state.PauseTiming();
        d.strNavio = e->documento(QStringLiteral("FA"), &d.curTotalGeral);
        d.strNumeroAgencia = d.strNumeroGestao =
            QStringLiteral("%1").arg(++e->numeroPrograma, 8, 10, QLatin1Char('0'));
        try {
            d.terceiro = EncerramentoDocumento::LeTerceiro(kCliente).value();
        } catch (const std::exception &erro) {
            state.SkipWithError(erro.what());
            break;
        }
        state.ResumeTiming();
        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
        if (r.estado != EncerramentoDocumento::Estado::Encerrado) {
            state.SkipWithError(qPrintable(QStringLiteral("the closing failed: ") + r.strDescricaoErro + r.strNota));
            break;
        }
    }
}

// The raw closing's statements, in the order and with the texts the
// program's closing runs them (the numbering lock, the open document read
// again, the ledger entry's existence and type checks, the server's time
// before each signature and entry, the signature's chain reads, each step the
// closing lets fail under a savepoint of its own, the cash entry's VAT rate
// reads), each prepared once.
struct Bruto
{
    explicit Bruto(Connection &conn)
        : db(conn.sqlDatabase()), d(conn.dialect()),
          trava(db, QStringLiteral("Update LockCli set Tmp=1")),
          cabecalho(db, d.firstRows(QStringLiteral("Select NumRegisto from NavlorMov where Tipo=? and Cliente=? and "
                                                   "Navio=? and Numero='' and Ano=''"),
                                    1)),
          soma(db, QStringLiteral("Select ") + d.sumMoney(QStringLiteral("Receita"))
                       + QStringLiteral(" as Soma from NavlorMovItem where Tipo=? and Cliente=? and Navio=? and "
                                        "Numero='' and Ano=''")),
          existeNavio(db, d.firstRows(QStringLiteral("Select NumRegisto from NavlorMovNavios where Tipo=? and Ano=? "
                                                     "and Numero=?"),
                                      1)),
          afecta(db, d.firstRows(QStringLiteral("Select Afecta from NavlorTipos where Codigo=?"), 1)),
          agora(db, QStringLiteral("SELECT %1 AS MDataSys").arg(d.currentDateTime())),
          controloNavio(db, QStringLiteral("SELECT ControloHash FROM NavlorTipos WHERE Codigo = ?")),
          antes2011(db, QStringLiteral("SELECT ActivaHashAntes2011 FROM ParamGeral")),
          travaAssinatura(db, QStringLiteral("UPDATE LockCli SET Tmp=1")),
          dataNavio(db, ultima(QStringLiteral("NavlorMovNavios"), QStringLiteral("Data"), QString())),
          acimaNavio(db, ultima(QStringLiteral("NavlorMovNavios"), QStringLiteral("Numero"), QStringLiteral(">"))),
          hashNavio(db, ultima(QStringLiteral("NavlorMovNavios"), QStringLiteral("Hash"), QStringLiteral("<"))),
          insereNavio(db, QStringLiteral("Insert into NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, DataSys, Total, "
                                         "Afecta, Observa, Descricao, Caixa, PagaComo, Hash, HashControl, "
                                         "NotaCertificacao, Utilizador) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                         "?, ?, ?)")),
          ultNavio(db, d.firstRows(QStringLiteral("SELECT UltNumero FROM NavlorTipos WHERE Codigo = ? ORDER BY "
                                                  "NumRegisto"),
                                   1)),
          sobeNavio(db, QStringLiteral("UPDATE NavlorTipos SET UltNumero = ? WHERE Codigo = ? AND UltNumero = ?")),
          cliente(db, QStringLiteral("Select Codigo, Descricao, Pais, Vendedor, PagaComo, CondPag, Cobrador, ArreValor, "
                                     "DecValor, ArreMerGeral, DecMerGeral, ArreDescGeral, DecDescGeral, ArreIvaGeral, "
                                     "DecIvaGeral, ArreTotalGeral, DecTotalGeral from Clientes where Codigo=?")),
          existeCliente(db, d.firstRows(QStringLiteral("Select NumRegisto from MovCliente where Tipo=? and Numero=? "
                                                       "and Ano=?"),
                                        1)),
          tipo(db, QStringLiteral("Select UltNumero, AfectaCli, AfectaCaixa, Modulo from TabTipoMov where Codigo=?")),
          sobeTipo(db, QStringLiteral("Update TabTipoMov set UltNumero=? where Codigo=?")),
          afectaCli(db, QStringLiteral("SELECT AfectaCli FROM TabTipoMov WHERE Codigo = ?")),
          descontoPP(db, QStringLiteral("SELECT DescontoPP FROM Clientes WHERE Codigo = ?")),
          controloCliente(db, QStringLiteral("SELECT ControloHash FROM TabTipoMov WHERE Codigo = ?")),
          copiaCliente(db, QStringLiteral("SELECT CopiaDocumentoOriginal FROM TabTipoMov WHERE Codigo = ?")),
          moduloCliente(db, QStringLiteral("SELECT Modulo FROM TabTipoMov WHERE Codigo = ?")),
          dataCliente(db, ultima(QStringLiteral("MovCliente"), QStringLiteral("Data"), QString())),
          acimaCliente(db, ultima(QStringLiteral("MovCliente"), QStringLiteral("Numero"), QStringLiteral(">"))),
          hashCliente(db, ultima(QStringLiteral("MovCliente"), QStringLiteral("Hash"), QStringLiteral("<"))),
          insereCliente(db, insercao(QStringLiteral("Insert into MovCliente"), colunasCliente(), QStringLiteral(", "))),
          documento(db, QStringLiteral("SELECT MovCliente.*, COALESCE(Portes, 0) AS MPortes, COALESCE(Carga, '') AS "
                                       "MCarga, COALESCE(Descarga, '') AS MDescarga, COALESCE(Matricula, '') AS "
                                       "MMatricula, COALESCE(DescFinPer, 0) AS MDescFinPer, COALESCE(DescFinVal, 0) "
                                       "AS MDescFinVal FROM MovCliente WHERE Tipo = ? AND Numero = ? AND Ano = ?")),
          hashTarvo(db, QStringLiteral("UPDATE MovCliente SET Hash_Tarvo = ? WHERE Tipo = ? AND Numero = ? AND Ano = ?")),
          existeCaixa(db, QStringLiteral("SELECT NumRegisto FROM MovCaixa WHERE Tipo = ? AND Numero = ? AND Ano = ? "
                                         "AND PagaComo = ?")),
          reembolso(db, QStringLiteral("SELECT Reembolso FROM PagaComo WHERE Codigo = ?")),
          taxaInerente(db, QStringLiteral("SELECT TaxaInerente FROM TabIva WHERE Codigo = ?")),
          taxa(db, QStringLiteral("SELECT Valor FROM Cambios WHERE Codigo = ?")),
          insereCaixa(db, insercao(QStringLiteral("INSERT INTO MovCaixa"), colunasCaixa(), QStringLiteral(","))),
          activaLog(db, QStringLiteral("SELECT ActivaLogGeral FROM UtilConfGeral WHERE Utilizador = ?")),
          insereLog(db, QStringLiteral("INSERT INTO LogGeral (Utilizador, Modulo, Accao, Observa, Descricao, Valor, "
                                       "Tipo, Numero, Ano, Produto, Terceiro, DataSys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?)")),
          carimbaCabecalho(db, QStringLiteral("Update NavlorMov set Data=?, Numero=?, Ano=?, Tipo_MovNavio=?, "
                                              "Num_MovNavio=?, Ano_MovNavio=?, Cambio=?, Valor=?, CambioValor=?, "
                                              "Banco=?, Conta=? where Tipo=? and Cliente=? and Navio=? and "
                                              "Numero='' and Ano=''")),
          carimbaLinhas(db, QStringLiteral("Update NavlorMovItem set Numero=?, Data=?, Ano=? where Tipo=? and "
                                           "Cliente=? and Navio=? and Numero='' and Ano=''"))
    {
    }

    QString ultima(const QString &tabela, const QString &coluna, const QString &comparacao) const
    {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE Tipo = ? AND Ano = ?").arg(coluna, tabela);
        if (!comparacao.isEmpty())
            sql += QStringLiteral(" AND Numero %1 ?").arg(comparacao);
        // The previous hash is the one of the entry numbered below.
        const QString ordem = coluna == QLatin1String("Hash") ? QStringLiteral("Numero") : coluna;
        return d.firstRows(sql + QStringLiteral(" ORDER BY %1 DESC").arg(ordem), 1);
    }

    static QStringList colunasCliente()
    {
        QStringList colunas{"Codigo", "Descricao", "CodigoMorada", "Morada", "Local", "CodPostal", "Deferencia",
                            "Pais", "Contribuinte", "Data", "Afecta", "Modulo", "Tipo", "Numero", "Ano", "Vendedor",
                            "ComissaoPer", "PagaComo", "CondPag", "DataVenc", "Valor1"};
        colunas << QStringList{"Valor2", "Valor3", "Valor4", "Desconto1", "Desconto2", "Desconto3", "Desconto4",
                               "ValIva1", "ValIva2", "ValIva3", "ValIva4", "TaxIva1", "TaxIva2", "TaxIva3", "TaxIva4",
                               "IvaIntra1", "IvaIntra2", "IvaIntra3", "IvaIntra4", "TabIva1", "TabIva2", "TabIva3",
                               "TabIva4", "Valor", "Desconto", "IVA", "DescFinVal", "DescFinPer",
                               "DescontoFinanceiroPerc", "DescontoFinanceiro", "IncidIRS", "ValorIRS", "Juro",
                               "ImpSelo", "TotalDoc", "SaldoDoc", "ObservaExt", "Observa", "Matricula", "Armazem",
                               "Integrou", "Cambio", "ValCambio", "Cobrador", "Caixa", "DescontoPP", "Utilizador",
                               "DataSys", "Hash", "HashControl", "NotaCertificacao"};
        return colunas;
    }
    static QStringList colunasCaixa()
    {
        return {"Caixa",     "Data",      "Afecta",    "Tipo",       "Numero",    "Ano",       "PagaComo",
                "Armazem",   "Valor1",    "Valor2",    "Valor3",     "Valor4",    "Desconto1", "Desconto2",
                "Desconto3", "Desconto4", "ValIva1",   "ValIva2",    "ValIva3",   "ValIva4",   "TabIva1",
                "TabIva2",   "TabIva3",   "TabIva4",   "TaxIva1",    "TaxIva2",   "TaxIva3",   "TaxIva4",
                "ValorTotal", "IvaIntra1", "IvaIntra2", "IvaIntra3", "IvaIntra4", "Cambio",    "ValCambio",
                "Observa",   "NomeEntidade", "Integrou", "Utilizador", "DataSys", "Hora"};
    }
    static QString insercao(const QString &inicio, const QStringList &colunas, const QString &separador)
    {
        return QStringLiteral("%1 (%2) VALUES (%3)")
            .arg(inicio, colunas.join(separador), QStringList(colunas.size(), QStringLiteral("?")).join(separador));
    }

    QSqlDatabase db;
    const SqlDialect &d;
    int passo = 0;
    bench::RawStatement trava, cabecalho, soma, existeNavio, afecta, agora, controloNavio, antes2011,
        travaAssinatura, dataNavio, acimaNavio, hashNavio, insereNavio, ultNavio, sobeNavio, cliente, existeCliente,
        tipo, sobeTipo, afectaCli, descontoPP, controloCliente, copiaCliente, moduloCliente, dataCliente,
        acimaCliente, hashCliente, insereCliente, documento, hashTarvo, existeCaixa, reembolso, taxaInerente, taxa,
        insereCaixa, activaLog, insereLog, carimbaCabecalho, carimbaLinhas;
};

using bench::corre;
using bench::direto;
using bench::falha;
using bench::le;

QString assinaDocumento(const QString &tipo, const QString &numero, const QDateTime &dataSys, const Money &total,
                        const QString &hashAnterior, QString *nota)
{
    const QString texto = kData + u';' + DateText::toSignature(dataSys) + u';' + tipo + u' ' + kAno + u'/' + numero
                          + u';' + NumberText::format(total, 2, false) + u';' + hashAnterior;
    const QString hash = chave.assina(texto);
    *nota = QString(hash.at(0)) + hash.at(10) + hash.at(20) + hash.at(30)
            + QStringLiteral("-Processado por Programa Certificado nº 0000/DGCI");
    return hash;
}

// A step the closing lets fail, under a savepoint of its own as the program
// runs it.
template <typename Passo>
bool quieto(Bruto &b, Passo passo)
{
    const QString nome = QStringLiteral("wk_step_%1").arg(++b.passo);
    return direto(b.db, QStringLiteral("SAVEPOINT ") + nome) && passo()
           && direto(b.db, QStringLiteral("RELEASE SAVEPOINT ") + nome);
}

// The server's time, as the program reads it before each signature and entry.
bool agora(Bruto &b, QDateTime *dataSys)
{
    QVariant v;
    if (!le(b.agora, {}, &v))
        return false;
    *dataSys = b.d.dateTimeFromDb(v);
    return true;
}

void bruto(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const SqlDialect &dialect = conn.dialect();
    Bruto b(conn);
    // Empty texts, never Null: the text columns are NOT NULL.
    const QString vazio = QStringLiteral("");
    const QString tipoNavio = QStringLiteral("DR"), tipoCliente = QStringLiteral("FR");
    const QVariant um = dialect.toDb(QVariant::fromValue(Money(1))), zero = dialect.toDb(QVariant::fromValue(Money()));
    Money total;
    for (auto _ : state) {
        state.PauseTiming();
        const QString navio = e->documento(tipoCliente, &total);
        const QString numero = QStringLiteral("%1").arg(++e->numeroBruto, 8, 10, QLatin1Char('0'));
        state.ResumeTiming();
        b.passo = 0;
        const QVariant totalDb = dialect.toDb(QVariant::fromValue(total));
        const QVariant totalDocDb = dialect.toDb(QVariant::fromValue(CurrencyRounding::round(total, 2, 1)));
        const QVariantList aberto{tipoCliente, kCliente, navio};
        QVariant v;
        bool ok = direto(b.db, dialect.beginTransactionSql()) && corre(b.trava, {});
        ok = ok && le(b.cabecalho, aberto) && le(b.soma, aberto);
        // The ship-ledger entry.
        ok = ok && quieto(b, [&] { return le(b.existeNavio, {tipoNavio, kAno, numero}); });
        ok = ok && quieto(b, [&] { return le(b.afecta, {tipoNavio}); });
        QDateTime dataSys;
        ok = ok && agora(b, &dataSys);
        ok = ok && le(b.controloNavio, {tipoNavio}) && le(b.antes2011, {}) && corre(b.travaAssinatura, {});
        ok = ok && le(b.dataNavio, {tipoNavio, kAno}) && le(b.acimaNavio, {tipoNavio, kAno, numero});
        QVariant anterior;
        ok = ok && le(b.hashNavio, {tipoNavio, kAno, numero}, &anterior);
        QString nota;
        QString hash = assinaDocumento(tipoNavio, numero, dataSys, total, anterior.toString(), &nota);
        const QVariant sys = dialect.toDb(dataSys);
        ok = ok && quieto(b, [&] {
                 return corre(b.insereNavio, {navio, tipoNavio, numero, kAno, kData, sys, totalDb, QStringLiteral("R"),
                                              QStringLiteral("Doc. Agência Marítima"), vazio, QStringLiteral("CX1"),
                                              vazio, hash, 1, nota, QStringLiteral("01")});
             });
        QVariant ultimo;
        ok = ok && quieto(b, [&] { return le(b.ultNavio, {tipoNavio}, &ultimo); });
        ok = ok && quieto(b, [&] { return corre(b.sobeNavio, {numero, tipoNavio, ultimo}); });
        // The customer debit document.
        ok = ok && le(b.cliente, {kCliente}) && le(b.existeCliente, {tipoCliente, numero, kAno});
        ok = ok && le(b.tipo, {tipoCliente}) && corre(b.sobeTipo, {numero, tipoCliente});
        ok = ok && le(b.afectaCli, {tipoCliente}) && le(b.descontoPP, {kCliente});
        QDateTime dataSysCliente;
        ok = ok && agora(b, &dataSysCliente);
        ok = ok && le(b.controloCliente, {tipoCliente}) && le(b.copiaCliente, {tipoCliente});
        ok = ok && le(b.antes2011, {}) && corre(b.travaAssinatura, {}) && le(b.moduloCliente, {tipoCliente});
        ok = ok && le(b.dataCliente, {tipoCliente, kAno}) && le(b.acimaCliente, {tipoCliente, kAno, numero});
        anterior = QVariant();
        ok = ok && le(b.hashCliente, {tipoCliente, kAno, numero}, &anterior);
        hash = assinaDocumento(tipoCliente, numero, dataSysCliente, total, anterior.toString(), &nota);
        const QVariant sysCliente = dialect.toDb(dataSysCliente);
        QVariantList valores{kCliente, QStringLiteral("Armador Atlântico, Lda"), QStringLiteral("000"),
                             QStringLiteral("Rua do Cais, 1"), QStringLiteral("Lisboa"), QStringLiteral("1000-001"),
                             vazio, vazio, QStringLiteral("501234567"), kData, QStringLiteral("D+"),
                             QStringLiteral("CL"), tipoCliente, numero, kAno, vazio, zero, QStringLiteral("NU"), 30,
                             QStringLiteral("2026-04-14"), totalDocDb};
        for (int i = 0; i < 19; ++i)
            valores << zero;
        for (int i = 0; i < 4; ++i)
            valores << vazio;
        valores << totalDocDb;
        for (int i = 0; i < 10; ++i)
            valores << zero;
        valores << totalDb << totalDb << QStringLiteral("Doc. Agência Marítima") << vazio << vazio
                << QStringLiteral("001") << QStringLiteral("N") << QStringLiteral("E") << um << vazio
                << QStringLiteral("CX1") << zero << QStringLiteral("01") << sysCliente << hash << 1 << nota;
        for (QVariant &valor : valores)
            valor = dialect.toDb(valor);
        ok = ok && corre(b.insereCliente, valores);
        // The whole header, signed.
        QString cabecalho;
        if (ok && b.documento.first({tipoCliente, numero, kAno})) {
            const QSqlRecord registo = b.documento.q.record();
            for (int i = 0; i < registo.count(); ++i)
                cabecalho += b.documento.q.value(i).toString() + u';';
        } else {
            ok = false;
        }
        b.documento.release();
        ok = ok && corre(b.hashTarvo, {chave.assina(cabecalho), tipoCliente, numero, kAno});
        // The cash entry and its log entry.
        ok = ok && le(b.existeCaixa, {tipoCliente, numero, kAno, QStringLiteral("NU")})
             && le(b.reembolso, {QStringLiteral("NU")});
        for (int i = 0; ok && i < 4; ++i)
            ok = le(b.taxaInerente, {vazio});
        ok = ok && le(b.taxa, {QStringLiteral("E")});
        QDateTime dataSysCaixa;
        ok = ok && agora(b, &dataSysCaixa);
        QVariantList caixa{QStringLiteral("CX1"), kData, QStringLiteral("R+"), tipoCliente, numero, kAno,
                           QStringLiteral("NU"), QStringLiteral("001"), totalDocDb};
        for (int i = 0; i < 11; ++i)
            caixa << zero;
        for (int i = 0; i < 4; ++i)
            caixa << vazio;
        for (int i = 0; i < 4; ++i)
            caixa << zero;
        caixa << totalDocDb << zero << zero << zero << zero << QStringLiteral("E") << 1.0
              << QStringLiteral("Ag. Marítima") << vazio << QStringLiteral("N") << QStringLiteral("01")
              << dialect.toDb(dataSysCaixa) << dataSysCaixa.toString(QStringLiteral("HH:mm"));
        ok = ok && corre(b.insereCaixa, caixa);
        ok = ok && quieto(b, [&] { return le(b.activaLog, {QStringLiteral("01")}); });
        QDateTime dataSysLog;
        ok = ok && agora(b, &dataSysLog);
        ok = ok && quieto(b, [&] {
                 return corre(b.insereLog, {QStringLiteral("01"), QStringLiteral("CA"), QStringLiteral("N"), vazio,
                                            QStringLiteral("Ag.Marítima"), totalDb, tipoCliente, numero, kAno,
                                            QStringLiteral("CX1"), vazio, dialect.toDb(dataSysLog)});
             });
        // The header and its lines stamped.
        ok = ok && corre(b.carimbaCabecalho, {kData, numero, kAno, tipoNavio, numero, kAno, QStringLiteral("E"),
                                              totalDb, um, QStringLiteral("Banco do Mar"), QStringLiteral("123456789"),
                                              tipoCliente, kCliente, navio});
        ok = ok && corre(b.carimbaLinhas, {numero, kData, kAno, tipoCliente, kCliente, navio});
        if (!ok || !direto(b.db, QStringLiteral("COMMIT"))) {
            direto(b.db, QStringLiteral("ROLLBACK"));
            state.SkipWithError(qPrintable(QStringLiteral("the raw closing failed: ") + falha));
            break;
        }
    }
}

} // namespace

#define WK_CLOSING_BENCH(fn, name) BENCHMARK(fn)->Name(name)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_CLOSING_BENCH(programa, "Closing/Program")->Arg(0)->Arg(1);
WK_CLOSING_BENCH(bruto, "Closing/Raw")->Arg(0)->Arg(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!chave.faz()) {
        std::fprintf(stderr, "the signing key could not be made\n");
        return 1;
    }
    LogGeral::RegistaProcedimentos();
    Session &s = Session::instance();
    s.strCodigoUtilizador = QStringLiteral("01");
    s.strCaixaUtilizador = QStringLiteral("CX1");
    s.strArmazemUtilizador = QStringLiteral("001");
    s.strCambioDefeito = s.strCambioEuro = QStringLiteral("E");
    s.lngCasasDecimais = 2;
    s.lngCaiDecMerGeral = s.lngCaiDecDescGeral = s.lngCaiDecIvaGeral = s.lngCaiDecTotalGeral = 2;
    s.lngCaiArreMerGeral = s.lngCaiArreDescGeral = s.lngCaiArreIvaGeral = s.lngCaiArreTotalGeral = 1;
    bench::Engines<Engine> motores(engines, QStringLiteral("wkclosingbench"));
    std::printf("%s; a document of %d lines a run\n", motores.estado().constData(), kLinhas);
    std::printf("target: Closing/Program within 1.5x of Closing/Raw\n");
    RatioReporter reporter("The closing's time over the raw statements and signatures'",
                           RatioReporter::perEngine({{"Closing", "Closing/Program", "Closing/Raw", 1.5}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    motores.close();
    return 0;
}
