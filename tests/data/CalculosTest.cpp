// What a code typed in a product field stands for: the product's own code, a
// bar code, a supplier's reference, and the company's conversion procedure.
#include "common/Session.h"
#include "data/Calculos.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StoredProcedures.h"

#include "RulesTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Resolves typed codes through Calculos::ObterCodigoProduto against three small tables seeded for
// each test: products, bar codes and supplier references. The first test goes through the
// conversion procedure that SetUp registers and checks that looking up a code adds or removes no
// rows. The second replaces that procedure, makes it fail, removes it and finally closes the
// connection, to show which source answers next. The registered procedure lives in
// StoredProcedures, outside the fixture, so SetUp and TearDown have to keep it in step with each
// test.
const QString kParafuso = QStringLiteral("000000000000045");
const QString kBarras = QStringLiteral("5601234567890");

class CalculosTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables;
        // Of the tables declared for products only those whose names start with Produtos are
        // created; the three filled below are among them.
        for (const TableSpec &t : LookupTables::produtos()) {
            if (t.name.startsWith(QStringLiteral("Produtos")))
                tables << t;
        }
        createTables(tables);
        for (const auto &[codigo, descricao] : {std::pair{kParafuso, QStringLiteral("Parafuso")},
                                                 std::pair{QStringLiteral("P-100"), QStringLiteral("Porca")},
                                                 std::pair{QStringLiteral("O'Neil"), QStringLiteral("Anilha")}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
                                     {codigo, descricao}));
        // "P-100" is a product and also a bar code of another product.
        for (const auto &[barras, base] : {std::pair{kBarras, kParafuso}, std::pair{QStringLiteral("P-100"), kParafuso},
                                           std::pair{QStringLiteral("ABC"), QStringLiteral("P-100")}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO ProdutosCodigosBarras (CodigoBarras, ProdutoBase) VALUES (?, ?)"),
                {barras, base}));
        // The single supplier reference: REF-9 leads to P-100 only together with supplier
        // 0000000007.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ProdutosOutrosDados (Produto, Fornecedor, RefProduto) "
                                                "VALUES ('P-100', '0000000007', 'REF-9')")));
        Calculos::RegistaProcedimentos();
    }
    void TearDown() override
    {
        // The registration is static and outlives the fixture object, so a procedure left by one
        // test would answer in the next.
        StoredProcedures::remove(QStringLiteral("ConverteCodigoProduto"));
        RulesTestEnv::TearDown();
    }

    // Joins the three row counts into one text, "3/3/1" for the rows SetUp inserts, so that a
    // single comparison covers all three tables.
    QString rows()
    {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Produtos) || '/' || "
                                          "(SELECT COUNT(*) FROM ProdutosCodigosBarras) || '/' || "
                                          "(SELECT COUNT(*) FROM ProdutosOutrosDados)"))
            .toString();
    }
};

TEST_P(CalculosTest, ResolvesTheTypedCode)
{
    const struct
    {
        const char *name;
        QString typed, supplier;
        // Asks for the typed text to be read as a reference of the supplier. It takes effect only
        // with a supplier that is not blank: REF-9 with the flag off comes back as typed. With
        // both given, a text that is neither a reference nor a bar code gives an empty result
        // instead of the typed text.
        bool reference;
        QString result;
    } cases[] = {
        {"ownCode", kParafuso, {}, false, kParafuso},
        {"barCode", kBarras, {}, false, kParafuso},
        {"aProductIsNotReadAsBarCode", QStringLiteral("P-100"), {}, false, QStringLiteral("P-100")},
        {"unknownAsTyped", QStringLiteral("XYZ"), {}, false, QStringLiteral("XYZ")},
        {"supplierReference", QStringLiteral("REF-9"), QStringLiteral("0000000007"), true, QStringLiteral("P-100")},
        {"supplierReferenceMissing", QStringLiteral("REF-1"), QStringLiteral("0000000007"), true, {}},
        {"supplierReferenceMissingButBarCode", kBarras, QStringLiteral("0000000007"), true, kParafuso},
        {"supplierWithoutTheFlag", QStringLiteral("REF-9"), QStringLiteral("0000000007"), false,
         QStringLiteral("REF-9")},
        {"flagWithoutSupplier", kBarras, QStringLiteral("  "), true, kParafuso},
        {"quote", QStringLiteral("O'Neil"), {}, false, QStringLiteral("O'Neil")},
        {"quoteAsSupplier", QStringLiteral("REF-9"), QStringLiteral("O'Neil"), true, {}},
        {"percent", QStringLiteral("50%"), QStringLiteral("50%"), true, {}},
        {"underscore", QStringLiteral("a_b"), {}, false, QStringLiteral("a_b")},
        {"long", QString(10000, u'x'), {}, false, QString(10000, u'x')},
        {"greek", QStringLiteral("Ωμέγα"), {}, false, QStringLiteral("Ωμέγα")},
    };
    const QString before = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An expected {} is a null QString, which compares equal to an empty one, so either form
        // of "nothing found" passes.
        EXPECT_EQ(Calculos::ObterCodigoProduto(c.typed, c.supplier, c.reference), c.result);
    }
    EXPECT_EQ(rows(), before);

    // The procedure hands its answer back as the column Produto.
    Recordset rs;
    ASSERT_TRUE(db().callProcedure(QStringLiteral("ConverteCodigoProduto"), {kBarras}, &rs));
    EXPECT_EQ(rs.text(QStringLiteral("Produto")), kParafuso);
}

// The steps build on each other and their order matters: each leaves the procedure in the state
// the next expectations need, and the connection is closed last because no lookup can work after
// it.
TEST_P(CalculosTest, TheBarCodeTableAnswersWhenTheProcedureDoesNot)
{
    // Leaves out the supplier and the flag, so only the procedure, the products and the bar codes
    // take part.
    const auto resolve = [](const QString &typed) { return Calculos::ObterCodigoProduto(typed); };

    // A conversion of the company's own: a product it gives back is taken
    // as it is, the bar codes are not read.
    StoredProcedures::add(QStringLiteral("ConverteCodigoProduto"),
                          [](Connection &, const QVariantList &params, StoredProcedures::Result *result) {
                              result->columns = {QStringLiteral("Produto")};
                              // ABC is also the bar code of P-100. Answering kParafuso for it
                              // makes the two sources differ, so the result tells which one was
                              // used.
                              result->rows = {{params.value(0).toString() == u"ABC" ? kParafuso : QStringLiteral("ZZZ")}};
                              return true;
                          });
    EXPECT_EQ(resolve(QStringLiteral("ABC")), kParafuso);
    // What is no product: the bar code of the typed code, else its answer.
    EXPECT_EQ(resolve(kBarras), kParafuso);
    // XYZ has no bar code and ZZZ is not in Produtos, yet the procedure's answer wins over the
    // typed text.
    EXPECT_EQ(resolve(QStringLiteral("XYZ")), QStringLiteral("ZZZ"));

    // A procedure that fails or is missing: the typed code, then the bar codes.
    StoredProcedures::add(QStringLiteral("ConverteCodigoProduto"),
                          [](Connection &, const QVariantList &, StoredProcedures::Result *) { return false; });
    // The same ABC gave kParafuso while the procedure answered; now its bar code row leads to
    // P-100.
    EXPECT_EQ(resolve(QStringLiteral("ABC")), QStringLiteral("P-100"));
    EXPECT_EQ(resolve(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    StoredProcedures::remove(QStringLiteral("ConverteCodigoProduto"));
    EXPECT_EQ(resolve(kBarras), kParafuso);
    EXPECT_EQ(resolve(kParafuso), kParafuso);

    // No connection: the typed code.
    Orbo::connPrincipal()->close();
    // This bar code gave kParafuso in every state above, so getting it back unchanged shows that
    // no table was consulted.
    EXPECT_EQ(resolve(kBarras), kBarras);
}

WK_DB_ENGINES(CalculosTest);

} // namespace
} // namespace wk
