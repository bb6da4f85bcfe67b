// The discount table: which row of TabDescontos applies to a client, product,
// warehouse, date and time, and what it hands back; on both engines.
#include "data/TabelaDescontos.h"

#include "PricingTestEnv.h"

#include "common/Clock.h"
#include "data/SaldoProduto_SP.h"
#include "platform/db/ServerCatalog.h"
#include "support/HostileInputs.h"

#include <QDateTime>
#include <QList>

#include <string>
#include <tuple>

namespace wk {
namespace {

// Drives PrecoDescontos_TabDescontos with rows written for one client and one product, and
// compares all its outputs as a single line of text. A Linha describes a row to insert, an Entrada
// the call's inputs and a Saida the expected outputs, whose defaults are also the values the
// outputs hold before the call. The fixture supplies the product, the client, the stock and a
// fixed clock; chama makes the call and returns a Resultado. Because of the shared defaults, a
// case names only what it expects to change. The later tests cover missing records, the choice of
// connection and hostile texts.
const QString kCliente = QStringLiteral("C1");
const QString kProduto = QStringLiteral("P1");

// One row of TabDescontos; by default a price of 10 for the client, product
// and warehouse "01;", without a time window.
struct Linha
{
    // Designated initializers must follow the order of declaration, so moving a field here breaks
    // the cases that name it. Both dates empty make an undated row; with just one of them empty
    // the row is no candidate.
    const char *ini = "";
    const char *fim = "";
    // Equal times of 00:00 stand for no window. Both ends of a real window count: 10:30 matches
    // 10:30 to 11:00, and 11:00 matches 10:00 to 11:00. A window from 22:00 to 02:00 does not
    // match 23:00.
    const char *horaIni = "00:00";
    const char *horaFim = "00:00";
    // A list of codes, each closed by a semicolon. A call for "02" matches "01;02;", but a call
    // for "1" does not, although the text contains that digit.
    const char *armazem = "01;";
    // Empty applies to any movement type. Otherwise the call's type is looked for as plain text
    // inside this one: "0%" is found in "50%;", while "%" alone is not found in "FA".
    const char *tipo = "";
    // "P" sets a price, "D" discounts and "T" both; another letter such as "X" sets nothing, even
    // when the row is chosen.
    const char *precoDesc = "P";
    // A typed price other than 0 wins over the price list: 12.5 with list 3 gives 12.5. With 0 the
    // list decides, so list 3 gives the product's 3.3.
    const char *precoDigit = "10";
    // A list number is handed back even when it yields no price: with "8" the caller's price stays
    // at 99, the list comes back as "8" and the result is "N/".
    const char *precoPro = "";
    const char *desc1 = "0";
    const char *desc2 = "0";
    const char *desc3 = "0";
    // "S" takes the client's discounts ahead of both the product's and the typed ones: typed 1
    // with both marks set gives 10, 5 and 0.
    const char *descCli = "";
    const char *descPro = "";
    // Handed back with typed discounts. A "D" row that takes the client's or the product's
    // discounts gives 0 instead, whereas a "T" row keeps its 4 even with the client's.
    int descontoValor = 0;
    // The least stock for which the row applies: with 5 in warehouse 01 a control of 5 passes and
    // 5.0001 does not.
    const char *controloQuant = "0";
};

// The call's inputs.
struct Entrada
{
    const char *armazem = "01";
    const char *data = "15-03-2024";
    const char *tipo = "";
    // When empty, the time comes from Clock, which the cases set through their relogio field.
    const char *hora = "10:30";
};

// The outputs: the call starts from these values, so a case that expects
// them expects the output untouched.
struct Saida
{
    // "S" or "N" followed by the row's dates, as in "S10-03/20-03-2024"; an undated row leaves
    // just "S/". Plain "N" means that no row was chosen, while "N/" means that a row was chosen
    // but set nothing.
    const char *encontrou = "?";
    const char *preco = "99";
    const char *desc1 = "11";
    const char *desc2 = "12";
    const char *desc3 = "13";
    // Empty rather than "?", because the routine clears this output even when it finds no row.
    const char *tipoPreco = "";
    const char *precario = "?";
    short descontoValor = 77;
};

class TabelaDescontosTest : public PricingTestEnv
{
protected:
    void SetUp() override
    {
        // The base must come first, as the inserts below need its database; when pronto() is false
        // there is nothing to insert into.
        PricingTestEnv::SetUp();
        if (!pronto())
            return;
        // Each price list has its own price, 1.1 to 7.7, so a returned price tells which list was
        // read. The discounts 20, 2 and 0.5 differ from the client's 10, 5 and 0 for the same
        // reason.
        executa(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, PrecoVenda1, PrecoVenda2, PrecoVenda3, "
                               "PrecoVenda4, PrecoVenda5, PrecoVenda6, PrecoVenda7, DescontoVenda1, DescontoVenda2, "
                               "DescontoVenda3) VALUES (?, 'Produto', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kProduto, mv("1.1"), mv("2.2"), mv("3.3"), mv("4.4"), mv("5.5"), mv("6.6"), mv("7.7"), mv("20"),
                 mv("2"), mv("0.5")});
        executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Desconto1, Desconto2, Desconto3) "
                               "VALUES (?, 'Cliente', ?, ?, ?)"),
                {kCliente, mv("10"), mv("5"), mv("0")});
        // Stock 5 in warehouse 01, 2 more in 02.
        for (const auto &[armazem, afecta, quantidade] : QList<std::tuple<const char *, const char *, const char *>>{
                 {"01", "E+", "8"}, {"01", "S+", "3"}, {"02", "E+", "2"}})
            executa(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, QuantNormal) "
                                   "VALUES (?, ?, ?, ?)"),
                    {kProduto, QString::fromLatin1(armazem), QString::fromLatin1(afecta), mv(quantidade)});
        SaldoProduto_SP::RegistaProcedimentos();
        // Matches the default date and time of Entrada, so calls with an empty time give the same
        // result whenever the tests run.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    }

    void TearDown() override
    {
        // The fixed time is set through static functions and outlives the fixture object, so
        // without this it would carry over into later tests.
        Clock::clearFixed();
        PricingTestEnv::TearDown();
    }

    // Each row belongs to kCliente and kProduto. The values follow the column list and not the
    // order of Linha: controloQuant, last in the struct, goes in before precoDesc. A new column
    // needs its placeholder and its value at the same position.
    void insere(const Linha &l)
    {
        executa(QStringLiteral("INSERT INTO TabDescontos (Cliente, Produto, Armazem, Tipo, DataInicial, DataFinal, "
                               "HoraIni, HoraFim, ControloQuant, PrecoDesc, PrecoDigit, PrecoPro, Desc1Digit, "
                               "Desc2Digit, Desc3Digit, DescCli, DescPro, DescontoValor, Modelo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'M')"),
                {kCliente, kProduto, QString::fromUtf8(l.armazem), QString::fromUtf8(l.tipo),
                 QString::fromLatin1(l.ini), QString::fromLatin1(l.fim), QString::fromLatin1(l.horaIni),
                 QString::fromLatin1(l.horaFim), mv(l.controloQuant), QString::fromLatin1(l.precoDesc),
                 mv(l.precoDigit), QString::fromLatin1(l.precoPro), mv(l.desc1), mv(l.desc2), mv(l.desc3),
                 QString::fromLatin1(l.descCli), QString::fromLatin1(l.descPro), l.descontoValor});
    }

    // Switches the company's undated override. With "1" an undated row can win over a dated one
    // even when its own movement type, window and stock control do not fit, provided that some row
    // has the call's movement type.
    void mandaDataVazia(const char *valor)
    {
        executa(QStringLiteral("UPDATE ParamGeral SET TabDescontosMandaDataVazia = ?"), {QString::fromLatin1(valor)});
    }

    // The call's outputs, from the starting values of Saida.
    struct Resultado
    {
        QString encontrou;
        Money preco, desc1, desc2, desc3;
        QString tipoPreco;
        QString precario;
        short descontoValor;

        // Builds both the values a call starts from and the expected result, so amounts pass
        // through the same conversion on both sides and "10" cannot differ from 10 by its
        // formatting alone.
        explicit Resultado(const Saida &s = {})
                : encontrou(QString::fromLatin1(s.encontrou)), preco(m(s.preco)), desc1(m(s.desc1)), desc2(m(s.desc2)),
                  desc3(m(s.desc3)), tipoPreco(QString::fromLatin1(s.tipoPreco)),
                  precario(QString::fromLatin1(s.precario)), descontoValor(s.descontoValor)
        {
        }
        // The outputs in one line, for comparing and for the failure message.
        std::string texto() const
        {
            // The first arg call fills %1 to %7 from strings in one pass; the number goes into %8
            // in a second call.
            return QStringLiteral("%1 | %2 | %3 %4 %5 | %6 | %7 | %8")
                .arg(encontrou, preco.toString(), desc1.toString(), desc2.toString(), desc3.toString(), tipoPreco,
                     precario)
                .arg(descontoValor)
                .toStdString();
        }
    };

    // Static, so that a lambda can call it without capturing the fixture. With no ligacao the
    // routine gets a null pointer and runs on connPrincipal.
    static Resultado chama(const QString &cliente, const QString &produto, const QString &armazem, const QString &data,
                           const QString &tipo, const QString &hora, std::shared_ptr<Connection> *ligacao = nullptr)
    {
        Resultado r;
        r.tipoPreco = QStringLiteral("?"); // the routine empties it first
        TabelaDescontos::PrecoDescontos_TabDescontos(cliente, produto, armazem, data, r.encontrou, r.preco, r.desc1,
                                                     r.desc2, r.desc3, r.tipoPreco, r.precario, tipo, hora, ligacao,
                                                     r.descontoValor);
        return r;
    }
    static Resultado chama(const Entrada &e)
    {
        return chama(kCliente, kProduto, QString::fromLatin1(e.armazem), QString::fromLatin1(e.data),
                     QString::fromUtf8(e.tipo), QString::fromLatin1(e.hora));
    }
};

// Among rows that apply, the narrower time window decides first, then the shorter date range, then
// the later start. On 10 March a one-hour window over 5 to 25 March beats a ten-hour one over 1 to
// 15 March, although its range is 20 days against 14. With 5 to 15 and 10 to 20 March the days are
// equal, so the row starting on the 10th wins.
TEST_P(TabelaDescontosTest, ChoosesTheApplicableRowAndHandsBackWhatItSets)
{
    // The cases fill this by position, so the order of the fields matters; the last two are left
    // out unless a case needs another override or clock.
    struct Caso
    {
        const char *nome;
        // Inserted in this order. Where two rows compete, the winner is sometimes the first and
        // sometimes the last, so simply taking either end would fail.
        QList<Linha> linhas;
        Entrada entrada;
        Saida esperada;
        const char *mandaDataVazia = "0";
        QTime relogio = QTime(10, 30);
    };
    // A dated row normally beats an undated one, and a row without a window does not replace one
    // with a window, even if its range is shorter. Stock is that of the call's warehouse, 5 in 01,
    // or of all of them for a blank one: 8 - 3 + 2 = 7, which just meets a control of 7.
    const QList<Caso> casos = {
        // Which row.
        {"the shorter of two ranges",
         {{.ini = "2024-03-01", .fim = "2024-03-31"}, {.ini = "2024-03-10", .fim = "2024-03-20", .precoDigit = "20"}},
         {},
         {.encontrou = "S10-03/20-03-2024", .preco = "20", .tipoPreco = "P"}},
        {"the narrower window beats the shorter range",
         {{.ini = "2024-03-05", .fim = "2024-03-25", .horaIni = "10:00", .horaFim = "11:00", .precoDigit = "1"},
          {.ini = "2024-03-01", .fim = "2024-03-15", .horaIni = "08:00", .horaFim = "18:00", .precoDigit = "2"}},
         {.data = "10-03-2024"},
         {.encontrou = "S05-03/25-03-2024", .preco = "1", .tipoPreco = "P"}},
        {"no window never replaces a window",
         {{.ini = "2024-03-10", .fim = "2024-03-31", .horaIni = "10:00", .horaFim = "11:00", .precoDigit = "1"},
          {.ini = "2024-03-05", .fim = "2024-03-12", .precoDigit = "2"}},
         {.data = "11-03-2024"},
         {.encontrou = "S10-03/31-03-2024", .preco = "1", .tipoPreco = "P"}},
        {"equal days: the later start",
         {{.ini = "2024-03-05", .fim = "2024-03-15", .precoDigit = "2"},
          {.ini = "2024-03-10", .fim = "2024-03-20", .precoDigit = "1"}},
         {.data = "12-03-2024"},
         {.encontrou = "S10-03/20-03-2024", .preco = "1", .tipoPreco = "P"}},
        {"first day at the window's start",
         {{.ini = "2024-03-10", .fim = "2024-03-20", .horaIni = "10:30", .horaFim = "11:00"}},
         {.data = "10-03-2024", .hora = "10:30"},
         {.encontrou = "S10-03/20-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"last day at the window's end",
         {{.ini = "2024-03-10", .fim = "2024-03-20", .horaIni = "10:00", .horaFim = "11:00"}},
         {.data = "20-03-2024", .hora = "11:00"},
         {.encontrou = "S10-03/20-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"the day after the range",
         {{.ini = "2024-03-10", .fim = "2024-03-20"}},
         {.data = "21-03-2024"},
         {.encontrou = "N", .tipoPreco = ""}},
        {"a window across midnight never matches",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .horaIni = "22:00", .horaFim = "02:00"}},
         {.hora = "23:00"},
         {.encontrou = "N"}},
        {"the time typed loosely",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .horaIni = "09:00", .horaFim = "09:10"}},
         {.hora = "9:5"},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"the workstation's time inside the window",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .horaIni = "10:00", .horaFim = "11:00"}},
         {.hora = ""},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"the workstation's time outside the window",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .horaIni = "10:00", .horaFim = "11:00"}},
         {.hora = ""},
         {.encontrou = "N"},
         "0",
         QTime(12, 0)},
        {"one empty date is no candidate",
         {{.ini = "", .fim = "2024-03-31"}, {.ini = "2024-03-01", .fim = ""}},
         {},
         {.encontrou = "N"}},
        {"no row at all", {}, {}, {.encontrou = "N"}},

        // Undated rows.
        {"a dated row beats an undated one",
         {{.precoDigit = "5"}, {.ini = "2024-03-01", .fim = "2024-03-31"}},
         {},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"an undated row alone", {{.precoDigit = "5"}}, {}, {.encontrou = "S/", .preco = "5", .tipoPreco = "P"}},
        {"an undated row with a window is no candidate",
         {{.horaIni = "10:00", .horaFim = "11:00"}},
         {},
         {.encontrou = "N"}},
        {"an undated row under the stock control", {{.controloQuant = "6"}}, {}, {.encontrou = "N"}},
        {"the company's undated override",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .tipo = "FA"},
          {.horaIni = "08:00", .horaFim = "09:00", .tipo = "XX", .precoDigit = "5", .controloQuant = "100"}},
         {.tipo = "FA"},
         {.encontrou = "S/", .preco = "5", .tipoPreco = "P"},
         "1"},
        {"the override needs a row of the movement type",
         {{.tipo = "XX", .precoDigit = "5"}},
         {.tipo = "FA"},
         {.encontrou = "N"},
         "1"},

        // Stock control: stock 5 in warehouse 01, 7 in all.
        {"stock equal to the control",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .controloQuant = "5"}},
         {},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"stock below the control",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .controloQuant = "5.0001"}},
         {},
         {.encontrou = "N"}},
        {"rows after a stock control still count",
         {{.ini = "2024-03-10", .fim = "2024-03-31", .controloQuant = "5"},
          {.ini = "2024-03-01", .fim = "2024-03-31", .controloQuant = "1"},
          {.ini = "2024-03-05", .fim = "2024-03-20", .precoDigit = "2", .controloQuant = "2"}},
         {},
         {.encontrou = "S05-03/20-03-2024", .preco = "2", .tipoPreco = "P"}},
        {"the stock of all warehouses for a blank one",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .controloQuant = "7"}},
         {.armazem = ""},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},

        // Warehouses and movement types.
        {"01;02; does not match 1",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .armazem = "01;02;"}},
         {.armazem = "1"},
         {.encontrou = "N"}},
        {"01;02; matches 02",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .armazem = "01;02;"}},
         {.armazem = "02"},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"a blank warehouse matches any list",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .armazem = "03;"}},
         {.armazem = ""},
         {.encontrou = "S01-03/31-03-2024", .preco = "10", .tipoPreco = "P"}},
        {"a wildcard warehouse is a code",
         {{.armazem = "01;"}, {.armazem = "a1;"}},
         {.armazem = "_1"},
         {.encontrou = "N"}},
        {"a percent warehouse is a code", {{.armazem = "01;"}}, {.armazem = "%"}, {.encontrou = "N"}},
        {"the movement type among the row's",
         {{.tipo = "FA;VD;", .precoDigit = "5"}},
         {.tipo = "VD"},
         {.encontrou = "S/", .preco = "5", .tipoPreco = "P"}},
        {"another movement type", {{.tipo = "FA;VD;"}}, {.tipo = "GR"}, {.encontrou = "N"}},
        {"a row for any movement type",
         {{.tipo = "", .precoDigit = "5"}},
         {.tipo = "GR"},
         {.encontrou = "S/", .preco = "5", .tipoPreco = "P"}},
        {"percent is no wildcard in the type", {{.tipo = "FA"}}, {.tipo = "%"}, {.encontrou = "N"}},
        {"underscore is no wildcard in the type", {{.tipo = "FA"}}, {.tipo = "F_"}, {.encontrou = "N"}},
        {"the escape character in the type", {{.tipo = "FA"}}, {.tipo = "\\"}, {.encontrou = "N"}},
        {"a type holding percent",
         {{.tipo = "50%;", .precoDigit = "5"}},
         {.tipo = "0%"},
         {.encontrou = "S/", .preco = "5", .tipoPreco = "P"}},

        // The kinds of row.
        {"P: the typed price",
         {{.precoDesc = "P", .precoDigit = "12.5", .precoPro = "3"}},
         {},
         {.encontrou = "S/", .preco = "12.5", .tipoPreco = "P"}},
        {"P: price list 3",
         {{.precoDesc = "P", .precoDigit = "0", .precoPro = "3"}},
         {},
         {.encontrou = "S/", .preco = "3.3", .tipoPreco = "P", .precario = "3"}},
        {"P: price list 8 is none",
         {{.precoDesc = "P", .precoDigit = "0", .precoPro = "8"}},
         {},
         {.encontrou = "N/", .tipoPreco = "P", .precario = "8"}},
        {"P: no price at all", {{.precoDesc = "P", .precoDigit = "0"}}, {}, {.encontrou = "N/", .tipoPreco = "P"}},
        {"D: the client's discounts",
         {{.precoDesc = "D", .desc1 = "1", .descCli = "S", .descPro = "S", .descontoValor = 4}},
         {},
         {.encontrou = "S/", .desc1 = "10", .desc2 = "5", .desc3 = "0", .tipoPreco = "D", .descontoValor = 0}},
        {"D: the product's discounts",
         {{.precoDesc = "D", .descPro = "S", .descontoValor = 4}},
         {},
         {.encontrou = "S/", .desc1 = "20", .desc2 = "2", .desc3 = "0.5", .tipoPreco = "D", .descontoValor = 0}},
        {"D: the typed discounts, even all 0",
         {{.precoDesc = "D", .precoDigit = "3", .descontoValor = 4}},
         {},
         {.encontrou = "S/", .desc1 = "0", .desc2 = "0", .desc3 = "0", .tipoPreco = "D", .descontoValor = 4}},
        {"T: price, typed discounts and the client's",
         {{.precoDesc = "T", .precoDigit = "7", .desc1 = "3", .descCli = "S", .descontoValor = 4}},
         {},
         {.encontrou = "S/",
          .preco = "7",
          .desc1 = "10",
          .desc2 = "5",
          .desc3 = "0",
          .tipoPreco = "T",
          .descontoValor = 4}},
        {"T: a price list and the typed discounts",
         {{.precoDesc = "T", .precoDigit = "0", .precoPro = "7", .desc2 = "2.5"}},
         {},
         {.encontrou = "S/",
          .preco = "7.7",
          .desc1 = "0",
          .desc2 = "2.5",
          .desc3 = "0",
          .tipoPreco = "T",
          .precario = "7",
          .descontoValor = 0}},
        {"T: nothing set",
         {{.precoDesc = "T", .precoDigit = "0"}},
         {},
         {.encontrou = "N/", .desc1 = "0", .desc2 = "0", .desc3 = "0", .tipoPreco = "T", .descontoValor = 0}},
        {"another kind sets nothing",
         {{.ini = "2024-03-01", .fim = "2024-03-31", .precoDesc = "X"}},
         {},
         {.encontrou = "N01-03/31-03-2024"}},
    };

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rows of the previous case would compete with the new ones. The ASSERT stops the test if
        // they cannot be removed.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TabDescontos")));
        // Written for each case, because the override a previous case switched on would otherwise
        // stay in ParamGeral.
        mandaDataVazia(caso.mandaDataVazia);
        for (const Linha &l : caso.linhas)
            insere(l);
        // Set again each time, since one case moves the clock to 12:00 to fall outside its window.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), caso.relogio));
        EXPECT_EQ(chama(caso.entrada).texto(), Resultado(caso.esperada).texto());
    }
}

TEST_P(TabelaDescontosTest, MissingClientOrProductKeepsTheOutputs)
{
    // The row asks for price list 2 and the client's discounts, so it needs both the product's and
    // the client's record, with the typed 3 to fall back on.
    insere({.precoDesc = "T", .precoDigit = "0", .precoPro = "2", .desc1 = "3", .descCli = "S"});
    Resultado r =
        chama(QStringLiteral("C9"), QStringLiteral("P9"), QStringLiteral("01"), QStringLiteral("15-03-2024"), {}, {});
    EXPECT_EQ(r.texto(), Resultado({.encontrou = "N"}).texto()) << "another client's row";

    // insere writes only for kCliente and kProduto, so the row is moved to codes that have no
    // record of their own.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TabDescontos SET Cliente = 'C9', Produto = 'P9'")));
    // The price stays at the caller's 99 although list "2" is reported. The typed 3, 0 and 0 still
    // count as something set, which makes the result "S/" and not "N/".
    r = chama(QStringLiteral("C9"), QStringLiteral("P9"), QStringLiteral("01"), QStringLiteral("15-03-2024"), {}, {});
    // No Produtos row: the caller's price; no Clientes row: the typed discount.
    EXPECT_EQ(r.texto(), Resultado({.encontrou = "S/",
                                    .desc1 = "3",
                                    .desc2 = "0",
                                    .desc3 = "0",
                                    .tipoPreco = "T",
                                    .precario = "2",
                                    .descontoValor = 0})
                             .texto());
}

TEST_P(TabelaDescontosTest, RunsOnTheCallersConnectionOrTheMainOne)
{
    insere({.precoDigit = "5"});
    // Takes a pointer to the caller's shared_ptr, because the routine may put another connection
    // into that variable.
    const auto chamaCom = [](std::shared_ptr<Connection> *ligacao) {
        return chama(kCliente, kProduto, QStringLiteral("01"), QStringLiteral("15-03-2024"), {}, {}, ligacao).texto();
    };
    const std::string encontrado = Resultado({.encontrou = "S/", .preco = "5", .tipoPreco = "P"}).texto();

    // The caller's own open connection is used and kept.
    auto propria = std::make_shared<Connection>();
    ASSERT_TRUE(propria->open(server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), adminPassword()));
    // A second pointer to the same connection: propria keeps the original for comparison if the
    // routine replaces variavel.
    std::shared_ptr<Connection> variavel = propria;
    EXPECT_EQ(chamaCom(&variavel), encontrado);
    // Compares the pointers, so an equivalent but different connection would fail here.
    EXPECT_EQ(variavel, propria);

    // A closed one is replaced by connPrincipal, in the caller's variable too.
    propria->close();
    // Finding the row again shows that the replacement is used for this very call and not just
    // stored for the next one.
    EXPECT_EQ(chamaCom(&variavel), encontrado);
    EXPECT_EQ(variavel, Orbo::connPrincipal());
    std::shared_ptr<Connection> nenhuma;
    EXPECT_EQ(chamaCom(&nenhuma), encontrado);
    EXPECT_EQ(nenhuma, Orbo::connPrincipal());

    // connPrincipal closed: every output keeps the caller's value but the
    // kind, which is emptied.
    Orbo::connPrincipal()->close();
    // The "?" tells this apart from "N": the table was not searched, so no answer is given.
    EXPECT_EQ(chamaCom(nullptr), Resultado({.encontrou = "?", .tipoPreco = ""}).texto());
    // Never opened. With connPrincipal closed as well, there is no usable connection to fall back
    // on.
    std::shared_ptr<Connection> fechada = std::make_shared<Connection>();
    EXPECT_EQ(chamaCom(&fechada), Resultado({.encontrou = "?", .tipoPreco = ""}).texto());
}

TEST_P(TabelaDescontosTest, HostileCodesFindNothingAndChangeNothing)
{
    // An undated row that would be found with the ordinary codes, so each "N" below is due to the
    // one hostile value in that call.
    insere({.armazem = "01;02;", .tipo = "FA;VD;"});
    const QStringList antes = fotografia({"TabDescontos"});
    const std::string nada = Resultado({.encontrou = "N"}).texto();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(chama(h.text, kProduto, QStringLiteral("01"), QStringLiteral("15-03-2024"), {}, {}).texto(), nada);
        EXPECT_EQ(chama(kCliente, h.text, QStringLiteral("01"), QStringLiteral("15-03-2024"), {}, {}).texto(), nada);
        // A blank warehouse would match any list, so this expects hostile texts to be treated as
        // codes that are not in it.
        EXPECT_EQ(chama(kCliente, kProduto, h.text, QStringLiteral("15-03-2024"), {}, {}).texto(), nada);
        EXPECT_EQ(chama(kCliente, kProduto, QStringLiteral("01"), QStringLiteral("15-03-2024"), h.text, {}).texto(),
                  nada);
        // A date or time that is no date or time matches no dated row and
        // no window; the undated row still applies.
        EXPECT_EQ(chama(kCliente, kProduto, QStringLiteral("01"), h.text, {}, h.text).texto(),
                  Resultado({.encontrou = "S/", .preco = "10", .tipoPreco = "P"}).texto());
    }
    EXPECT_EQ(fotografia({"TabDescontos"}), antes);
    // The snapshot covers only TabDescontos; this checks that Produtos still holds the single
    // product inserted by SetUp.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Produtos")), QStringList{QStringLiteral("1")});
}

// Runs each TEST_P above once per engine, so an expected text must hold on all of them, including
// the number formatting.
WK_DB_ENGINES(TabelaDescontosTest);

} // namespace
} // namespace wk
