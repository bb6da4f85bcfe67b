// The cash entries of closed documents on both engines: the passes of a
// split, the effect "NA" and a cancelled split, a document posted twice, a
// refund method, the conversion, rounding and self-assessed VAT, the time
// stamp, the closing's own call, the caller's transaction and hostile texts.
#include "MovCaixaTestEnv.h"

#include "certify/DivisaoPagamento.h"
#include "certify/MovCaixa.h"
#include "certify/frmLancMovCaixa.h"
#include "data/DatabaseError.h"
#include "platform/DateText.h"
#include "platform/db/ServerCatalog.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace wk {
namespace {

// A cell as the expectations write it: amounts in their plain form, dates
// "yyyy-mm-dd hh:mm:ss", anything else as its text.
QString celula(const QVariant &v)
{
    // The exact type is compared because canConvert alone can also hold for other types with a
    // registered conversion, and those must keep their own text. The plain form drops closing
    // zeros: 1240.50 becomes 1240.5.
    if (v.canConvert<Money>() && v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>().toString();
    if (v.typeId() == QMetaType::QDateTime)
        return DateText::toStorage(v.toDateTime());
    return v.toString();
}

// Joins the cells in the order of colunas, since a QVariantMap is sorted by key and would lose the
// order asked for. A column absent from the row gives an empty part, so the later parts keep their
// places.
QStringList texto(const QList<QVariantMap> &linhas, const QStringList &colunas)
{
    QStringList resultado;
    for (const QVariantMap &linha : linhas) {
        QStringList campos;
        for (const QString &coluna : colunas)
            campos << celula(linha.value(coluna));
        resultado << campos.join(u'|');
    }
    return resultado;
}

// DataSys is not among them, as it changes on each run and would spoil the comparison of whole
// entries.
const QStringList kColunasLog{QStringLiteral("Utilizador"), QStringLiteral("Modulo"),   QStringLiteral("Accao"),
                              QStringLiteral("Tipo"),       QStringLiteral("Numero"),   QStringLiteral("Ano"),
                              QStringLiteral("Produto"),    QStringLiteral("Terceiro"), QStringLiteral("Observa"),
                              QStringLiteral("Descricao"),  QStringLiteral("Valor")};

// Tests start from documento(), change the fields under test, post with LancaMovCaixa and compare
// the rows as text. Where several rows exist they take last() as the newest, so they depend on the
// order in which linhas() returns them.
class MovCaixaTest : public MovCaixaTestEnv
{
protected:
    // FA 00000001 of 2026-03-15, a receipt of 1500 in the default currency
    // paid in cash, as the closing of an agency document posts it.
    static MovCaixa::Lancamento documento()
    {
        MovCaixa::Lancamento l;
        l.strData = QStringLiteral("2026-03-15");
        l.strAfecta = QStringLiteral("R+");
        l.strTipo = QStringLiteral("FA");
        l.strNumero = QStringLiteral("00000001");
        l.strPagaComo = QStringLiteral("NU");
        // One bracket carries the whole amount, so it equals the total. Cash desk, currency and
        // warehouse are not set here, yet the stored row has values for them.
        l.curValor[0] = Money(1500);
        l.curTotal = Money(1500);
        return l;
    }

    QStringList caixa(const QStringList &colunas)
    {
        return texto(linhas(QStringLiteral("MovCaixa"), colunas), colunas);
    }
    QStringList registos() { return texto(linhas(QStringLiteral("LogGeral"), kColunasLog), kColunasLog); }
};

TEST_P(MovCaixaTest, TheClosingsCallWritesOneRowAndOneLogEntry)
{
    // The type arrives with blanks and the date as day-month-year; the row must hold FA,
    // 2026-03-15 and the year 2026 taken from that date.
    MovCaixa::Lancamento l = documento();
    l.strTipo = QStringLiteral(" FA ");
    l.strData = QStringLiteral("15-03-2026");
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));

    // The fields that documento() leaves unset are stored as cash desk CX1, warehouse 001 and
    // currency E at rate 1. An empty part is an empty column, such as TabIva1 between two zeros.
    EXPECT_EQ(caixa({"Caixa", "Data", "Afecta", "Tipo", "Numero", "Ano", "PagaComo", "Armazem", "Valor1", "Valor2",
                     "Valor3", "Valor4", "Desconto1", "ValIva1", "TabIva1", "TaxIva1", "ValorTotal", "IvaIntra1",
                     "Cambio", "ValCambio", "Observa", "NomeEntidade", "Integrou", "Utilizador"}),
              QStringList{QStringLiteral("CX1|2026-03-15|R+|FA|00000001|2026|NU|001|1500|0|0|0|0|0||0|1500|0|E|1|"
                                         "Ag. Marítima||N|01")});
    // The entry keeps the cash desk in Produto and the total in Valor. Its Descricao,
    // "Ag.Marítima", is a text apart from the row's Observa, "Ag. Marítima".
    EXPECT_EQ(registos(),
              QStringList{QStringLiteral("01|CA|N|FA|00000001|2026|CX1|||Ag.Marítima|1500")});
}

TEST_P(MovCaixaTest, ASplitWritesOneRowPerPositiveAmountWithTheWholeDocumentsBrackets)
{
    MovCaixa::Lancamento l = documento();
    // Position 0 of each array goes to the column numbered 1, and position 3 to the one numbered
    // 4. The values differ within the amounts and discounts so that swapped columns show up.
    l.curValor = {Money(100), Money(200), Money(300), Money(400)};
    l.curDesconto = {Money(1), Money(2), Money(3), Money(4)};
    l.curValIva = {Money(23), Money(13), Money(6), Money(0)};
    l.strTabIva = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
    l.curTaxIva = {Money(23), Money(13), Money(6), Money(0)};
    DivisaoPagamento divisao;
    // The amounts are texts: "1,240.50" is read with the comma as thousands separator and stored
    // as 1240.5. The "0.00" line gives no row. The lines add up to 1300.50 against a total of
    // 1500, and the posting still succeeds.
    divisao.linhas = {{{}, QStringLiteral("CH"), QStringLiteral("Cheque"), QStringLiteral("60.00")},
                      {{}, QStringLiteral("MB"), QStringLiteral("Multibanco"), QStringLiteral("0.00")},
                      {{}, QStringLiteral("NU"), QStringLiteral("Numerário"), QStringLiteral("1,240.50")}};
    l.lvwPagaComo = &divisao;
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));

    // Each row repeats all the brackets undivided; only ValorTotal belongs to the pass. Adding
    // Valor1 over the two rows would give 200 for a bracket of 100.
    const QString escaloes = QStringLiteral("100|200|300|400|1|2|3|4|23|13|6|0|01|02|03|04|23|13|6|0");
    EXPECT_EQ(caixa({"PagaComo", "ValorTotal", "Valor1", "Valor2", "Valor3", "Valor4", "Desconto1", "Desconto2",
                     "Desconto3", "Desconto4", "ValIva1", "ValIva2", "ValIva3", "ValIva4", "TabIva1", "TabIva2",
                     "TabIva3", "TabIva4", "TaxIva1", "TaxIva2", "TaxIva3", "TaxIva4"}),
              (QStringList{QStringLiteral("CH|60|") + escaloes, QStringLiteral("NU|1240.5|") + escaloes}));
    // Each pass logs its own amount, 60 and 1240.5, not the document's 1500.
    EXPECT_EQ(registos(), (QStringList{QStringLiteral("01|CA|N|FA|00000001|2026|CX1|||Ag.Marítima|60"),
                                       QStringLiteral("01|CA|N|FA|00000001|2026|CX1|||Ag.Marítima|1240.5")}));
}

TEST_P(MovCaixaTest, NothingIsWrittenForTheEffectNAACancelledSplitOrASplitOfZeros)
{
    // It has no lines, just like vazia below; the flag alone makes the difference between no row
    // and one row.
    DivisaoPagamento cancelada;
    cancelada.cancelada = true;
    DivisaoPagamento zeros;
    zeros.linhas = {{{}, QStringLiteral("CH"), QStringLiteral("Cheque"), QStringLiteral("0.00")}};
    // Without lines and not cancelled, this counts as no split at all, so the document is posted
    // with its own method and total. A split with lines that are all zero does not fall back in
    // this way.
    DivisaoPagamento vazia;
    const struct
    {
        const char *name;
        QString afecta;
        const DivisaoPagamento *divisao;
        // The same count is expected in MovCaixa and in LogGeral, as a row and its entry are
        // written together.
        qint64 linhas; // rows written
        bool resultado;
    } cases[] = {
        {"naWithBlanksInLowerCase", QStringLiteral(" na "), nullptr, 0, false},
        {"na", QStringLiteral("NA"), nullptr, 0, false},
        {"cancelledSplit", QStringLiteral("R+"), &cancelada, 0, false},
        {"splitOfZeros", QStringLiteral("R+"), &zeros, 0, false},
        {"emptySplitPostsTheGivenMethod", QStringLiteral("R+"), &vazia, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The document has the same number in each case, so a row left behind would make the last
        // case a duplicate.
        exec(QStringLiteral("DELETE FROM MovCaixa"));
        exec(QStringLiteral("DELETE FROM LogGeral"));
        // The split dialog, loaded, is unloaded whatever is written.
        frmLancMovCaixa::instance();
        // Without this check the two tests for an unloaded dialog below would also pass if it had
        // never been loaded.
        ASSERT_TRUE(Orbo::IsLoaded(QStringLiteral("frmLancMovCaixa")));
        MovCaixa::Lancamento l = documento();
        l.strAfecta = c.afecta;
        // The posting gets only a pointer, so the splits are declared outside the loop and outlive
        // each call.
        l.lvwPagaComo = c.divisao;
        EXPECT_EQ(MovCaixa::LancaMovCaixa(l), c.resultado);
        EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), c.linhas);
        EXPECT_EQ(contagem(QStringLiteral("LogGeral")), c.linhas);
        EXPECT_FALSE(Orbo::IsLoaded(QStringLiteral("frmLancMovCaixa")));
        EXPECT_FALSE(frmLancMovCaixa::isLoaded());
    }
}

// A posting is recognised by type, number, year and payment method together; if a row with all
// four exists, the call answers false and writes neither a row nor a log entry.
TEST_P(MovCaixaTest, ADocumentIsPostedOncePerPaymentMethod)
{
    MovCaixa::Lancamento l = documento();
    l.strTipo = QStringLiteral(" FA ");
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    // Again, the type with or without its blanks: nothing more.
    EXPECT_FALSE(MovCaixa::LancaMovCaixa(l));
    // The type is compared after trimming, so " FA " and "FA" are the same document.
    l.strTipo = QStringLiteral("FA");
    EXPECT_FALSE(MovCaixa::LancaMovCaixa(l));
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 1);
    EXPECT_EQ(contagem(QStringLiteral("LogGeral")), 1);

    // Another payment method, another number or another year is another row.
    l.strPagaComo = QStringLiteral("CH");
    // From here each call changes one part of the key and keeps the others: first the method CH,
    // then number 00000002, then the year.
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    l.strNumero = QStringLiteral("00000002");
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    // The year is no field of its own but follows from the date, so the same number and method can
    // be posted again in 2027.
    l.strData = QStringLiteral("2027-01-02");
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 4);

    // A split whose last row is already posted answers false, the rows before
    // it written.
    DivisaoPagamento divisao;
    // CH is already posted for 00000002 of 2027, MB is not. The first pass therefore writes 10 and
    // the second is refused, so a false answer does not mean that nothing was written.
    divisao.linhas = {{{}, QStringLiteral("MB"), QStringLiteral("Multibanco"), QStringLiteral("10")},
                      {{}, QStringLiteral("CH"), QStringLiteral("Cheque"), QStringLiteral("20")}};
    l.lvwPagaComo = &divisao;
    EXPECT_FALSE(MovCaixa::LancaMovCaixa(l));
    EXPECT_EQ(caixa({"Ano", "Numero", "PagaComo", "ValorTotal"}).last(), QStringLiteral("2027|00000002|MB|10"));
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 5);
}

// A refund method still writes its row and answers true, but with the effect stored as NA. An
// effect NA given by the caller is different: it writes no row and answers false.
TEST_P(MovCaixaTest, ARefundMethodMovesNothing)
{
    const struct
    {
        const char *name;
        QString pagaComo;
        QString afecta;
        QString guardado;
    } cases[] = {
        {"refundReceipt", QStringLiteral("RE"), QStringLiteral("R+"), QStringLiteral("NA")},
        {"refundPayment", QStringLiteral("RE"), QStringLiteral("P+"), QStringLiteral("NA")},
        {"cashPayment", QStringLiteral("NU"), QStringLiteral("P+"), QStringLiteral("P+")},
        {"unknownMethodIsNoRefund", QStringLiteral("ZZ"), QStringLiteral("R+"), QStringLiteral("R+")},
    };
    // A number for each case keeps them apart, as two of them share the method RE and would
    // otherwise collide as one document.
    int numero = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MovCaixa::Lancamento l = documento();
        l.strNumero = QString::number(++numero);
        l.strPagaComo = c.pagaComo;
        l.strAfecta = c.afecta;
        EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
        EXPECT_EQ(caixa({"Afecta"}).last(), c.guardado);
    }
}

TEST_P(MovCaixaTest, AmountsAreConvertedAndRoundedBySessionAndSelfAssessedVatByTheCashSettings)
{
    // Money is bound through QVariant::fromValue because it is a type of its own, which celula()
    // later recognises by the same type id.
    exec(QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, Taxa, TaxaInerente) VALUES ('IC', 'Intra', ?, ?)"),
         {QVariant::fromValue(Money(23)), QVariant::fromValue(Money(23))});
    // A rate of 2 divides the document's amounts by two.
    exec(QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES ('D', 'USD', ?)"),
         {QVariant::fromValue(Money(2))});
    Session &s = Session::instance();
    s.lngCaiDecDescGeral = 1;
    s.lngCaiArreDescGeral = 2; // truncated to 1 decimal
    // With one decimal, a discount of 10.19 is cut to 10.1 rather than rounded to 10.2.
    s.lngCaiDecTotalGeral = 0;
    // With no decimals, a total of 90.01 goes up to 91. Bracket amounts follow neither setting:
    // 100.125 is stored as 100.13.
    s.lngCaiArreTotalGeral = 3; // up to a whole unit
    const struct
    {
        const char *name;
        QString cambio;
        QString armazem;
        QString tabIva;
        Money valor, desconto, total;
        // For IC at 23, a base of 90 gives 20.7 of self-assessed VAT. In currency D the amounts
        // 100, 10 and 90 become 50, 5 and 45, and the VAT follows the converted 45: 10.35.
        // Currency Z has no rate, so ValCambio is 0 and the amounts stay undivided.
        QString linha; // Cambio|ValCambio|Armazem|Valor1|Desconto1|ValorTotal|IvaIntra1
    } cases[] = {
        {"blankCurrencyAndWarehouse", {}, {}, QStringLiteral("IC"), Money(100), Money(10), Money(90),
         QStringLiteral("E|1|001|100|10|90|20.7")},
        {"roundedUnconverted", QStringLiteral("E"), QStringLiteral("002"), QStringLiteral("01"),
         Money::fromText(QStringLiteral("100.125")), Money::fromText(QStringLiteral("10.19")),
         Money::fromText(QStringLiteral("90.01")), QStringLiteral("E|1|002|100.13|10.1|91|0")},
        {"convertedToTheBase", QStringLiteral("D"), {}, QStringLiteral("IC"), Money(100), Money(10), Money(90),
         QStringLiteral("D|2|001|50|5|45|10.35")},
        {"currencyWithoutRate", QStringLiteral("Z"), {}, QStringLiteral("NO"), Money(100), Money(0), Money(100),
         QStringLiteral("Z|0|001|100|0|100|0")},
    };
    int numero = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MovCaixa::Lancamento l = documento();
        l.strNumero = QString::number(++numero);
        l.strCambio = c.cambio;
        l.strArmazem = c.armazem;
        l.strTabIva[0] = c.tabIva;
        l.curValor[0] = c.valor;
        l.curDesconto[0] = c.desconto;
        l.curTotal = c.total;
        // The stored row is converted and rounded while the log is not: for currency D the row has
        // a total of 45 and the entry 90.
        EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
        EXPECT_EQ(caixa({"Cambio", "ValCambio", "Armazem", "Valor1", "Desconto1", "ValorTotal", "IvaIntra1"}).last(),
                  c.linha);
        // The log holds the total as given.
        EXPECT_EQ(linhas(QStringLiteral("LogGeral"), {QStringLiteral("Valor")}).last().value(QStringLiteral("Valor"))
                      .value<Money>(),
                  c.total);
    }
}

TEST_P(MovCaixaTest, TheStampIsTheCallersOnlyWhenAfter2000WithHourMinuteAndSecond)
{
    // Its hour, minute and second are all non-zero, so it is kept; each refused case below changes
    // one part of it.
    const QDateTime dado(QDate(2026, 3, 15), QTime(10, 15, 7));
    const struct
    {
        const char *name;
        QDateTime datDataSys;
        // True when the row must keep the caller's stamp; false when the server's time takes its
        // place.
        bool doChamador;
    } cases[] = {
        {"kept", dado, true},
        {"none", QDateTime(), false},
        {"zeroSecond", QDateTime(QDate(2026, 3, 15), QTime(10, 15, 0)), false},
        {"zeroMinute", QDateTime(QDate(2026, 3, 15), QTime(10, 0, 7)), false},
        {"zeroHour", QDateTime(QDate(2026, 3, 15), QTime(0, 15, 7)), false},
        {"year2000", QDateTime(QDate(2000, 12, 31), QTime(10, 15, 7)), false},
        {"year2001", QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1)), true},
    };
    int numero = 0;
    // Any zero part refuses the whole stamp, so a real 10:00:07 is also replaced by the server's
    // time. The last two cases stand on either side of the year limit, and 2001-01-01 01:01:01 is
    // the earliest stamp that can be kept.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MovCaixa::Lancamento l = documento();
        l.strNumero = QString::number(++numero);
        l.datDataSys = c.datDataSys;
        // The server's time before and after the call encloses a stamp that the posting took
        // itself, with no need for an exact value.
        const QDateTime antes = Orbo::Get_DataSysServer(&principal());
        EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
        const QDateTime depois = Orbo::Get_DataSysServer(&principal());
        const QVariantMap linha =
            linhas(QStringLiteral("MovCaixa"), {QStringLiteral("DataSys"), QStringLiteral("Hora")}).last();
        const QDateTime guardado = linha.value(QStringLiteral("DataSys")).toDateTime();
        if (c.doChamador) {
            EXPECT_EQ(guardado, c.datDataSys);
        } else {
            EXPECT_GE(guardado, antes);
            EXPECT_LE(guardado, depois);
        }
        // Hora is taken from the stamp that was stored, whichever it was: the kept 10:15:07 gives
        // 10:15.
        EXPECT_EQ(linha.value(QStringLiteral("Hora")).toString(), guardado.toString(QStringLiteral("HH:mm")));
    }
}

TEST_P(MovCaixaTest, RowsAndLogEntriesBelongToTheCallersTransaction)
{
    // A connection of the caller's own, in a transaction: a rollback takes
    // both away; a commit keeps both.
    auto ligacao = std::make_shared<Connection>();
    // Opened on the same company database, so that what it commits is what contagem() finds.
    ASSERT_TRUE(ligacao->open(server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), adminPassword()));
    MovCaixa::Lancamento l = documento();
    l.connLiga = ligacao;
    ASSERT_TRUE(ligacao->beginTrans());
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    // Counted on ligacao itself, because the entry is not yet committed and other connections
    // cannot be relied on to see it.
    EXPECT_EQ(ligacao->scalar(QStringLiteral("SELECT COUNT(*) FROM LogGeral")).toLongLong(), 1);
    ASSERT_TRUE(ligacao->rollbackTrans());
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 0);
    EXPECT_EQ(contagem(QStringLiteral("LogGeral")), 0);

    ASSERT_TRUE(ligacao->beginTrans());
    // The same document is accepted again because the rollback also removed the row that would
    // have marked it as posted.
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    ASSERT_TRUE(ligacao->commitTrans());
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 1);
    EXPECT_EQ(contagem(QStringLiteral("LogGeral")), 1);

    // A closed connection is replaced by connPrincipal.
    ligacao->close();
    // A new number, since 00000001 is now committed and would be refused as a duplicate.
    l.strNumero = QStringLiteral("00000002");
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 2);
}

TEST_P(MovCaixaTest, AFailureReachesTheCallerWhoseTransactionRollsBack)
{
    // In the caller's transaction on connPrincipal, as the closing posts: a
    // document, then a first cash entry, then one that fails. The error
    // reaches the caller, the dialog stays loaded, and the caller's rollback
    // takes everything away.
    frmLancMovCaixa::instance();
    ASSERT_TRUE(principal().beginTrans());
    // This row stands for the closing's own work; it must be gone after the rollback together with
    // the cash entry.
    exec(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano) VALUES ('FA', '00000001', '2026')"));
    MovCaixa::Lancamento l = documento();
    l.strPagaComo = QStringLiteral("CH");
    EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
    EXPECT_EQ(contagem(QStringLiteral("LogGeral")), 1);

    // The successful posting above unloaded the dialog, so it is loaded again to see what a
    // failing one does.
    frmLancMovCaixa::instance();
    // CH is already posted in this transaction; with another method the call cannot simply end as
    // a duplicate.
    l.strPagaComo = QStringLiteral("MB");
    // A date that is no date fails before anything is read or written.
    l.strData = QStringLiteral("2026-02-30");
    // The text has the form of a date but names a day that February does not have. As no statement
    // is sent, the transaction stays usable for the rename that follows.
    EXPECT_THROW(MovCaixa::LancaMovCaixa(l), DatabaseError);
    // A statement the server refuses fails the transaction on PostgreSQL.
    l.strData = QStringLiteral("2026-03-15");
    // The rename is part of the transaction too, so the rollback gives the table its name back and
    // MovCaixa can be counted at the end.
    exec(QStringLiteral("ALTER TABLE MovCaixa RENAME TO MovCaixaFora"));
    // Written out instead of EXPECT_THROW because the error carried by the exception is examined
    // as well.
    try {
        MovCaixa::LancaMovCaixa(l);
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError &erro) {
        EXPECT_TRUE(erro.error().isError());
    }
    // Unloading happens on a normal return, also when the answer is false, but not when an
    // exception leaves the posting.
    EXPECT_TRUE(frmLancMovCaixa::isLoaded());
    EXPECT_TRUE(principal().rollbackTrans());
    EXPECT_EQ(contagem(QStringLiteral("MovCliente")), 0);
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 0);
    EXPECT_EQ(contagem(QStringLiteral("LogGeral")), 0);
    // The dialog's instance is not tied to this test, so it is unloaded here rather than left for
    // the next one.
    frmLancMovCaixa::Unload();
}

TEST_P(MovCaixaTest, HostileTextsAreStoredAndLoggedWhole)
{
    QList<HostileInput> textos = hostileInputs();
    textos.append({"semicolon", QStringLiteral("a;b'; DROP TABLE MovCaixa; --")});
    textos.append({"cyrillicAndHan", QStringLiteral("Пётр 船")});
    int numero = 0;
    for (const HostileInput &h : std::as_const(textos)) {
        SCOPED_TRACE(h.name);
        MovCaixa::Lancamento l = documento();
        // The running number makes each document unique, so a repeated text is not refused as
        // already posted.
        l.strNumero = h.text + QString::number(++numero);
        l.strCaixa = h.text;
        l.strObserva = h.text;
        l.strNomeEntidade = h.text;
        l.strDescricaoLog = h.text;
        // A method unknown to the tables is no refund and does not stop the posting, so any text
        // can stand here.
        l.strPagaComo = h.text;
        l.strTabIva[0] = h.text;
        EXPECT_TRUE(MovCaixa::LancaMovCaixa(l));
        const QVariantMap linha =
            linhas(QStringLiteral("MovCaixa"), {QStringLiteral("Numero"), QStringLiteral("Caixa"),
                                                QStringLiteral("Observa"), QStringLiteral("NomeEntidade"),
                                                QStringLiteral("PagaComo"), QStringLiteral("TabIva1")})
                .last();
        // Numero alone differs from the text, by the running number added to it.
        for (const QString &coluna : linha.keys())
            EXPECT_EQ(linha.value(coluna).toString(), coluna == QLatin1String("Numero") ? l.strNumero : h.text)
                << coluna.toStdString();
        const QVariantMap registo =
            linhas(QStringLiteral("LogGeral"),
                   {QStringLiteral("Numero"), QStringLiteral("Produto"), QStringLiteral("Descricao")})
                .last();
        EXPECT_EQ(registo.value(QStringLiteral("Numero")).toString(), l.strNumero);
        // The cash desk is logged as Produto and strDescricaoLog as Descricao, so the same text is
        // followed by two ways into the log.
        EXPECT_EQ(registo.value(QStringLiteral("Produto")).toString(), h.text);
        EXPECT_EQ(registo.value(QStringLiteral("Descricao")).toString(), h.text);
    }
}

WK_DB_ENGINES(MovCaixaTest);

} // namespace
} // namespace wk
