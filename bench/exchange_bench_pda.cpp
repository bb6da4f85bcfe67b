// The handheld sales file of exchange_bench, in a company of its own made by
// the program's schema, on the embedded server (SQLite) and, when the test
// cluster's variables WK_TEST_PG_* are set, on PostgreSQL. The handheld work
// tables hold salesman V1's rows as the job leaves them: 10,000 clients,
// 20,000 products with one stock row each, a configuration row and some
// thousands of rows in the other kinds; salesman V2 has a few rows of his
// own that V1's file must not carry. The job that fills the tables is not
// timed.
//
// Handheld5014/Program: ArquivoPDA's 5014 file for V1 (Ficheiro_str, with
// Orbo::prgMenu_Value called for each row read, as the export calls it),
// its Windows-1252 bytes (Bytes) and one write of the file into a private
// folder.
// Handheld5014/Raw: the writer's SELECTs (the same columns, WHERE and ORDER
// BY) prepared once straight through QSqlQuery, a plain loop trimming and
// padding each value to its field (amounts written from the driver's value
// with no trailing zeros), the text's Latin-1 bytes and one write.
//
// Target: Program within 1.5x of Raw, per engine. Before the runs the two
// files are checked byte for byte.
#include "exchange_bench_pda.h"

#include "BenchEngine.h"
#include "RawStatement.h"
#include "app/CompanySchema.h"
#include "data/Orbo.h"
#include "exchange/handheld/ArquivoPDA.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace wk::bench {

namespace {

// Client codes are C plus five digits and product codes P plus six, so these counts must stay
// within 100,000 and 1,000,000 for the codes to keep one length and sort as numbers do.
constexpr int kClientes = 10000;
constexpr int kProdutos = 20000;
// The other kinds: modest, as a salesman's month.
constexpr int kMovClientes = 5000;
constexpr int kMovProdutos = 5000;
constexpr int kDescontos = 1000;
constexpr int kBonus = 100;
constexpr int kObjectivos = 200;
constexpr int kClienteProdutos = 2000;

const QString kVendedor = QStringLiteral("V1");
const QString kOutro = QStringLiteral("V2");

// Both sides take the file name, the kinds and their fields from this one variant, so a change to
// the 5014 layout reaches the program and the raw loop together. The result of the lookup is
// dereferenced at once, so the transaction 5014 must exist.
const ArquivoPDA::Variante &variante()
{
    return *ArquivoPDA::DaTransaccao(QStringLiteral("5014"));
}

// The variant carries a Money, not a text or a double, so no binary rounding enters the amounts.
// The second argument makes the amount vary from row to row.
QVariant quantia(const char *texto, int mais = 0)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(texto)) + Money(mais));
}

// Pads with zeros on the left: n(42, 5) gives 00042. A number wider than the field is not cut.
QString n(int i, int largura)
{
    return QStringLiteral("%1").arg(i, largura, 10, QLatin1Char('0'));
}

// A number in 0..total-1 that walks the range out of order: the kinds'
// orders sort the rows.
int baralha(int i, int total)
{
    // 7919 is prime and divides none of the totals used here, so for i from 0 to total-1 each
    // result comes up once: with a total of 10,000, i = 3 gives 23757 % 10000 = 3757. A total that
    // is a multiple of 7919 would give only zeros. The 64-bit product keeps a large i from
    // overflowing an int.
    return int((qint64(i) * 7919) % total);
}

// The accented letters here have the same single byte in Latin-1 and in Windows-1252. The byte
// check relies on that, because the two sides encode the text differently. The literals are read
// with fromUtf8, and the users index them with % 10, so the list must keep ten entries.
const char *const kNomes[] = {"Navegação", "Armadores", "Pescas", "Transportes", "Conservas",
                              "Estiva",    "Reboques",  "Óleos",  "Frio",        "Cordoaria"};
// Indexed with % 7 in cliente, so the modulus and the number of entries must change together.
const char *const kTerras[] = {"Lisboa", "Setúbal", "Aveiro", "Peniche", "Viana do Castelo", "Faro", "Sines"};

// One engine's company plus the folder its files go to. The folder exists only once fill has
// reached its end, and ficheiro needs it, so no file may be written for an engine whose fill
// failed.
struct EnginePDA : BenchEngine
{
    // QTemporaryDir removes the folder and what is in it when it is destroyed, so the benchmark's
    // files go away when fechaPDA resets this pointer.
    std::unique_ptr<QTemporaryDir> pasta;

    // Every step is chained through ok: the first insert that fails stops the loops after it,
    // nothing is committed and the result is false.
    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     QStringLiteral("2026"),
                                                                     CompanySchema::versionText())))
            return false;
        // One transaction holds the sixty thousand or so inserts. Committing each row on its own
        // would make the filling far slower on both engines.
        bool ok = conn->beginTrans();
        ok = ok && configuracao(kVendedor, QStringLiteral("João Conceição"))
             && configuracao(kOutro, QStringLiteral("Vendedor Dois"));
        for (int i = 0; ok && i < kClientes; ++i)
            ok = cliente(kVendedor, i);
        for (int i = 0; ok && i < kProdutos; ++i)
            ok = produto(kVendedor, i) && existencia(kVendedor, i);
        // These rows have the same client and product codes as V1's first ten, with only the
        // salesman different, so the condition on Vendedor is what keeps them out of V1's file.
        for (int i = 0; ok && i < 10; ++i)
            ok = cliente(kOutro, i) && produto(kOutro, i) && existencia(kOutro, i);
        // The month is i % 12 + 1 and the day i % 28 + 1, which stops at 28 so that the date
        // exists in every month: i = 30 gives 2026-07-03. The scrambled client code makes the
        // insertion order differ from an order by client.
        for (int i = 0; ok && i < kMovClientes; ++i)
            ok = insere("PDA_MovCliente",
                        {"Cliente", "Data", "DataVenc", "Tipo", "Numero", "Afecta", "TotalDoc", "SaldoDoc"},
                        {kVendedor, QStringLiteral("C") + n(baralha(i, kClientes), 5),
                         QStringLiteral("2026-%1-%2").arg(n(i % 12 + 1, 2), n(i % 28 + 1, 2)),
                         QStringLiteral("2026-12-31"), QStringLiteral("Factura"), i + 1, QStringLiteral("D+"),
                         quantia("1234.56", i), quantia("617.28", i)});
        // The amounts mix three decimals, one decimal, whole numbers and zero, so that the removal
        // of trailing zeros is tried on each form.
        for (int i = 0; ok && i < kMovProdutos; ++i)
            ok = insere("PDA_MovProduto",
                        {"Cliente", "Produto", "Data", "Tipo", "Numero", "AfectaStk", "AfectaCli", "Quantidade",
                         "Preco", "Desconto1", "Desconto2", "Desconto3", "Bonus"},
                        {kVendedor, QStringLiteral("C") + n(baralha(i, kClientes), 5),
                         QStringLiteral("P") + n(baralha(i, kProdutos), 6),
                         QStringLiteral("2026-%1-%2").arg(n(i % 12 + 1, 2), n(i % 28 + 1, 2)),
                         QStringLiteral("Factura"), i + 1, QStringLiteral("S-"), QStringLiteral("D+"),
                         quantia("1500", i), quantia("12.345"), quantia("10"), quantia("0"), quantia("2.5"),
                         QStringLiteral("N")});
        for (int i = 0; ok && i < kDescontos; ++i)
            ok = insere("PDA_TabDescontos",
                        {"Cliente", "Produto", "Armazem", "DataInicial", "DataFinal", "PrecoDesc", "PrecoDigit",
                         "Desc1Digit", "Desc2Digit", "Desc3Digit", "DescCli", "DescPro", "PrecoPro"},
                        {kVendedor, QStringLiteral("C") + n(baralha(i, kClientes), 5),
                         QStringLiteral("P") + n(baralha(i, kProdutos), 6), QStringLiteral("001"),
                         QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("P"),
                         quantia("1234.5", i), quantia("5"), quantia("2.5"), quantia("0"), QStringLiteral("S"),
                         QStringLiteral("N"), QStringLiteral("S")});
        for (int i = 0; ok && i < kBonus; ++i) {
            // 7919 leaves 19 when divided by 100 and 19 shares no factor with 100, so the hundred
            // codes are all different: i = 1 gives B0019. The three tier rows below carry the same
            // code as their bonus.
            const QString codigo = QStringLiteral("B") + n(baralha(i, kBonus), 4);
            ok = insere("PDA_Bonus",
                        {"Codigo", "Armazem", "DataInicial", "DataFinal", "Cliente", "Produto", "FormulaAcumulativa",
                         "FormulaPatamar"},
                        {kVendedor, codigo, QStringLiteral("001"), QStringLiteral("2026-01-01"),
                         QStringLiteral("2026-12-31"), QStringLiteral("C") + n(i, 5), QStringLiteral("P") + n(i, 6),
                         QStringLiteral("S"), QStringLiteral("N")});
            for (int p = 0; ok && p < 3; ++p)
                ok = insere("PDA_BonusPatamares", {"Codigo", "LimiteMinimo", "LimiteMaximo", "BonusQuantidade"},
                            {kVendedor, codigo, quantia("1000", p * 1000), quantia("1999.5", p * 1000),
                             quantia("1", p)});
        }
        for (int i = 0; ok && i < kObjectivos; ++i)
            ok = insere("PDA_TabObjectivos", {"DataInicial", "DataFinal", "Produto", "Quantidade"},
                        {kVendedor, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"),
                         QStringLiteral("P") + n(baralha(i, kProdutos), 6), quantia("2500", i)});
        const char *const formas[] = {"Dinheiro", "Cheque", "Transferência", "Multibanco", "Crédito a 30 dias"};
        // The codes run from 5 down to 1 while the rows go in, so reading by code reverses the
        // insertion order. The count of 5 must match the entries of formas.
        for (int i = 0; ok && i < 5; ++i)
            ok = insere("PDA_PagaComo", {"Codigo", "Descricao"},
                        {kVendedor, QString::number(5 - i), QString::fromUtf8(formas[i])});
        ok = ok
             && insere("PDA_PagaComo", {"Codigo", "Descricao"}, {kOutro, QStringLiteral("9"), QStringLiteral("Outra")});
        // With 2,000 rows the modulo changes nothing and each row has its own client. It matters
        // only if the count grows past kClientes, when it keeps the codes among the clients that
        // exist.
        for (int i = 0; ok && i < kClienteProdutos; ++i)
            ok = insere("PDA_ClienteProdutos", {"Cliente", "Produto"},
                        {kVendedor, QStringLiteral("C") + n(i % kClientes, 5),
                         QStringLiteral("P") + n(baralha(i, kProdutos), 6)});
        // ANALYZE comes after the commit so that the planner's statistics cover the filled tables.
        // Both sides then run their SELECTs with the same statistics.
        if (!(ok && conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"))))
            return false;
        const QString privada = PrivateFiles::temporaryFolder();
        if (privada.isEmpty())
            return false;
        // QTemporaryDir replaces the XXXXXX with random characters, so two runs at the same time
        // do not share a folder. It is made last, and a folder that could not be created makes the
        // whole fill fail.
        pasta = std::make_unique<QTemporaryDir>(QDir(privada).filePath(QStringLiteral("bench-pda-XXXXXX")));
        return pasta->isValid();
    }

    // One row of a work table: the salesman first, then the columns' values.
    bool insere(const char *tabela, std::initializer_list<const char *> colunas, const QVariantList &valores)
    {
        // Vendedor is added here and not by the callers, so valores must hold one value more than
        // colunas, with the salesman first. For PDA_PagaComo with Codigo and Descricao the
        // statement is INSERT INTO PDA_PagaComo (Vendedor,Codigo,Descricao) VALUES (?,?,?).
        QStringList nomes{QStringLiteral("Vendedor")};
        QStringList marcas{QStringLiteral("?")};
        for (const char *coluna : colunas) {
            nomes << QString::fromLatin1(coluna);
            marcas << QStringLiteral("?");
        }
        // The table and column names become part of the SQL text, so they must be constants of the
        // program. The values are bound, so an apostrophe as in the company name of configuracao
        // needs no escaping.
        return conn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(QString::fromLatin1(tabela), nomes.join(u','), marcas.join(u',')),
                             valores);
    }

    bool configuracao(const QString &vendedor, const QString &descricao)
    {
        // Columns and values are matched by position alone: a column added to one list needs its
        // value at the same place in the other, one place later because of the salesman.
        return insere("PDA_Config",
                      {"Armazem", "TabDescontosMandaDataVazia", "TipoPreco", "Preco", "TipoDesconto", "Desconto1",
                       "Desconto2", "Desconto3", "DecimaisPreco", "DecimaisQuantidade", "DecimaisGeral",
                       "VendedorDescricao", "Fornecedor_CodigoTCN", "Fornecedor_Contribuinte", "NomeEmpresa",
                       "AlteraPrecos", "AlteraDescontos", "TipoREC", "UltNumeroREC", "MovimentaClientesBloqueados",
                       "Cabecalho1", "Cabecalho2", "Cabecalho3", "TipoREC1", "UltNumeroREC1", "AlterarNumeroRecibo",
                       "PermiteEliminarRecibos", "PermiteMovimentarPrecoVendaZero", "FornecedorDefault",
                       "ProdutoDefault", "Subcentro"},
                      {vendedor, QStringLiteral("001"), QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), 2, 3, 2,
                       descricao, QStringLiteral("EMP1"), QStringLiteral("501234567"),
                       QStringLiteral("Navegação D'Ávila, Lda"), QStringLiteral("S"), QStringLiteral("N"),
                       QStringLiteral("REC"), 1234, QStringLiteral("N"), QStringLiteral("Rua do Cais, 4"),
                       QStringLiteral("1100-001 Lisboa"), QStringLiteral("Contribuinte 501234567"),
                       QStringLiteral("RE1"), 7, QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("S"),
                       QStringLiteral("FOR1"), QStringLiteral("GASOLEO"), QStringLiteral("Norte")});
    }

    // A client with every column filled, amounts of 1,000 and more.
    bool cliente(const QString &vendedor, int i)
    {
        // The description is built from the scrambled number, so an order by name differs from an
        // order by code. Client 1 has k = 7919 and becomes "Cordoaria Setúbal 07919, Lda".
        const int k = baralha(i, kClientes);
        const QString terra = QString::fromUtf8(kTerras[i % 7]);
        // The twenty values here run from the salesman to NumDravin, and the loops below append
        // the rest in column order. Fax is left empty so that one field comes out as blanks, and
        // the balance stays negative for every i so that the sign is tried as well.
        QVariantList valores{vendedor,
                             QStringLiteral("C") + n(i, 5),
                             QStringLiteral("%1 %2 %3, Lda").arg(QString::fromUtf8(kNomes[k % 10]), terra, n(k, 5)),
                             QStringLiteral("Exmo. Sr."),
                             QStringLiteral("Rua da Ribeira, %1").arg(i % 300 + 1),
                             terra,
                             QStringLiteral("1100-%1 %2").arg(n(i % 1000, 3), terra),
                             QStringLiteral("5") + n(i, 8),
                             QStringLiteral("A"),
                             QStringLiteral("21") + n(i, 7),
                             QStringLiteral("91") + n(i, 7),
                             QString(),
                             QStringLiteral("cliente%1@exemplo.pt").arg(i),
                             QStringLiteral("1"),
                             quantia("5000", i),
                             quantia("2.5"),
                             quantia("0"),
                             quantia("1.25"),
                             quantia("-1234.56", -i),
                             QStringLiteral("D") + n(i, 5)};
        // Ten values for the ten columns whose names begin with Dec, then ten for those beginning
        // with Arre. A loop count that no longer matches its group of columns would shift every
        // value after it.
        for (int d = 0; d < 10; ++d)
            valores << 2;
        for (int a = 0; a < 10; ++a)
            valores << QString::number(a % 3);
        valores << QStringLiteral("1") << QStringLiteral("N") << QStringLiteral("1100-") + n(i % 1000, 3)
                << QStringLiteral("30D");
        return insere("PDA_Clientes",
                      {"Codigo",        "Descricao",     "Deferencia",     "Morada",        "Localidade",
                       "CodigoPostal",  "Contribuinte",  "Situacao",       "Telefone",      "Telemovel",
                       "Fax",           "Email",         "Precario",       "LimiteCredito", "Desconto1",
                       "Desconto2",     "Desconto3",     "Saldo",          "NumDravin",     "DecValor",
                       "DecDesc",       "DecIva",        "DecMerLin",      "DecDescLin",    "DecIvaLin",
                       "DecMerGeral",   "DecDescGeral",  "DecIvaGeral",    "DecTotalGeral", "ArreValor",
                       "ArreDesc",      "ArreIva",       "ArreMerLin",     "ArreDescLin",   "ArreIvaLin",
                       "ArreMerGeral",  "ArreDescGeral", "ArreIvaGeral",   "ArreTotalGeral", "FormulaIVA",
                       "Diversos",      "CodigoPostal_Codigo", "CondPag"},
                      valores);
    }

    bool produto(const QString &vendedor, int i)
    {
        // As with the clients, the description follows the scrambled number, so it does not sort
        // like the code. The prices go up to four decimals, the finest step of the 1/10,000 units
        // in which SQLite stores them.
        const int k = baralha(i, kProdutos);
        return insere("PDA_Produtos",
                      {"Codigo", "Descricao", "Situacao", "Unidade", "IvaIncluido", "TaxaIva", "PrecoVenda1",
                       "PrecoVenda2", "PrecoVenda3", "PrecoVenda4", "Desconto1", "Desconto2", "Desconto3", "Lote",
                       "Existencia", "QtyConverteEtiquetas", "UltPrecoCompra", "UltPrecoCusto", "PrecoMedioCusto",
                       "PrecoVenda5", "PrecoVenda6", "PrecoVenda7", "ValorImposto", "TabIva"},
                      {vendedor, QStringLiteral("P") + n(i, 6),
                       QStringLiteral("Gasóleo marítimo, lote %1 (%2)")
                           .arg(n(k, 6), QString::fromUtf8(kNomes[k % 10])),
                       QStringLiteral("A"), QStringLiteral("UN"), QStringLiteral("N"), quantia("23"),
                       quantia("1234.5678", i), quantia("1200.5", i), quantia("1150"), quantia("1100.25", i),
                       quantia("5"), quantia("2.5"), quantia("0"), QStringLiteral("S"), quantia("1500.125", i),
                       quantia("1"), quantia("1000.75", i), quantia("1010.8"), quantia("1005.7725", i),
                       quantia("1300"), quantia("1350.5", i), quantia("1400"), quantia("0.1"), QStringLiteral("1")});
    }

    bool existencia(const QString &vendedor, int i)
    {
        // For V1, i covers the whole range of products, so the scrambled codes give each product
        // exactly one stock row, inserted out of order.
        return insere("PDA_ArmazensExistencia",
                      {"Produto", "Armazem", "Lote", "DataFabrico", "DataValidade", "Existencia", "Localizacao"},
                      {vendedor, QStringLiteral("P") + n(baralha(i, kProdutos), 6), QStringLiteral("001"),
                       QStringLiteral("L") + n(i, 6), QStringLiteral("2026-01-31"), QStringLiteral("2027-01-31"),
                       quantia("1500.125", i), QStringLiteral("A") + n(i % 100, 2)});
    }

    // The program and the raw loop write to this same path in turn, so both pay for the same kind
    // of write in the same folder.
    QString ficheiro() const { return pasta->filePath(variante().ficheiro); }
};

// Slot 0 is SQLite and slot 1 PostgreSQL, the same numbers the benchmarks receive as their
// argument. preparaPDA and fechaPDA dereference both slots, so both must be set even when an
// engine is not ready.
EnginePDA *motores[2] = {nullptr, nullptr};
// Null before preparaPDA and again after fechaPDA, which uses that to tell whether there is
// anything to close.
std::unique_ptr<Engines<EnginePDA>> todos;

// --- the program ---------------------------------------------------------------

// The file as the export writes it; its bytes, empty when it failed.
QByteArray ficheiroPrograma(EnginePDA &e)
{
    // Reading the rows, building the text and converting it to bytes all happen in this one
    // expression, so all of it is inside the measured time, including the callback for each row.
    const QByteArray bytes =
        ArquivoPDA::Bytes(ArquivoPDA::Ficheiro_str(*e.conn, variante(), kVendedor, [] { Orbo::prgMenu_Value(); }));
    QFile f(e.ficheiro());
    // Truncate keeps a longer earlier file from leaving its tail behind. A write that takes fewer
    // bytes than given counts as a failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QByteArray();
    f.close();
    return bytes;
}

void handheld5014Program(benchmark::State &state)
{
    EnginePDA *e = engineOf(motores, state);
    if (!e)
        return;
    for (auto _ : state) {
        const QByteArray bytes = ficheiroPrograma(*e);
        // An empty result marks the run as failed instead of letting a very quick failure pass for
        // a good time.
        if (bytes.isEmpty()) {
            state.SkipWithError("the file was not written");
            return;
        }
        benchmark::DoNotOptimize(bytes.constData());
    }
    // Only the clients and products are counted, 30,000 a pass, although the file has rows of
    // other kinds too. The rate therefore serves to compare the two sides, which count alike, and
    // is not the number of lines per second.
    state.SetItemsProcessed(state.iterations() * (kClientes + kProdutos));
}

// --- the raw reference -----------------------------------------------------------

// An amount as the driver gives it (SQLite: the stored units of 1/10,000;
// PostgreSQL: the NUMERIC's text) written with no trailing zeros.
QString quantiaRaw(const QVariant &v)
{
    // The type of the value tells the two storage forms apart without asking which engine is in
    // use.
    if (v.metaType() == QMetaType::fromType<QString>()) {
        QString texto = v.toString();
        // Zeros are removed only after a decimal point: 12.3000 becomes 12.3 and 5.0000 loses the
        // point as well and becomes 5, while 1500 without a point keeps its zeros. The point also
        // stops the loop, so it cannot run past the start of the text.
        if (texto.contains(u'.')) {
            qsizetype fim = texto.size();
            while (texto.at(fim - 1) == u'0')
                --fim;
            if (texto.at(fim - 1) == u'.')
                --fim;
            texto.truncate(fim);
        }
        // A negative zero such as -0.0000 has been cut down to -0 by now and must be written as a
        // plain 0.
        return texto == QLatin1String("-0") ? QStringLiteral("0") : texto;
    }
    const qint64 unidades = v.toLongLong();
    // The sign is set aside and put back at the end, because the integer division would lose it
    // for amounts between -1 and 0: -5000 units divide to 0, yet must give -0.5.
    const qint64 absoluto = unidades < 0 ? -unidades : unidades;
    QString texto = QString::number(absoluto / Money::kScale);
    qint64 fraccao = absoluto % Money::kScale;
    if (fraccao) {
        // casas counts the decimals left after the zeros are dropped, and the fraction is padded
        // to that width. 500 units leave a fraction of 5 with casas 2 and give 0.05; without the
        // padding it would read 0.5. Likewise -12345600 units give -1234.56.
        int casas = 4;
        while (fraccao % 10 == 0) {
            fraccao /= 10;
            --casas;
        }
        texto += u'.' + QStringLiteral("%1").arg(fraccao, casas, 10, QLatin1Char('0'));
    }
    return unidades < 0 ? u'-' + texto : texto;
}

// The writer's SELECTs prepared once, and each row's fields padded by a
// plain loop.
struct Ficheiro5014Raw
{
    // One statement for each kind, in the order of the variant's tipos; bytes pairs the two lists
    // by index.
    std::vector<std::unique_ptr<RawStatement>> instrucoes;

    // The statements are prepared here, once, so whoever builds this object outside the timed loop
    // keeps the preparation out of the measurement. They run on the database of conn, so the
    // object must go before the connection is closed.
    explicit Ficheiro5014Raw(Connection &conn)
    {
        for (const ArquivoPDA::Tipo &tipo : variante().tipos)
            instrucoes.push_back(std::make_unique<RawStatement>(conn.sqlDatabase(), ArquivoPDA::Instrucao_str(tipo)));
    }

    // The file's bytes; empty when a statement failed.
    QByteArray bytes()
    {
        const QString espaco(u' ');
        QString texto;
        const QList<ArquivoPDA::Tipo> &tipos = variante().tipos;
        for (qsizetype t = 0; t < tipos.size(); ++t) {
            const ArquivoPDA::Tipo &tipo = tipos.at(t);
            RawStatement &s = *instrucoes[size_t(t)];
            // The salesman is the one value bound, the same for every kind. A failure in any kind
            // drops the whole text, so a partial file is never returned.
            if (!executa(s, {kVendedor}))
                return QByteArray();
            while (s.q.next()) {
                texto += tipo.letra;
                for (qsizetype i = 0; i < tipo.campos.size(); ++i) {
                    const ArquivoPDA::Campo &campo = tipo.campos.at(i);
                    // The kind's fields start at the second column of its SELECT, so field i is
                    // column i + 1. The first column is not written.
                    const QVariant v = s.q.value(int(i) + 1);
                    QString valor;
                    // A null leaves valor empty and the field becomes all blanks, so the positions
                    // of the fields after it do not move.
                    if (!v.isNull())
                        valor = campo.conversao == ArquivoPDA::Conversao::Numero ? quantiaRaw(v)
                                                                                  : v.toString().trimmed();
                    // Padding only adds blanks: a value longer than its field is kept whole here,
                    // and the comparison in preparaPDA would show it if the program handled such a
                    // value in another way.
                    if (campo.alinhamento == ArquivoPDA::Alinhamento::Direita)
                        texto += valor.rightJustified(campo.largura, u' ');
                    else
                        texto += valor.leftJustified(campo.largura, u' ');
                }
                texto += u"\r\n";
                // Kinds marked umaLinha give at most one line, however many rows their SELECT
                // returns.
                if (tipo.umaLinha)
                    break;
            }
            // Reached after the break too, when rows may still be unread, so that the statement
            // can be run again on the next pass.
            s.release();
        }
        // Latin-1 and Windows-1252 agree on the characters the filled rows contain. A euro sign in
        // the data would break the match: Windows-1252 has a byte for it and Latin-1 has none.
        return texto.toLatin1();
    }
};

// The raw file's bytes and their one write; empty when either failed.
QByteArray ficheiroRaw(EnginePDA &e, Ficheiro5014Raw &raw)
{
    const QByteArray bytes = raw.bytes();
    QFile f(e.ficheiro());
    // The empty check comes before the open, so a failed statement leaves the file of the previous
    // pass untouched.
    if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QByteArray();
    f.close();
    return bytes;
}

void handheld5014Raw(benchmark::State &state)
{
    EnginePDA *e = engineOf(motores, state);
    if (!e)
        return;
    // Built before the loop so that the passes time only running the statements, padding the rows
    // and writing the file.
    Ficheiro5014Raw raw(*e->conn);
    for (auto _ : state) {
        const QByteArray bytes = ficheiroRaw(*e, raw);
        if (bytes.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw file failed: ") + falha));
            return;
        }
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetItemsProcessed(state.iterations() * (kClientes + kProdutos));
}

} // namespace

bool preparaPDA()
{
    todos = std::make_unique<Engines<EnginePDA>>(motores, QStringLiteral("wkexchangepdabench"));
    std::printf("handheld file: %s; salesman V1 with %d clients and %d products\n", todos->estado().constData(),
                kClientes, kProdutos);
    for (EnginePDA *e : motores) {
        // An engine that is not ready is passed over without failing the preparation, so the
        // benchmark can run with SQLite alone.
        if (!e->ready())
            continue;
        const char *nome = e == motores[0] ? "sqlite" : "postgres";
        const QByteArray programa = ficheiroPrograma(*e);
        // Lives for one turn of this loop, so its statements are gone before the next engine and
        // long before fechaPDA closes the connections.
        Ficheiro5014Raw raw(*e->conn);
        const QByteArray bytesRaw = ficheiroRaw(*e, raw);
        std::printf("%s: the 5014 file has %lld lines and %lld bytes, the raw loop's %lld\n", nome,
                    static_cast<long long>(programa.count("\r\n")), static_cast<long long>(programa.size()),
                    static_cast<long long>(bytesRaw.size()));
        // Emptiness is tested on its own because two failed sides would both give empty bytes and
        // compare as equal.
        if (programa.isEmpty() || programa != bytesRaw) {
            std::fprintf(stderr, "the 5014 file and its raw loop differ%s%s\n", falha.isEmpty() ? "" : ": ",
                         qPrintable(falha));
            return false;
        }
    }
    return true;
}

std::vector<RatioReporter::Pair> paresPDA()
{
    // The two names must be the ones given to the benchmarks at the end, since the pair refers to
    // them by text. The 1.5 is the highest accepted ratio of program time to raw time.
    return RatioReporter::perEngine({{"5014 handheld file", "Handheld5014/Program", "Handheld5014/Raw", 1.5}});
}

void fechaPDA()
{
    // Makes the call harmless when nothing was prepared, and also when it is made a second time.
    if (!todos)
        return;
    // The folders go first, while the engines that motores points to still exist. Resetting a
    // folder that fill never made does nothing.
    for (EnginePDA *e : motores)
        e->pasta.reset();
    todos->close();
    todos.reset();
}

} // namespace wk::bench

// The arguments 0 and 1 pick the slot of motores. Real time is used because much of the work for
// PostgreSQL is done in the server's process, which this process's CPU time would leave out.
BENCHMARK(wk::bench::handheld5014Raw)
    ->Name("Handheld5014/Raw")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Takes the same arguments, unit and clock as the raw run, so that the ratio between the two
// compares like with like.
BENCHMARK(wk::bench::handheld5014Program)
    ->Name("Handheld5014/Program")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
