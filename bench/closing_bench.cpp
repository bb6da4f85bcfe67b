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
// Each runs on three companies per engine, their ledgers prefilled (second
// argument) with 0, 10,000 or 100,000 signed entries of each type the
// closings use (the ship ledger's "DA" and "DR", the customer documents' "FA"
// and "FR"), all of the closings' year, dated up to the closing's date and
// numbered from 1: each type's chain signed the way the program signs it (the
// signed text of CadeiaAssinatura::MensagemAssinatura over the previous
// entry's signature, with the installation's key), made once, checked against
// the public key (every thousandth entry and the last) and written in batches
// of rows in one transaction. The closings number on from there.
//
// A new open document of 20 lines is written before each run, outside the
// timing. Targets: within 1.5x of the raw closing, and the closing on a
// prefilled ledger within 1.2x of the closing on an empty one; the ratios are
// printed at the end. Run repetitions, interleaved, e.g.
//   closing_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "ChaveInstalada.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "agency/EncerramentoDocumento.h"
#include "app/CompanySchema.h"
#include "certify/CadeiaAssinatura.h"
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
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace wk;

constexpr int kLinhas = 20;
const QString kCliente = QStringLiteral("0000000001");
// The closings' date in storage form. kAno has to be its year, and cadeia() starts its dates on
// the first day of that year, so the three change together.
const QString kData = QStringLiteral("2026-03-15");
const QString kAno = QStringLiteral("2026");

// faz() must have succeeded before anything signs or verifies, since both use the key it makes.
// After that the chain threads share it through the const assina(), which makes a digest context
// of its own for each call.
bench::ChaveInstalada chave;

// The prefilled ledgers' sizes, the second argument of a run.
constexpr int kTamanhos[] = {0, 10000, 100000};
// Must be no smaller than the largest of kTamanhos: preenche() reads that many entries from a
// chain of this length.
constexpr int kMaiorTamanho = 100000;
// Rows a batched insert of the prefill writes at once.
constexpr int kLote = 100;

// One entry of a prefilled chain.
struct Entrada
{
    // `hash` is the entry's signature in base64, which the next entry signs over; `nota` is the
    // certification note that starts with four of its characters.
    QString numero, data, hash, nota;
    QDateTime dataSys;
    Money total;
};

// A type's chain of kMaiorTamanho signed entries, numbered from 1, dated
// from the year's first day up to the day before the closings' date; the
// smaller prefills take its first entries.
std::vector<Entrada> cadeia(const QString &tipo)
{
    std::vector<Entrada> entradas(kMaiorTamanho);
    const QDate inicio(2026, 1, 1);
    // From 2026-01-01 to 2026-03-15 is 73 days, so `dias` is 72.
    const qint64 dias = inicio.daysTo(QDate::fromString(kData, Qt::ISODate)) - 1;
    QString anterior;
    // Each entry signs over the signature before it, so a chain can only be made in order, on one
    // thread.
    for (int i = 0; i < kMaiorTamanho; ++i) {
        Entrada &e = entradas[size_t(i)];
        e.numero = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        // Spreads the entries evenly and never steps back in date. Entry 9,999 gets 9999 * 72 /
        // 100000 = 7 days, 2026-01-08, and the last one 71 days, 2026-03-13, so even the full
        // chain ends before the closings' date.
        const QDate dia = inicio.addDays(qint64(i) * dias / kMaiorTamanho);
        e.data = dia.toString(Qt::ISODate);
        // One minute apart from 08:00 to 17:59, starting again every 600 entries. About 1,389
        // entries share a day, so the times within a day do not simply rise; the number is what
        // orders the chain.
        e.dataSys = QDateTime(dia, QTime(8, 0).addSecs((i % 600) * 60));
        // Raw units are ten-thousandths: the totals run from 100.00 to 219.52 in steps of 0.12, so
        // they are whole cents and lose nothing when written with two decimals.
        e.total = Money::fromRaw(1000000 + qint64(i % 997) * 1200);
        e.hash = chave.assina(CadeiaAssinatura::MensagemAssinatura(e.data, e.dataSys, tipo, e.numero, e.total,
                                                                  anterior));
        // Needs a signature of at least 31 characters; the 1024-bit key gives 128 bytes, which is
        // 172 characters in base64.
        e.nota = QString(e.hash.at(0)) + e.hash.at(10) + e.hash.at(20) + e.hash.at(30) + u'-'
                 + CadeiaAssinatura::kNotaCertificado;
        anterior = e.hash;
    }
    return entradas;
}

// The chains of the four types, made once, side by side.
std::map<QString, std::vector<Entrada>> cadeias;

// Runs one thread per type, as the four chains do not depend on each other. It must finish before
// fill() or conferemCadeias() reads `cadeias`.
void fazCadeias()
{
    const QStringList tipos{QStringLiteral("DA"), QStringLiteral("DR"), QStringLiteral("FA"), QStringLiteral("FR")};
    // Sized before the threads start, so that the vector never reallocates and each thread writes
    // only its own element without a lock.
    std::vector<std::vector<Entrada>> feitas(size_t(tipos.size()));
    std::vector<std::thread> fios;
    // `i` is captured by value because the loop changes it while the threads run; the two
    // references stay good because the threads are joined before the function returns.
    for (qsizetype i = 0; i < tipos.size(); ++i)
        fios.emplace_back([&feitas, &tipos, i] { feitas[size_t(i)] = cadeia(tipos.at(i)); });
    for (std::thread &fio : fios)
        fio.join();
    // The map is filled after the joins, by one thread, since inserting into a std::map from
    // several would be a data race.
    for (qsizetype i = 0; i < tipos.size(); ++i)
        cadeias[tipos.at(i)] = std::move(feitas[size_t(i)]);
}

// Whether an entry's signature verifies, with the installation's public key,
// over its signed text and the previous entry's signature: the prefilled
// chains are read by the closings as the program's own.
bool confere(const QString &tipo, const std::vector<Entrada> &entradas, size_t i)
{
    const Entrada &e = entradas[i];
    // Rebuilds the message from the stored fields just as cadeia() signed it; entry 0 has no
    // predecessor and takes the empty text.
    const QByteArray texto = CadeiaAssinatura::MensagemAssinatura(e.data, e.dataSys, tipo, e.numero, e.total,
                                                                  i ? entradas[i - 1].hash : QString())
                                 .toUtf8();
    const QByteArray assinatura = QByteArray::fromBase64(e.hash.toLatin1());
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Compared with 1 because these calls report a mismatch as 0 and other errors as 0 or a
    // negative number, which would test true.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, chave.gerada->pkey()) == 1
                    && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(assinatura.constData()),
                                        size_t(assinatura.size()),
                                        reinterpret_cast<const unsigned char *>(texto.constData()),
                                        size_t(texto.size()))
                           == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

// Every thousandth entry of each chain and its last one verified.
bool conferemCadeias()
{
    for (const auto &[tipo, entradas] : cadeias) {
        // For 100,000 entries this checks 0, 1000, ... 99000; the last entry, 99999, falls between
        // the steps and is checked on its own below. The chains must not be empty, or size() - 1
        // would wrap around.
        for (size_t i = 0; i < entradas.size(); i += 1000) {
            if (!confere(tipo, entradas, i))
                return false;
        }
        if (!confere(tipo, entradas, entradas.size() - 1))
            return false;
    }
    return true;
}

const std::vector<Entrada> &cadeiaDe(const QString &tipo)
{
    // at() throws for a type that fazCadeias() did not make, where operator[] would quietly add an
    // empty chain. The reference spares a copy of 100,000 entries.
    return cadeias.at(tipo);
}

// The prefill of the companies being made.
int tamanhoAFazer = 0;

// A company on one engine with its ledgers prefilled. makeEngine() builds it without arguments and
// then calls fill(), so the size of the prefill reaches it through `tamanhoAFazer`, copied when
// the object is constructed. The counters live here and not in the benchmark functions because the
// library calls such a function several times for one result, and numbers restarted at each call
// would collide with entries already written.
struct Engine : bench::BenchEngine
{
    // Last ship given an open document. The program's and the raw runs share this counter, so no
    // two documents of a company are for the same ship.
    int navios = 0;
    // The last numbers used, carried over the benchmark's runs: each closing
    // takes a free number at its first try.
    int numeroPrograma = 0;
    // Counted apart from the program's number: the raw closing writes types "DR" and "FR", the
    // program's "DA" and "FA", and each pair has its own series.
    int numeroBruto = 0;
    // The entries of each type the ledgers are prefilled with.
    int entradas = tamanhoAFazer;

    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     kAno, CompanySchema::versionText())))
            return false;
        // bruto() writes this customer's name, address, tax number and payment terms as constants.
        // Its due date, 2026-04-14, is the closing's date plus the 30 days given here, so a change
        // here has to be repeated there.
        bool ok = conn->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, "
                                               "Local, CodPost, PagaComo, CondPag, DecValor, ArreValor, DecMerGeral, "
                                               "ArreMerGeral) VALUES (?, 'Armador Atlântico, Lda', '501234567', "
                                               "'Rua do Cais, 1', 'Lisboa', '1000-001', 'NU', 30, 2, 1, 2, 1)"),
                                {kCliente});
        // Both chains signed, the program's and the raw one's, the customer
        // types moving the cash box.
        ok = ok && conn->execute(QStringLiteral("UPDATE NavlorTipos SET ControloHash = 1"));
        // Added after the update above, so it carries its ControloHash itself. With a type of its
        // own the raw closing extends a separate chain in the same company, and neither side's
        // entries disturb the other's numbers or signatures.
        ok = ok && conn->execute(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa, "
                                                "UltNumero, ControloHash) VALUES ('DR', 'Bruto', 'R', 'NA', "
                                                "'00000000', 1)"));
        ok = ok && conn->execute(QStringLiteral("UPDATE TabTipoMov SET ControloHash = 1, AfectaCaixa = 'R+'"));
        ok = ok && conn->execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, "
                                                "AfectaCli, AfectaCaixa, ControloHash) VALUES ('FR', 'Bruto', "
                                                "'00000000', 'CL', 'D+', 'R+', 1)"));
        // One transaction for the whole prefill, which spares a commit per batch. After a failure
        // the remaining steps are skipped and fill() returns false, on which makeEngine() closes
        // the connection and the engine counts as not ready.
        ok = ok && conn->beginTrans();
        for (const QString &tipo : {QStringLiteral("DA"), QStringLiteral("DR")})
            ok = ok && preenche(QStringLiteral("NavlorMovNavios"), tipo, colunasNavio(), &Engine::navio);
        for (const QString &tipo : {QStringLiteral("FA"), QStringLiteral("FR")})
            ok = ok && preenche(QStringLiteral("MovCliente"), tipo, colunasCliente(), &Engine::cliente);
        // The types must show the last prefilled number as used. With 10,000 entries this is
        // "00010000", and the first closing takes "00010001".
        const QString ultimo = QStringLiteral("%1").arg(entradas, 8, 10, QLatin1Char('0'));
        ok = ok && conn->execute(QStringLiteral("UPDATE NavlorTipos SET UltNumero = ?"), {ultimo});
        ok = ok && conn->execute(QStringLiteral("UPDATE TabTipoMov SET UltNumero = ?"), {ultimo});
        ok = ok && conn->commitTrans();
        // Both counters start at the prefill, as their first use adds one; with no prefill the
        // first closing is number 1.
        numeroPrograma = numeroBruto = entradas;
        // Refreshes the planner's statistics once the rows are committed, so that the timed
        // queries are planned for the ledger's real size.
        return ok && conn->execute(QStringLiteral("ANALYZE"));
    }

    // The prefilled rows' columns and one entry's values.
    static QStringList colunasNavio()
    {
        // The order must match the values navio() returns, 16 of each: preenche() pairs them by
        // position only.
        return {"Navio", "Tipo", "Numero", "Ano", "Data", "DataSys", "Total", "Afecta", "Observa", "Descricao",
                "Caixa", "PagaComo", "Hash", "HashControl", "NotaCertificacao", "Utilizador"};
    }
    QVariantList navio(const QString &tipo, const Entrada &e) const
    {
        // No open document is for ship "00000", since documento() numbers its ships from "00001";
        // the prefilled entries therefore belong to no ship being closed.
        return {QStringLiteral("00000"), tipo, e.numero, kAno, e.data, conn->dialect().toDb(e.dataSys),
                QVariant::fromValue(e.total), QStringLiteral("R"), QStringLiteral("Doc. Agência Marítima"),
                QStringLiteral(""), QStringLiteral("CX1"), QStringLiteral(""), e.hash, 1, e.nota,
                QStringLiteral("01")};
    }
    static QStringList colunasCliente()
    {
        // Pairs by position with the 20 values of cliente(). Columns not named here keep the
        // defaults of the schema.
        return {"Codigo", "Descricao", "Data", "Afecta", "Modulo", "Tipo", "Numero", "Ano", "Valor1", "Valor",
                "TotalDoc", "SaldoDoc", "Cambio", "ValCambio", "Caixa", "Utilizador", "DataSys", "Hash",
                "HashControl", "NotaCertificacao"};
    }
    QVariantList cliente(const QString &tipo, const Entrada &e) const
    {
        const QVariant total = QVariant::fromValue(e.total);
        // The four totals in a row fill Valor1, Valor, TotalDoc and SaldoDoc: a document without
        // tax or discount, still wholly unpaid.
        return {kCliente, QStringLiteral("Armador Atlântico, Lda"), e.data, QStringLiteral("D+"), QStringLiteral("CL"),
                tipo, e.numero, kAno, total, total, total, total, QStringLiteral("E"), QVariant::fromValue(Money(1)),
                QStringLiteral("CX1"), QStringLiteral("01"), conn->dialect().toDb(e.dataSys), e.hash, 1, e.nota};
    }

    // Writes the first `entradas` entries of a type's chain into a ledger,
    // kLote rows an INSERT.
    bool preenche(const QString &tabela, const QString &tipo, const QStringList &colunas,
                  QVariantList (Engine::*valores)(const QString &, const Entrada &) const)
    {
        // A reference into the shared chain, which the three companies of both engines read and
        // none changes.
        const std::vector<Entrada> &entradasTipo = cadeiaDe(tipo);
        // One row's placeholders, "(?,?,...)", with a mark for each column.
        const QString linha = u'(' + QStringList(colunas.size(), QStringLiteral("?")).join(u',') + u')';
        // A prefill of 0 skips the loop and succeeds; 10,000 entries make 100 statements of 100
        // rows. A full customer batch binds 100 * 20 = 2,000 values, so raising kLote brings the
        // statement nearer to the engine's limit on bound parameters.
        for (int inicio = 0; inicio < entradas; inicio += kLote) {
            const int fim = std::min(entradas, inicio + kLote);
            QVariantList params;
            for (int i = inicio; i < fim; ++i)
                params += (this->*valores)(tipo, entradasTipo[size_t(i)]);
            // The row group is repeated fim - inicio times and not kLote times, so a shorter last
            // batch would still match its values.
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabela, colunas.join(u','))
                                + QStringList(fim - inicio, linha).join(u',');
            if (!conn->execute(sql, params))
                return false;
        }
        return true;
    }

    // A new open document of 20 lines for a new ship; its Total Geral.
    QString documento(const QString &tipo, Money *total)
    {
        // A new ship each time keeps the document unique, as the closing finds it by type,
        // customer and ship. The number is used up even when the writing fails.
        const QString navio = QStringLiteral("%1").arg(++navios, 5, 10, QLatin1Char('0'));
        bool ok = conn->beginTrans();
        // Empty number, date and year mark the document as open: the closing looks for exactly
        // that and fills them in.
        ok = ok && conn->execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, "
                                                "Cambio, Utilizador) VALUES (?, ?, ?, '', '', '', 'E', '01')"),
                                 {kCliente, navio, tipo});
        *total = Money();
        for (int i = 0; ok && i < kLinhas; ++i) {
            // Lines run from 100.0000 to 102.3446 in steps of 0.1234, so 20 of them add up to
            // 2023.4460. The total has more than two decimals, which gives the closing's rounding
            // something to do.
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
        // An empty text stands for failure; a real ship number has at least five digits.
        return ok ? navio : QString();
    }
};

// The companies of each engine (0 SQLite, 1 PostgreSQL), by prefill.
Engine *engines[3][2] = {};

// The company a run names: its engine (first argument) and prefill (second).
Engine *engine(benchmark::State &state)
{
    // Finds the position of the run's prefill. The loop has no end check: it relies on the second
    // argument being one of kTamanhos, from which the registrations below take it.
    int tamanho = 0;
    while (kTamanhos[tamanho] != state.range(1))
        ++tamanho;
    Engine *e = bench::engineOf(engines[tamanho], state);
    if (!e)
        return nullptr;
    // The program's routines work on the session's main connection, so it has to point to this
    // company before they are called. The raw closing uses the same connection directly.
    Session::instance().connPrincipal = e->conn;
    return e;
}

// Times EncerramentoDocumento::Processa() alone. What is the same for each closing is set once
// before the loop; the ship, total, numbers and customer are set for each run while the clock is
// stopped.
void programa(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    EncerramentoDocumento::Dados d;
    // The closing takes its date in screen form, unlike the ledger rows, which hold the storage
    // form.
    d.strData = DateText::storageToScreen(kData);
    // The ship-ledger type and the customer type. Their prefilled chains are the ones this closing
    // continues; bruto() has "DR" and "FR" in their place.
    d.strTipoAgencia = QStringLiteral("DA");
    d.strTipoGestao = QStringLiteral("FA");
    d.strCambio = QStringLiteral("E");
    d.curValorCambio = Money(1);
    d.strBanco = QStringLiteral("Banco do Mar");
    d.strConta = QStringLiteral("123456789");
    d.strCliente = kCliente;
    for (auto _ : state) {
        // Writing the document takes many statements of its own and would otherwise be counted as
        // closing time.
        state.PauseTiming();
        d.strNavio = e->documento(QStringLiteral("FA"), &d.curTotalGeral);
        // Both documents take the same number, moved on before use. A number already in the ledger
        // would send the closing down another path than the one being timed.
        d.strNumeroAgencia = d.strNumeroGestao =
            QStringLiteral("%1").arg(++e->numeroPrograma, 8, 10, QLatin1Char('0'));
        try {
            // An exception from reading the customer, or from value() on an empty result, ends the
            // run with its text as the error.
            d.terceiro = EncerramentoDocumento::LeTerceiro(kCliente).value();
        } catch (const std::exception &erro) {
            state.SkipWithError(erro.what());
            break;
        }
        state.ResumeTiming();
        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
        if (r.estado != EncerramentoDocumento::Estado::Encerrado) {
            // SkipWithError() only marks the run as failed; the break is what leaves the loop.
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
    // Prepares the statements once, ahead of the timed loop. A statement that cannot be prepared
    // raises nothing here: its `prepared` stays false, and the first attempt to run it fails and
    // records the error. The connection must outlive this object, which keeps a reference to its
    // dialect.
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

    // Builds the "latest entry" reads of a chain. For MovCliente, "Hash" and "<" it gives SELECT
    // Hash FROM MovCliente WHERE Tipo = ? AND Ano = ? AND Numero < ? ORDER BY Numero DESC, cut to
    // one row. Without a comparison it binds two values instead of three.
    QString ultima(const QString &tabela, const QString &coluna, const QString &comparacao) const
    {
        // Numbers are compared and ordered as text, which agrees with their numeric order because
        // they are padded with zeros to eight digits.
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE Tipo = ? AND Ano = ?").arg(coluna, tabela);
        if (!comparacao.isEmpty())
            sql += QStringLiteral(" AND Numero %1 ?").arg(comparacao);
        // The previous hash is the one of the entry numbered below.
        const QString ordem = coluna == QLatin1String("Hash") ? QStringLiteral("Numero") : coluna;
        return d.firstRows(sql + QStringLiteral(" ORDER BY %1 DESC").arg(ordem), 1);
    }

    // The 72 columns of a customer document. bruto() lists its values by position, with runs of
    // zeros and empty texts for whole groups, so adding or moving a column here means recounting
    // those loops.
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
    // The 41 columns of a cash entry, paired by position with the list `caixa` in bruto().
    static QStringList colunasCaixa()
    {
        return {"Caixa",     "Data",      "Afecta",    "Tipo",       "Numero",    "Ano",       "PagaComo",
                "Armazem",   "Valor1",    "Valor2",    "Valor3",     "Valor4",    "Desconto1", "Desconto2",
                "Desconto3", "Desconto4", "ValIva1",   "ValIva2",    "ValIva3",   "ValIva4",   "TabIva1",
                "TabIva2",   "TabIva3",   "TabIva4",   "TaxIva1",    "TaxIva2",   "TaxIva3",   "TaxIva4",
                "ValorTotal", "IvaIntra1", "IvaIntra2", "IvaIntra3", "IvaIntra4", "Cambio",    "ValCambio",
                "Observa",   "NomeEntidade", "Integrou", "Utilizador", "DataSys", "Hora"};
    }
    // For columns A and B and the separator "," it gives "INSERT INTO T (A,B) VALUES (?,?)". The
    // separator is a parameter because the two inserts differ in it and their texts are to stay as
    // the program's.
    static QString insercao(const QString &inicio, const QStringList &colunas, const QString &separador)
    {
        return QStringLiteral("%1 (%2) VALUES (%3)")
            .arg(inicio, colunas.join(separador), QStringList(colunas.size(), QStringLiteral("?")).join(separador));
    }

    // `db` and `d` must be declared before the statements: members are initialised in the order of
    // declaration, and the statements are built from both.
    QSqlDatabase db;
    const SqlDialect &d;
    // Number of the last savepoint in the current closing, set back to 0 at the start of each.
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

// Signs one entry of the raw closing and derives its note from the signature. The caller stores
// the result together with the same `dataSys`, since the signed text contains it.
QString assinaDocumento(const QString &tipo, const QString &numero, const QDateTime &dataSys, const Money &total,
                        const QString &hashAnterior, QString *nota)
{
    // Date, server time, "FR 2026/00010001", the total with two decimals and the previous
    // signature, joined by semicolons. The first entry of a chain ends in the last semicolon, its
    // previous signature being empty.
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
    // The names run wk_step_1, wk_step_2 and so on within a closing. If the step fails, its
    // savepoint is neither released nor rolled back here: the false result ends the closing, and
    // bruto() rolls back the whole transaction.
    const QString nome = QStringLiteral("wk_step_%1").arg(++b.passo);
    return direto(b.db, QStringLiteral("SAVEPOINT ") + nome) && passo()
           && direto(b.db, QStringLiteral("RELEASE SAVEPOINT ") + nome);
}

// The server's time, as the program reads it before each signature and entry.
bool agora(Bruto &b, QDateTime *dataSys)
{
    // Converted through the dialect, because the engines return a time in forms of their own.
    QVariant v;
    if (!le(b.agora, {}, &v))
        return false;
    *dataSys = b.d.dateTimeFromDb(v);
    return true;
}

// The reference for programa(): runs the closing's statements by hand on the same connection. `ok`
// carries the outcome from step to step, so after a failure the remaining statements are skipped
// and control reaches the rollback at the end.
void bruto(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const SqlDialect &dialect = conn.dialect();
    // Built before the loop, so the cost of preparing stays out of the timing, and shared by the
    // runs of this call.
    Bruto b(conn);
    // Empty texts, never Null: the text columns are NOT NULL.
    const QString vazio = QStringLiteral("");
    // documento() is given the customer type, since that is the type the open document and its
    // lines are stored under.
    const QString tipoNavio = QStringLiteral("DR"), tipoCliente = QStringLiteral("FR");
    const QVariant um = dialect.toDb(QVariant::fromValue(Money(1))), zero = dialect.toDb(QVariant::fromValue(Money()));
    Money total;
    for (auto _ : state) {
        state.PauseTiming();
        const QString navio = e->documento(tipoCliente, &total);
        const QString numero = QStringLiteral("%1").arg(++e->numeroBruto, 8, 10, QLatin1Char('0'));
        state.ResumeTiming();
        // Lets the savepoint names repeat from one closing to the next, so the set of statement
        // texts does not keep growing.
        b.passo = 0;
        const QVariant totalDb = dialect.toDb(QVariant::fromValue(total));
        // The exact total, 2023.4460, goes to the ledger entry; this rounded one goes to the
        // document's value columns and the cash entry.
        const QVariant totalDocDb = dialect.toDb(QVariant::fromValue(CurrencyRounding::round(total, 2, 1)));
        // Type, customer and ship, in the order both reads of the open document expect them.
        const QVariantList aberto{tipoCliente, kCliente, navio};
        QVariant v;
        // The update of LockCli takes a write lock that is held until the transaction ends, so two
        // closings cannot number entries at the same time. It has to come before the reads that
        // follow.
        bool ok = direto(b.db, dialect.beginTransactionSql()) && corre(b.trava, {});
        ok = ok && le(b.cabecalho, aberto) && le(b.soma, aberto);
        // The ship-ledger entry.
        ok = ok && quieto(b, [&] { return le(b.existeNavio, {tipoNavio, kAno, numero}); });
        ok = ok && quieto(b, [&] { return le(b.afecta, {tipoNavio}); });
        QDateTime dataSys;
        // Read before signing, because the time is part of the signed text and the same value is
        // stored in the row.
        ok = ok && agora(b, &dataSys);
        ok = ok && le(b.controloNavio, {tipoNavio}) && le(b.antes2011, {}) && corre(b.travaAssinatura, {});
        ok = ok && le(b.dataNavio, {tipoNavio, kAno}) && le(b.acimaNavio, {tipoNavio, kAno, numero});
        QVariant anterior;
        // On an empty ledger no row is found, `anterior` stays null and the signature covers an
        // empty text. With 10,000 entries, number "00010001" picks up the signature of "00010000".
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
        // The last number is read first so that the update can require it to be unchanged. An
        // update that matches no row still counts as success here.
        ok = ok && quieto(b, [&] { return le(b.ultNavio, {tipoNavio}, &ultimo); });
        ok = ok && quieto(b, [&] { return corre(b.sobeNavio, {numero, tipoNavio, ultimo}); });
        // The customer debit document.
        ok = ok && le(b.cliente, {kCliente}) && le(b.existeCliente, {tipoCliente, numero, kAno});
        ok = ok && le(b.tipo, {tipoCliente}) && corre(b.sobeTipo, {numero, tipoCliente});
        ok = ok && le(b.afectaCli, {tipoCliente}) && le(b.descontoPP, {kCliente});
        QDateTime dataSysCliente;
        // The customer document has a server time of its own, later than or equal to the ship
        // entry's, and signs over that.
        ok = ok && agora(b, &dataSysCliente);
        ok = ok && le(b.controloCliente, {tipoCliente}) && le(b.copiaCliente, {tipoCliente});
        // Two statements already used for the ship entry run again; they can, because le() and
        // corre() reset a statement after use.
        ok = ok && le(b.antes2011, {}) && corre(b.travaAssinatura, {}) && le(b.moduloCliente, {tipoCliente});
        ok = ok && le(b.dataCliente, {tipoCliente, kAno}) && le(b.acimaCliente, {tipoCliente, kAno, numero});
        // le() leaves its target alone when there is no row. Without this reset the first customer
        // document of an empty ledger would be signed over the ship entry's signature.
        anterior = QVariant();
        ok = ok && le(b.hashCliente, {tipoCliente, kAno, numero}, &anterior);
        // Reuses `hash` and `nota`; the ship entry that held the earlier values has already been
        // written.
        hash = assinaDocumento(tipoCliente, numero, dataSysCliente, total, anterior.toString(), &nota);
        const QVariant sysCliente = dialect.toDb(dataSysCliente);
        // The first 21 values, from Codigo to Valor1.
        QVariantList valores{kCliente, QStringLiteral("Armador Atlântico, Lda"), QStringLiteral("000"),
                             QStringLiteral("Rua do Cais, 1"), QStringLiteral("Lisboa"), QStringLiteral("1000-001"),
                             vazio, vazio, QStringLiteral("501234567"), kData, QStringLiteral("D+"),
                             QStringLiteral("CL"), tipoCliente, numero, kAno, vazio, zero, QStringLiteral("NU"), 30,
                             QStringLiteral("2026-04-14"), totalDocDb};
        // Valor2 to Valor4, then four each of discounts, tax amounts, tax rates and IvaIntra: 3 +
        // 16 = 19.
        for (int i = 0; i < 19; ++i)
            valores << zero;
        // The four TabIva codes, empty as the document has no tax.
        for (int i = 0; i < 4; ++i)
            valores << vazio;
        valores << totalDocDb;
        // The ten amounts between Valor and TotalDoc, from Desconto to ImpSelo.
        for (int i = 0; i < 10; ++i)
            valores << zero;
        valores << totalDb << totalDb << QStringLiteral("Doc. Agência Marítima") << vazio << vazio
                << QStringLiteral("001") << QStringLiteral("N") << QStringLiteral("E") << um << vazio
                << QStringLiteral("CX1") << zero << QStringLiteral("01") << sysCliente << hash << 1 << nota;
        // Runs over the whole list, so the amounts converted earlier pass through toDb() a second
        // time, and it must accept its own results.
        for (QVariant &valor : valores)
            valor = dialect.toDb(valor);
        ok = ok && corre(b.insereCliente, valores);
        // The whole header, signed.
        QString cabecalho;
        // The row is read back after the insert so that the signature covers what the database
        // holds, including columns filled by default. Finding no row counts as a failure.
        if (ok && b.documento.first({tipoCliente, numero, kAno})) {
            const QSqlRecord registo = b.documento.q.record();
            // Each value is followed by a semicolon, the last one too. The text follows the column
            // order of the table, so a change to MovCliente changes what is signed.
            for (int i = 0; i < registo.count(); ++i)
                cabecalho += b.documento.q.value(i).toString() + u';';
        } else {
            ok = false;
        }
        // Done on both paths: the statement must be reset before the next run, and an open read
        // would hold on to its snapshot in SQLite.
        b.documento.release();
        ok = ok && corre(b.hashTarvo, {chave.assina(cabecalho), tipoCliente, numero, kAno});
        // The cash entry and its log entry.
        ok = ok && le(b.existeCaixa, {tipoCliente, numero, kAno, QStringLiteral("NU")})
             && le(b.reembolso, {QStringLiteral("NU")});
        // One read for each of the four tax slots, whose codes are empty here; a read that finds
        // no row still succeeds.
        for (int i = 0; ok && i < 4; ++i)
            ok = le(b.taxaInerente, {vazio});
        ok = ok && le(b.taxa, {QStringLiteral("E")});
        QDateTime dataSysCaixa;
        ok = ok && agora(b, &dataSysCaixa);
        // The first nine values, from Caixa to Valor1.
        QVariantList caixa{QStringLiteral("CX1"), kData, QStringLiteral("R+"), tipoCliente, numero, kAno,
                           QStringLiteral("NU"), QStringLiteral("001"), totalDocDb};
        // Eleven amounts: Valor2 to Valor4, four discounts and four tax amounts. The four empty
        // TabIva codes and the four zero tax rates follow.
        for (int i = 0; i < 11; ++i)
            caixa << zero;
        for (int i = 0; i < 4; ++i)
            caixa << vazio;
        for (int i = 0; i < 4; ++i)
            caixa << zero;
        // From ValorTotal to Hora. This list does not go through toDb() as a whole, so amounts and
        // times are converted as they are added; the hour comes from the same server time as
        // DataSys.
        caixa << totalDocDb << zero << zero << zero << zero << QStringLiteral("E") << 1.0
              << QStringLiteral("Ag. Marítima") << vazio << QStringLiteral("N") << QStringLiteral("01")
              << dialect.toDb(dataSysCaixa) << dataSysCaixa.toString(QStringLiteral("HH:mm"));
        ok = ok && corre(b.insereCaixa, caixa);
        // The setting is only read; the raw side writes its log entry whatever the answer, as it
        // reproduces one fixed course of the closing.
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
        // The lines are still found by their empty number and year. Once stamped they no longer
        // match, so the document cannot be closed a second time.
        ok = ok && corre(b.carimbaLinhas, {numero, kData, kAno, tipoCliente, kCliente, navio});
        // A failed commit is treated like a failed step. The rollback leaves the connection usable
        // for the next benchmark, and the message keeps the first error because falhou() does not
        // overwrite it.
        if (!ok || !direto(b.db, QStringLiteral("COMMIT"))) {
            direto(b.db, QStringLiteral("ROLLBACK"));
            state.SkipWithError(qPrintable(QStringLiteral("the raw closing failed: ") + falha));
            break;
        }
    }
}

} // namespace

// Real time is needed because PostgreSQL works in a process of its own, which this program's CPU
// time would not include.
#define WK_CLOSING_BENCH(fn, name) BENCHMARK(fn)->Name(name)->Unit(benchmark::kMicrosecond)->UseRealTime()
// Two engines times three prefills make six runs, named like "Closing/Program/1/10000"; the pairs
// built in main() refer to those names.
WK_CLOSING_BENCH(programa, "Closing/Program")->ArgsProduct({{0, 1}, {kTamanhos[0], kTamanhos[1], kTamanhos[2]}});
WK_CLOSING_BENCH(bruto, "Closing/Raw")->ArgsProduct({{0, 1}, {kTamanhos[0], kTamanhos[1], kTamanhos[2]}});

int main(int argc, char **argv)
{
    // Lets the program run without a display, unless a platform was chosen; it has to be set
    // before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Comes first because the chains are signed with this key, and because it also points the
    // settings to the folder where the program finds the same key.
    if (!chave.faz()) {
        std::fprintf(stderr, "the signing key could not be made\n");
        return 1;
    }
    LogGeral::RegistaProcedimentos();
    Session &s = Session::instance();
    // The session's user, cash box, warehouse and currency are written as constants by the raw
    // closing and by the prefill, so the two sides agree only while these stay "01", "CX1", "001"
    // and "E".
    s.strCodigoUtilizador = QStringLiteral("01");
    s.strCaixaUtilizador = QStringLiteral("CX1");
    s.strArmazemUtilizador = QStringLiteral("001");
    s.strCambioDefeito = s.strCambioEuro = QStringLiteral("E");
    s.lngCasasDecimais = 2;
    // bruto() passes the same 2 and 1 to CurrencyRounding::round(), so both sides round their
    // amounts alike.
    s.lngCaiDecMerGeral = s.lngCaiDecDescGeral = s.lngCaiDecIvaGeral = s.lngCaiDecTotalGeral = 2;
    s.lngCaiArreMerGeral = s.lngCaiArreDescGeral = s.lngCaiArreIvaGeral = s.lngCaiArreTotalGeral = 1;
    // Owns the engines. The table `engines` holds plain pointers to them, so this vector must live
    // until the benchmarks have run.
    std::vector<std::unique_ptr<bench::Engines<Engine>>> motores;
    QElapsedTimer relogio;
    relogio.start();
    fazCadeias();
    // Checked before any database is made, so a bad chain ends the program with nothing to clean
    // up on the server.
    if (!conferemCadeias()) {
        std::fprintf(stderr, "a prefilled chain's signature does not verify\n");
        return 1;
    }
    for (int t = 0; t < 3; ++t) {
        // Must be set before the engines are constructed, since each one copies it at that moment.
        tamanhoAFazer = kTamanhos[t];
        motores.push_back(std::make_unique<bench::Engines<Engine>>(
            engines[t], QStringLiteral("wkclosingbench%1").arg(kTamanhos[t])));
    }
    // The readiness shown is that of the company without prefill. The seconds cover both the
    // signing of the chains and the filling of the databases.
    std::printf("%s; a document of %d lines a run; ledgers prefilled with 0, 10,000 and 100,000 entries of each "
                "type (made in %.1f s)\n",
                motores.front()->estado().constData(), kLinhas, double(relogio.elapsed()) / 1000.0);
    std::printf("targets: Closing/Program within 1.5x of Closing/Raw; on a prefilled ledger within 1.2x of the "
                "empty one\n");
    std::vector<RatioReporter::Pair> pares;
    const auto par = [&pares](const QString &rotulo, const QString &rotina, const QString &referencia, double alvo) {
        pares.push_back({rotulo.toStdString(), rotina.toStdString(), referencia.toStdString(), alvo});
    };
    // Seven pairs an engine: three of the program over raw, and two prefills of each side over its
    // own empty ledger. The first number must be the engine's position in `engines`, as it becomes
    // part of the run's name.
    for (const auto &[motor, nome] : {std::pair{0, "SQLite"}, std::pair{1, "PostgreSQL"}}) {
        for (int tamanho : kTamanhos)
            par(QStringLiteral("%1 Closing, %2 entries, over raw").arg(QLatin1String(nome)).arg(tamanho),
                QStringLiteral("Closing/Program/%1/%2").arg(motor).arg(tamanho),
                QStringLiteral("Closing/Raw/%1/%2").arg(motor).arg(tamanho), 1.5);
        // The raw side is measured against its own empty ledger too, which shows how much of any
        // growth comes from the statements themselves.
        for (int tamanho : {kTamanhos[1], kTamanhos[2]})
            for (const char *lado : {"Program", "Raw"})
                par(QStringLiteral("%1 Closing/%2, %3 entries over none")
                        .arg(QLatin1String(nome), QLatin1String(lado))
                        .arg(tamanho),
                    QStringLiteral("Closing/%1/%2/%3").arg(QLatin1String(lado)).arg(motor).arg(tamanho),
                    QStringLiteral("Closing/%1/%2/0").arg(QLatin1String(lado)).arg(motor), 1.2);
    }
    RatioReporter reporter("The closing's time over the raw statements and signatures', and over the closing on "
                           "an empty ledger",
                           pares);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The session shares ownership of the last connection used; it lets go before the engines
    // close theirs and drop the PostgreSQL databases.
    Session::instance().connPrincipal.reset();
    for (auto &m : motores)
        m->close();
    return 0;
}
