// Bar codes of product lines: the code of a product's combination, numbered
// under the company's lock, and the product and attributes read back from it.
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/SessionTables.h"
#include "startup/StartupTables.h"
#include "support/DbTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// One line: product, garment attributes (colour and size; the others "X"),
// batch and dates, bar code.
struct Linha
{
    // Every field has a default, so a test names just what matters to it. The defaults AZ and M
    // also make linha() and novo() agree: a line added and a code asked for with the same Linha
    // describe the same combination.
    QString codigo = {};
    QString cor = QStringLiteral("AZ");
    QString tamanho = QStringLiteral("M");
    QString lote = {};
    QString fabrico = {};
    QString validade = {};
    QString barras = {};
};

// Runs the numbering on conn, which is also Orbo's principal connection, while the checks read
// through db(), a second connection to the same database. What the checks see has therefore been
// committed. SetUp() leaves bar codes switched on, an unlocked LockCli and five products with
// different flags; linha() adds stock lines, novo() asks for a code and codigos() reads back what
// was stamped.
class OrboCodigosBarrasTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        // A skip or fatal failure in the base SetUp() returns from that function but not from this
        // one, so it is tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        // Assigned after Session::reset(), because the variable lives in the session. The calls
        // made through novo() pass no connection and depend on it.
        Orbo::connPrincipal() = conn;
        QList<TableSpec> tables{SessionTables::paramGeral(), StartupTables::lockCli(), DataTables::movProduto()};
        // The lookup tables come as one list; Produtos is the one these tests need, as it holds
        // the Lote and Referencia flags that decide how a product is combined.
        for (const TableSpec &t : LookupTables::produtos()) {
            if (t.name == u"Produtos")
                tables << t;
        }
        createTables(tables);
        // The value '1' switches bar codes on; SwitchedOffReadsNoLine shows that other values, or
        // no row at all, switch them off.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (CodigoBarras) VALUES ('1')")));
        // The single lock row starts at 0. After a committed numbering it reads 1, which
        // NumbersInsideTheCallersTransaction uses to tell a committed lock from one rolled back.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LockCli (Tmp) VALUES (0)")));
        // P1 plain, P2 by batches, P3 by reference, P4 both, P5 never moved.
        for (const auto &[codigo, lote, referencia] :
             {std::tuple{"P1", 0, 0}, std::tuple{"P2", 1, 0}, std::tuple{"P3", 0, 1}, std::tuple{"P4", 1, 1},
              std::tuple{"P5", 0, 0}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, Lote, Referencia) VALUES (?, 'x', ?, ?)"),
                {QString::fromLatin1(codigo), lote, referencia}));
    }
    void TearDown() override
    {
        // The fixture gives up its reference and the session is reset before the base class tears
        // the database down.
        conn.reset();
        Session::reset();
        DbTestEnv::TearDown();
    }

    // Adds one line of document FT. The attributes that Linha lacks are stored as 'X', the same
    // value novo() passes, or the two would not match. A failed ASSERT here returns from linha()
    // and not from the test, which goes on with the failure recorded.
    void linha(const Linha &l, const QString &numero = QStringLiteral("00000001"))
    {
        // NumRegisto is not among the columns: the database numbers the lines, and codigos() sorts
        // by that number.
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Codigo, estacao, sexo, referencia, modelo, cor, "
                           "tamanho, comprimento, fornece, Lote, DataFabrico, DataValidade, CodigoBarras) "
                           "VALUES ('FT', ?, ?, 'X', 'X', 'X', 'X', ?, ?, 'X', 'X', ?, ?, ?, ?)"),
            {numero, l.codigo, l.cor, l.tamanho, l.lote, l.fabrico, l.validade, l.barras}));
    }

    // The bar codes of the lines, in the order they were added.
    QStringList codigos()
    {
        Recordset rs;
        QStringList out;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT CodigoBarras FROM MovProduto ORDER BY NumRegisto")));
        // isOpen() is tested first, so a query that fails gives an empty list after the EXPECT has
        // reported it. ASSERT cannot be used in a function that returns a value.
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext())
            out << rs.text(QStringLiteral("CodigoBarras"));
        return out;
    }

    // Asks for the code of the combination a Linha describes; barras and the document number play
    // no part. With apenasLeitura a code already stamped is answered, but no new one is made.
    static QString novo(const Linha &l, bool apenasLeitura = false)
    {
        // The order is product, four attributes, colour, size, two more attributes, batch and the
        // two dates. They are nearly all strings, so a swapped pair would compile and simply match
        // no line.
        return Orbo::CodigoBarras_Retorna_NovoCodigoBarras(l.codigo, QStringLiteral("X"), QStringLiteral("X"),
                                                           QStringLiteral("X"), QStringLiteral("X"), l.cor, l.tamanho,
                                                           QStringLiteral("X"), QStringLiteral("X"), l.lote, l.fabrico,
                                                           l.validade, apenasLeitura);
    }

    std::shared_ptr<Connection> conn;
};

TEST_P(OrboCodigosBarrasTest, NumbersFromTheGreatestDigitsOnlyCode)
{
    const struct
    {
        const char *name;
        QStringList existentes; // codes on lines of another product
        // The answer expected for P1, also stamped on both of its lines. The usual form is 654321
        // and the number in nine digits: 77 on another line gives 78, so 654321000000078. Ten
        // digits are not cut, so 1234567890 gives 6543211234567891. The twenty nines exceed a
        // 64-bit integer; they still count up by one, to 21 digits without the prefix.
        QString novo;
    } cases[] = {
        {"firstOfTheCompany", {}, QStringLiteral("654321000000001")},
        {"after41", {QStringLiteral("654321000000041")}, QStringLiteral("654321000000042")},
        {"after77TypedElsewhere", {QStringLiteral("77")}, QStringLiteral("654321000000078")},
        {"numericNotTextOrder", {QStringLiteral("9"), QStringLiteral("654321000000042"), QStringLiteral("9")},
         QStringLiteral("654321000000043")},
        {"lettersIgnored", {QStringLiteral("ABC999"), QStringLiteral("12"), QStringLiteral("99X")},
         QStringLiteral("654321000000013")},
        {"leadingZeros", {QStringLiteral("000000000000099"), QStringLiteral("98")}, QStringLiteral("654321000000100")},
        {"longerNumberKeptWhole", {QStringLiteral("1234567890")}, QStringLiteral("6543211234567891")},
        {"beyondInt64", {QStringLiteral("99999999999999999999")}, QStringLiteral("100000000000000000000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The next number comes from the greatest code in the whole table, so a code left by the
        // case before would change the result of this one.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM MovProduto")));
        // PX is not in Produtos. Its codes count all the same: the greatest number is sought over
        // the lines of other products too.
        for (const QString &existente : c.existentes)
            linha({.codigo = QStringLiteral("PX"), .barras = existente});
        // P1 is combined by its code alone: both documents, whatever the
        // colour, get the new code.
        linha({.codigo = QStringLiteral("P1")}, QStringLiteral("00000001"));
        linha({.codigo = QStringLiteral("P1"), .cor = QStringLiteral("VM")}, QStringLiteral("00000002"));
        EXPECT_EQ(novo({.codigo = QStringLiteral("P1")}), c.novo);
        QStringList esperado = c.existentes;
        // The existing codes were inserted first and must come back unchanged, followed by the
        // same new code on each of the two P1 lines.
        esperado << c.novo << c.novo;
        EXPECT_EQ(codigos(), esperado);
    }
}

TEST_P(OrboCodigosBarrasTest, CombinationsOfAProduct)
{
    const Linha l1{.codigo = QStringLiteral("P2"), .lote = QStringLiteral("L1"),
                   .fabrico = QStringLiteral("2024-01-31"), .validade = QStringLiteral("2025-01-31")};
    // Differs from l1 in the batch alone, so a code given to l1 that also reached this line would
    // show that the batch was ignored.
    Linha l2 = l1;
    l2.lote = QStringLiteral("L2");
    const Linha azul{.codigo = QStringLiteral("P3")};
    const Linha vermelho{.codigo = QStringLiteral("P3"), .cor = QStringLiteral("VM")};
    // P4 has both flags. These two lines share their attributes and differ in batch, so one code
    // on both proves that the batch is left out of the combination.
    Linha ambos1{.codigo = QStringLiteral("P4"), .lote = QStringLiteral("L1")};
    Linha ambos2{.codigo = QStringLiteral("P4"), .lote = QStringLiteral("L2")};
    // Being the greatest code in the table, 500 makes the numbers below start at 501. The other P1
    // line, added last, has no code although its combination has one.
    Linha ja{.codigo = QStringLiteral("P1"), .barras = QStringLiteral("654321000000500")};
    for (const Linha &l : {l1, l2, azul, vermelho, ambos1, ambos2, ja, Linha{.codigo = QStringLiteral("P1")}})
        linha(l);
    // A line without a code; codigos() returns an empty text for it.
    const QString v = QString();

    // Read-only never writes.
    EXPECT_EQ(novo(l1, true), QString());
    EXPECT_EQ(codigos(), QStringList({v, v, v, v, v, v, QStringLiteral("654321000000500"), v}));

    // By batch and dates; by attributes; both flags: the attributes only.
    EXPECT_EQ(novo(l1), QStringLiteral("654321000000501"));
    // Each call counts on from the one before: 501 went to the batch L1, 502 goes to the red P3
    // and 503 to both P4 lines. The blue P3 stays without a code, since its colour makes it
    // another combination.
    EXPECT_EQ(novo(vermelho), QStringLiteral("654321000000502"));
    EXPECT_EQ(novo(ambos1), QStringLiteral("654321000000503"));
    // A combination that has a code answers it and stamps nothing more.
    EXPECT_EQ(novo(Linha{.codigo = QStringLiteral("P1")}), QStringLiteral("654321000000500"));
    // The same read-only call that gave nothing above now finds the 501 stamped in between.
    EXPECT_EQ(novo(l1, true), QStringLiteral("654321000000501"));
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("654321000000501"), v, v, QStringLiteral("654321000000502"),
                                      QStringLiteral("654321000000503"), QStringLiteral("654321000000503"),
                                      QStringLiteral("654321000000500"), v}));

    // Never moved, unknown, hostile: no code, no line changed.
    const QStringList antes = codigos();
    // P5 is a product without lines and P9 is in no table. Neither gives the numbering a line to
    // stamp, so no number may be used up on them.
    for (const QString &produto : QStringList{QStringLiteral("P5"), QStringLiteral("P9")} + hostileTexts()) {
        // Cut to 20 characters to keep the failure trace readable when a text is long.
        SCOPED_TRACE(produto.left(20).toStdString());
        EXPECT_EQ(novo(Linha{.codigo = produto}), QString());
    }
    Linha hostil = l1;
    // No line has this batch, and the percent sign must be compared as a character like the
    // others.
    hostil.lote = QStringLiteral("50%");
    EXPECT_EQ(novo(hostil), QString());
    EXPECT_EQ(codigos(), antes);
}

TEST_P(OrboCodigosBarrasTest, NumbersInsideTheCallersTransaction)
{
    // The greatest number is 77, so both numberings below expect 78.
    linha({.codigo = QStringLiteral("P1"), .barras = QStringLiteral("77")});
    linha({.codigo = QStringLiteral("P3")});

    // The caller's transaction holds the lock and the stamp: undone with it.
    std::shared_ptr<Connection> liga = conn;
    // liga is another pointer to the same Connection as conn. The function finds the transaction
    // already open and must neither commit it nor end it.
    ASSERT_TRUE(liga->beginTrans());
    EXPECT_EQ(Orbo::CodigoBarras_Retorna_NovoCodigoBarras(QStringLiteral("P3"), "X", "X", "X", "X", "AZ", "M", "X",
                                                          "X", {}, {}, {}, false, liga),
              QStringLiteral("654321000000078"));
    // The function has returned, yet db() still reads 0: the lock was taken but not committed, and
    // its fate is left to the caller.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tmp FROM LockCli")).toInt(), 0) << "another connection sees no lock";
    ASSERT_TRUE(liga->rollbackTrans());
    // The rollback took the stamp away with the lock, which is why 78 is free to be given again
    // below.
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("77"), QString()}));

    // Without one it takes its own, committed; a missing connection is
    // connPrincipal, handed back.
    std::shared_ptr<Connection> nenhuma;
    EXPECT_EQ(Orbo::CodigoBarras_Retorna_NovoCodigoBarras(QStringLiteral("P3"), "X", "X", "X", "X", "AZ", "M", "X",
                                                          "X", {}, {}, {}, false, nenhuma),
              QStringLiteral("654321000000078"));
    // The parameter is a reference, so the null variable passed in comes back pointing to the
    // principal connection.
    EXPECT_EQ(nenhuma, conn);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tmp FROM LockCli")).toInt(), 1);
    EXPECT_EQ(codigos(), QStringList({QStringLiteral("77"), QStringLiteral("654321000000078")}));

    // A statement that fails reaches the caller; its own transaction is
    // rolled back.
    linha({.codigo = QStringLiteral("P2"), .lote = QStringLiteral("L1")});
    // Without the lock table a new number cannot be made. The P2 line has no code yet, so the call
    // gets as far as the lock and fails there.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE LockCli")));
    EXPECT_THROW(novo({.codigo = QStringLiteral("P2"), .lote = QStringLiteral("L1")}), DatabaseError);
    EXPECT_FALSE(conn->inTransaction());
    // The newest line is the P2 one just added; it must still be without a code after the failure.
    EXPECT_EQ(codigos().last(), QString());
}

TEST_P(OrboCodigosBarrasTest, ReadsTheProductBack)
{
    linha({.codigo = QStringLiteral("P2"), .cor = QStringLiteral("VM"), .tamanho = QStringLiteral("XL"),
           .lote = QStringLiteral("L1"), .fabrico = QStringLiteral("2024-01-31"),
           .validade = QStringLiteral("2025-01-31"), .barras = QStringLiteral("654321000000001")});
    linha({.codigo = QStringLiteral("O'Neil"), .barras = QStringLiteral("50%")});

    // Twelve outputs filled with a marker, so that an output the function left alone can be told
    // from one it set to an empty text.
    QStringList saida(12, QStringLiteral("antes"));
    // Hands the twelve elements over by reference, in the order of the expected list below:
    // product, four attributes, colour, size, two attributes, batch and the two dates.
    const auto referencias = [&](const QString &barras) {
        return Orbo::CodigoBarras_Retorna_Referencias(barras, saida[0], saida[1], saida[2], saida[3], saida[4],
                                                      saida[5], saida[6], saida[7], saida[8], saida[9], saida[10],
                                                      saida[11]);
    };
    EXPECT_TRUE(referencias(QStringLiteral("654321000000001")));
    EXPECT_EQ(saida, QStringList({"P2", "X", "X", "X", "X", "VM", "XL", "X", "X", "L1", "2024-01-31", "2025-01-31"}));
    EXPECT_EQ(Orbo::CodigoBarras_Retorna_CodigoProduto(QStringLiteral("654321000000001")), QStringLiteral("P2"));
    // A percent sign in a stored code is matched as itself, and the quote in the product code
    // comes back intact.
    EXPECT_EQ(Orbo::CodigoBarras_Retorna_CodigoProduto(QStringLiteral("50%")), QStringLiteral("O'Neil"));

    // 6543% and 65432_000000001 would both match 654321000000001 if the search took patterns.
    // O'Neil is a product here and not a bar code, so it must not be found either.
    const struct
    {
        const char *name;
        QString barras;
    } missing[] = {
        {"blank", QStringLiteral("   ")},     {"unknown", QStringLiteral("654321000000002")},
        {"wildcard", QStringLiteral("6543%")}, {"underscore", QStringLiteral("65432_000000001")},
        {"quote", QStringLiteral("O'Neil")},   {"long", QString(10000, u'6')},
        {"greek", QStringLiteral("Ωμέγα 船")},
    };
    // The successful read above overwrote the markers; they are put back so that the loop can show
    // that a code not found changes none of the outputs.
    saida.fill(QStringLiteral("antes"));
    for (const auto &c : missing) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(referencias(c.barras));
        EXPECT_EQ(saida, QStringList(12, QStringLiteral("antes")));
        EXPECT_EQ(Orbo::CodigoBarras_Retorna_CodigoProduto(c.barras), QString());
    }
}

TEST_P(OrboCodigosBarrasTest, SwitchedOffReadsNoLine)
{
    // Without the stock lines table any read of it would fail.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE MovProduto")));
    QStringList saida(12);
    // Just the exact text 1 switches the codes on: a leading blank, a letter and an empty value
    // all count as off.
    for (const char *valor : {"0", "", "S", " 1"}) {
        SCOPED_TRACE(valor);
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE ParamGeral SET CodigoBarras=?"), {QString::fromLatin1(valor)}));
        EXPECT_EQ(novo({.codigo = QStringLiteral("P1")}), QString());
        EXPECT_EQ(Orbo::CodigoBarras_Retorna_CodigoProduto(QStringLiteral("654321000000001")), QString());
        EXPECT_FALSE(Orbo::CodigoBarras_Retorna_Referencias(QStringLiteral("654321000000001"), saida[0], saida[1],
                                                            saida[2], saida[3], saida[4], saida[5], saida[6],
                                                            saida[7], saida[8], saida[9], saida[10], saida[11]));
    }
    // With no parameter row there is no setting to read, and that counts as off too.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
    EXPECT_EQ(novo({.codigo = QStringLiteral("P1")}), QString());
}

// Gives the TEST_P cases above the database engines they run on; without it they would have no
// parameter to run with.
WK_DB_ENGINES(OrboCodigosBarrasTest);

} // namespace
} // namespace wk
