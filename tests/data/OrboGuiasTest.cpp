// Delivery notes against their returns and the client documents that satisfy
// them, on both engines: whether a note is still active, whether a line was
// returned, and the quantity still available to a new document.
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <vector>

namespace wk {
namespace {

// The note of most cases: GT 00000001 of 2024, dated 5 March.
constexpr const char *kTipo = "GT";
constexpr const char *kNumero = "00000001";
constexpr const char *kAno = "2024";
constexpr const char *kData = "2024-03-05";

// A MovProduto line; by default a line of the note (closed client delivery
// note issuing 1 of P1, order number 1).
struct Linha
{
    // Cases override these defaults with designated initializers, which must name the fields in
    // this order. A new field therefore has to go where existing cases still compile.
    const char *tipo = kTipo;
    const char *numero = kNumero;
    const char *ano = kAno;
    const char *data = kData;
    const char *aplic = "FC";
    const char *fechado = "S";
    // The sign separates the two roles: "S+" and "E+" mark lines that issue or enter goods, "S-"
    // and "E-" mark lines that return them.
    const char *afecta = "S+";
    const char *codigo = "P1";
    const char *ordem = "1";
    // These three name the note that a line refers to. They stay empty on the note's own lines.
    const char *tipoGuia = "";
    const char *numGuia = "";
    const char *dataGuia = "";
    const char *quant = "1";
};

// A line that returns line `ordem` of product `codigo` of the note.
Linha devolucao(const char *codigo, const char *ordem, const char *afecta = "S-")
{
    // The return has its own type, number and date, and points to the note by type, number and
    // date. The note's year is not part of that link.
    return {.tipo = "DV", .numero = "00000007", .data = "2024-04-01", .afecta = afecta, .codigo = codigo,
            .ordem = ordem, .tipoGuia = kTipo, .numGuia = kNumero, .dataGuia = kData};
}

// A MovClienteGuias row: a quantity satisfied of a line of the note.
struct Satisfeita
{
    // Code and order number together pick the line of the note, and the fields below pick the
    // note. By default a row satisfies 1 of the first line.
    const char *codigo = "P1";
    const char *ordem = "1";
    const char *quant = "1";
    const char *tipoGuia = kTipo;
    const char *numGuia = kNumero;
    const char *dataGuia = kData;
};

QString t(const char *text)
{
    // The literals here are UTF-8, so accented text survives the conversion.
    return QString::fromUtf8(text);
}

class OrboGuiasTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({DataTables::movProduto(), DataTables::movClienteGuias()});
    }

    // One test runs many cases on the same tables, so leftovers of one case would change the next.
    void limpa()
    {
        exec("DELETE FROM MovProduto");
        exec("DELETE FROM MovClienteGuias");
    }

    // A codigo that is not null replaces the one in l. A QString can carry text that the const
    // char * field cannot, such as an embedded null character.
    void linha(const Linha &l, const QString &codigo = {})
    {
        exec("INSERT INTO MovProduto (Tipo, Numero, Ano, Data, Aplic, Fechado, AfectaStk, Codigo, NumOrdemGuias, "
             "TipoGuia, NumGuia, DataGuia, QuantNormal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {t(l.tipo), t(l.numero), t(l.ano), t(l.data), t(l.aplic), t(l.fechado), t(l.afecta),
              codigo.isNull() ? t(l.codigo) : codigo, t(l.ordem), t(l.tipoGuia), t(l.numGuia), t(l.dataGuia),
              mv(l.quant)});
    }

    void satisfeita(const Satisfeita &s)
    {
        exec("INSERT INTO MovClienteGuias (Codigo, NumOrdemGuias, TipoGuia, NumGuia, DataGuia, QuantNormal) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {t(s.codigo), t(s.ordem), t(s.tipoGuia), t(s.numGuia), t(s.dataGuia), mv(s.quant)});
    }

    // Clears the tables before inserting, so anything added on top for a case must be inserted
    // after this call.
    void prepara(const std::vector<Linha> &linhas, const std::vector<Satisfeita> &satisfeitas = {})
    {
        limpa();
        for (const Linha &l : linhas)
            linha(l);
        for (const Satisfeita &s : satisfeitas)
            satisfeita(s);
    }

    // Adds up both tables, so a row that a query inserted or deleted in either one changes the
    // total.
    qint64 contaLinhas()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovProduto")).toLongLong()
            + db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovClienteGuias")).toLongLong();
    }
};

TEST_P(OrboGuiasTest, GuiaActiva)
{
    // A second line of the note, for cases where one line is returned and the other is not.
    const Linha p2{.codigo = "P2", .ordem = "2"};
    const struct
    {
        const char *name;
        std::vector<Linha> linhas;
        // A product narrows the question to its own lines. Blank text, such as three spaces, asks
        // about the whole note.
        const char *produto;
        // A note is active while at least one of its lines has no return with the same product and
        // order number that names this note by type, number and date. Quantities are not compared:
        // a line of 10 with a return of 1 counts as returned. A note without a qualifying line is
        // not active.
        bool activa;
    } cases[] = {
        {"noLine", {}, "", false},
        {"oneLineNotReturned", {Linha{}}, "", true},
        {"supplierNoteEntry", {Linha{.aplic = "FF", .afecta = "E+"}}, "", true},
        {"openDocument", {Linha{.fechado = "N"}}, "", false},
        {"otherModule", {Linha{.aplic = "FT"}}, "", false},
        {"emptyOrderNumber", {Linha{.ordem = ""}}, "", false},
        {"returnEffectIsNoNoteLine", {Linha{.afecta = "S-"}}, "", false},
        {"otherYear", {Linha{.ano = "2023"}}, "", false},
        {"otherNumber", {Linha{.numero = "00000002"}}, "", false},
        {"everyLineReturnedWhateverTheQuantity",
         {Linha{.quant = "10"}, p2, devolucao("P1", "1"), devolucao("P2", "2", "E-")},
         "",
         false},
        {"oneOfTwoReturned", {Linha{}, p2, devolucao("P1", "1")}, "", true},
        {"returnOfAnotherProduct", {Linha{}, devolucao("P9", "1")}, "", true},
        {"returnOfAnotherOrderNumber", {Linha{}, devolucao("P1", "2")}, "", true},
        {"returnOfANoteOfAnotherDay",
         {Linha{},
          Linha{.tipo = "DV", .afecta = "S-", .tipoGuia = kTipo, .numGuia = kNumero, .dataGuia = "2024-03-06"}},
         "",
         true},
        {"satisfyingLineIsNoReturn",
         {Linha{}, Linha{.tipo = "FT", .afecta = "S+", .tipoGuia = kTipo, .numGuia = kNumero, .dataGuia = kData}},
         "",
         true},
        {"productReturned", {Linha{}, p2, devolucao("P1", "1")}, "P1", false},
        {"productNotReturned", {Linha{}, p2, devolucao("P1", "1")}, "P2", true},
        {"productNotOnTheNote", {Linha{}}, "P3", false},
        {"blankProductMeansAll", {Linha{}, p2, devolucao("P1", "1")}, "   ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepara(c.linhas);
        EXPECT_EQ(Orbo::Ver_se_Guia_Activa_bln(t(kTipo), t(kNumero), t(kAno), t(c.produto)), c.activa);
    }
}

TEST_P(OrboGuiasTest, ExisteDevolucao)
{
    const struct
    {
        const char *name;
        // Added beside the note's own line, and the question is always about product P1 with order
        // number 1. A case answers true only if this line is a return and matches that product,
        // that order number and the note's type and date.
        Linha linha;
        bool existe;
    } cases[] = {
        {"issueReturned", devolucao("P1", "1", "S-"), true},
        {"entryReturned", devolucao("P1", "1", "E-"), true},
        {"satisfyingLine", devolucao("P1", "1", "S+"), false},
        {"otherProduct", devolucao("P2", "1"), false},
        {"otherOrderNumber", devolucao("P1", "2"), false},
        {"otherNoteDate",
         Linha{.afecta = "S-", .tipoGuia = kTipo, .numGuia = kNumero, .dataGuia = "2024-03-06"},
         false},
        {"otherNoteType", Linha{.afecta = "S-", .tipoGuia = "GR", .numGuia = kNumero, .dataGuia = kData}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepara({Linha{}, c.linha});
        EXPECT_EQ(Orbo::Ver_se_ExisteDevolv_Guia_bln(QStringLiteral("P1"), QStringLiteral("1"), t(kTipo), t(kNumero),
                                                     t(kData)),
                  c.existe);
    }
}

TEST_P(OrboGuiasTest, QuantidadeDisponivel)
{
    // The note orders 10 of P1 (line 1) and 5.5 of P2 (line 2).
    const std::vector<Linha> nota{Linha{.quant = "10"}, Linha{.codigo = "P2", .ordem = "2", .quant = "5.5"}};
    // A later line that names the note without returning it. It keeps the default "S+", so it
    // counts as a use of the note and not as a return.
    const Linha facturada{.tipo = "FT", .numero = "00000003", .tipoGuia = kTipo, .numGuia = kNumero,
                          .dataGuia = kData};
    const struct
    {
        const char *name;
        std::vector<Linha> outras; // lines besides the note's
        std::vector<Satisfeita> satisfeitas;
        // The module chooses the rule and is compared exactly, so "cl" and "CL " match neither
        // rule and give 0.
        const char *modulo;
        // With a product, the answer starts from the base given. Without one, it starts from what
        // the whole note orders, 10 + 5.5 = 15.5.
        const char *produto;
        // Matters only for "FC" with a product. Rows of other lines alone still give 0, but the
        // line's own rows are subtracted from the base: 10 - 3 = 7. Without this flag, one row for
        // the note is enough to give 0.
        bool excepcao;
        const char *base;       // curQtyBase given
        // For "CL" the satisfied quantity of the line is subtracted: 10 - (3 + 1.25) = 5.75, and
        // 10 - 12 gives -2, as the result is not held at zero. If a MovProduto line names the
        // note, the answer is 0 at once.
        const char *resposta;   // the answer
        // The base changes only for "CL" without a product, where it becomes the ordered 15.5
        // while the answer is 15.5 - 3 = 12.5. It is left alone when a later line already names
        // the note.
        const char *baseDepois; // curQtyBase afterwards
    } cases[] = {
        // Client documents.
        {"clLineNothingSatisfied", {}, {}, "CL", "P1", false, "4", "4", "4"},
        {"clLinePartlySatisfied", {}, {{.quant = "3"}, {.quant = "1.25"}}, "CL", "P1", false, "10", "5.75", "10"},
        {"clOnlyAnotherLineSatisfied", {}, {{.codigo = "P2", .ordem = "2", .quant = "5"}}, "CL", "P1", false, "10",
         "10", "10"},
        {"clOtherOrderNumberOfTheProduct", {}, {{.ordem = "2", .quant = "5"}}, "CL", "P1", false, "10", "10", "10"},
        {"clOverSatisfiedGoesNegative", {}, {{.quant = "12"}}, "CL", "P1", false, "10", "-2", "10"},
        {"clNoteSatisfiedElsewhereOtherDate", {}, {{.quant = "3", .dataGuia = "2024-03-06"}}, "CL", "P1", false,
         "10", "10", "10"},
        {"clNoProductBaseBecomesOrdered", {}, {{.quant = "3"}}, "CL", "", false, "99", "12.5", "15.5"},
        {"clNoProductNothingSatisfied", {}, {}, "CL", "  ", false, "99", "15.5", "15.5"},
        {"clLaterLineNamesTheNote", {facturada}, {}, "CL", "P2", false, "4", "0", "4"},
        {"clLaterLineNamesTheNoteNoProduct", {facturada}, {{.quant = "3"}}, "CL", "", false, "99", "0", "99"},
        {"clReturnLineNamesTheNote", {devolucao("P1", "1")}, {}, "CL", "P2", false, "4", "0", "4"},
        {"clLineOfAnotherNoteDate",
         {Linha{.tipo = "FT", .tipoGuia = kTipo, .numGuia = kNumero, .dataGuia = "2024-03-06"}},
         {},
         "CL",
         "P1",
         false,
         "4",
         "4",
         "4"},
        // Invoices.
        {"fcLineNoRows", {}, {}, "FC", "P1", false, "4", "4", "4"},
        {"fcAnotherLineSatisfied", {}, {{.codigo = "P2", .ordem = "2", .quant = "5"}}, "FC", "P1", false, "4", "0",
         "4"},
        {"fcZeroQuantityRowStillCounts", {}, {{.codigo = "P2", .ordem = "2", .quant = "0"}}, "FC", "P1", false, "4",
         "0", "4"},
        {"fcExceptionOwnRows", {}, {{.quant = "3"}, {.codigo = "P2", .ordem = "2"}}, "FC", "P1", true, "10", "7",
         "10"},
        {"fcExceptionOwnRowOfZero", {}, {{.quant = "0"}}, "FC", "P1", true, "10", "10", "10"},
        {"fcExceptionOverSatisfied", {}, {{.quant = "12"}}, "FC", "P1", true, "10", "-2", "10"},
        {"fcExceptionOnlyAnotherLine", {}, {{.codigo = "P2", .ordem = "2"}}, "FC", "P1", true, "10", "0", "10"},
        {"fcExceptionNoRows", {}, {}, "FC", "P1", true, "10", "10", "10"},
        {"fcNoProductOrdered", {}, {}, "FC", "", false, "99", "15.5", "99"},
        {"fcNoProductExceptionIgnored", {}, {}, "FC", "", true, "99", "15.5", "99"},
        {"fcNoProductAnyRow", {}, {{.quant = "0"}}, "FC", "", false, "99", "0", "99"},
        {"fcLaterLinesDoNotCount", {facturada, devolucao("P1", "1")}, {}, "FC", "P1", false, "4", "4", "4"},
        // Other modules: nothing.
        {"clLowerCase", {}, {}, "cl", "P1", false, "4", "0", "4"},
        {"fcLowerCase", {}, {}, "fc", "", false, "4", "0", "4"},
        {"clWithBlank", {}, {}, "CL ", "", false, "4", "0", "4"},
        {"otherModule", {}, {}, "FT", "P1", false, "4", "0", "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepara(nota, c.satisfeitas);
        // Inserted after prepara, which would otherwise delete them.
        for (const Linha &l : c.outras)
            linha(l);
        // The function takes the base by reference and may overwrite it, so each case needs a
        // fresh one.
        Money base = m(c.base);
        EXPECT_EQ(Orbo::Ver_se_Guia_Mov_CL_cur(t(c.modulo), base, t(c.produto), QStringLiteral("1"), t(kTipo),
                                               t(kNumero), t(kData), c.excepcao),
                  m(c.resposta));
        EXPECT_EQ(base, m(c.baseDepois));
    }

    // A note with no line and no row: no quantity counts as 0.
    SCOPED_TRACE("unknownNote");
    for (const char *modulo : {"CL", "FC"}) {
        // Without a product, "CL" stores the ordered quantity in the base, here 0 for a note with
        // no lines. "FC" leaves the 7 as it was.
        Money base = m("7");
        EXPECT_EQ(Orbo::Ver_se_Guia_Mov_CL_cur(t(modulo), base, {}, {}, QStringLiteral("GX"), t(kNumero), t(kData)),
                  Money());
        EXPECT_EQ(base, t(modulo) == u"CL" ? Money() : m("7")) << modulo;
    }
}

// A read that fails raises to the caller; another module reads nothing.
TEST_P(OrboGuiasTest, FailuresRaise)
{
    // The "FC" rule reads this table, so the call has to raise instead of taking the failure for
    // no rows and answering 4.
    exec("DROP TABLE MovClienteGuias");
    Money base = m("4");
    EXPECT_THROW(Orbo::Ver_se_Guia_Mov_CL_cur(QStringLiteral("FC"), base, QStringLiteral("P1"), QStringLiteral("1"),
                                              t(kTipo), t(kNumero), t(kData)),
                 DatabaseError);

    // From here on a query on the main connection fails, which makes the calls that read
    // distinguishable from those that do not.
    Orbo::connPrincipal()->close();
    EXPECT_THROW(Orbo::Ver_se_Guia_Activa_bln(t(kTipo), t(kNumero), t(kAno)), DatabaseError);
    EXPECT_THROW(Orbo::Ver_se_ExisteDevolv_Guia_bln(QStringLiteral("P1"), QStringLiteral("1"), t(kTipo), t(kNumero),
                                                    t(kData)),
                 DatabaseError);
    EXPECT_THROW(Orbo::Ver_se_Guia_Mov_CL_cur(QStringLiteral("CL"), base, {}, {}, t(kTipo), t(kNumero), t(kData)),
                 DatabaseError);
    // The lower-case module matches no rule, so the answer 0 comes back although the connection is
    // closed.
    EXPECT_EQ(Orbo::Ver_se_Guia_Mov_CL_cur(QStringLiteral("cl"), base, {}, {}, t(kTipo), t(kNumero), t(kData)),
              Money());
    // The "CL" call without a product would have replaced the base on success. It is still 4, so a
    // failed read leaves the caller's value untouched.
    EXPECT_EQ(base, m("4"));
}

// Hostile codes are values like any other: found exactly, never as patterns
// ("50%" is not "500", "a_b" not "axb"), no SQL error and no row changed.
TEST_P(OrboGuiasTest, HostileCodes)
{
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(hostil.left(20).toStdString());
        limpa();
        // The difficult text is the product of the note's first line. The next two lines and their
        // satisfied rows are decoys that a pattern match would pick up.
        linha(Linha{}, hostil);
        linha(Linha{.codigo = "500"});
        linha(Linha{.codigo = "axb"});
        satisfeita({.codigo = "500", .quant = "2"});
        satisfeita({.codigo = "axb", .quant = "2"});
        const qint64 antes = contaLinhas();

        EXPECT_TRUE(Orbo::Ver_se_Guia_Activa_bln(t(kTipo), t(kNumero), t(kAno), hostil));
        EXPECT_FALSE(Orbo::Ver_se_ExisteDevolv_Guia_bln(hostil, QStringLiteral("1"), t(kTipo), t(kNumero), t(kData)));
        // The text now stands in every argument. No note has it as type, number or year, so
        // nothing may be found.
        EXPECT_FALSE(Orbo::Ver_se_Guia_Activa_bln(hostil, hostil, hostil, hostil));
        EXPECT_FALSE(Orbo::Ver_se_ExisteDevolv_Guia_bln(hostil, hostil, hostil, hostil, hostil));
        Money base = m("4");
        // The decoys have 2 satisfied each. If "50%" worked as a pattern it would take in "500"
        // and the answer would drop to 4 - 2 = 2; an exact match leaves 4.
        EXPECT_EQ(Orbo::Ver_se_Guia_Mov_CL_cur(QStringLiteral("CL"), base, hostil, QStringLiteral("1"), t(kTipo),
                                               t(kNumero), t(kData)),
                  m("4"));
        // No row belongs to a note with this identity, so the "FC" rule gives back the base
        // unchanged.
        EXPECT_EQ(Orbo::Ver_se_Guia_Mov_CL_cur(QStringLiteral("FC"), base, hostil, hostil, hostil, hostil, hostil),
                  m("4"));
        // As a module the text matches no rule, so the answer is 0.
        EXPECT_EQ(Orbo::Ver_se_Guia_Mov_CL_cur(hostil, base, hostil, hostil, hostil, hostil, hostil), Money());
        EXPECT_EQ(contaLinhas(), antes);

        // Returns the line with the difficult product; the empty code is replaced by the second
        // argument. Both answers must now turn around, which shows that the text is also matched
        // between the return and the note's line.
        linha(devolucao("", "1"), hostil);
        EXPECT_FALSE(Orbo::Ver_se_Guia_Activa_bln(t(kTipo), t(kNumero), t(kAno), hostil));
        EXPECT_TRUE(Orbo::Ver_se_ExisteDevolv_Guia_bln(hostil, QStringLiteral("1"), t(kTipo), t(kNumero), t(kData)));
    }
}

// Creates the runs of the TEST_P bodies above for the database engines; without it they would be
// defined but not executed.
WK_DB_ENGINES(OrboGuiasTest);

} // namespace
} // namespace wk
