// The deletes of a line's and a document's tax rows, the recompute of a
// line kept in HistoricoGuias, whether a document has tax rows, and hostile
// codes through every member of a line's taxes, on both engines.
#include "ImpostosLinhaTestEnv.h"

#include "pricing/ImpostosErro.h"
#include "support/HostileInputs.h"

namespace wk {
namespace {

// Checks on each database engine that a member touching a line's or a document's tax rows affects
// exactly the rows its key names. Each test seeds lines, tax definitions and entity lists through
// the fixture, adds hand-written tax rows beside them, calls a member of impostos() and compares
// what the tables then hold. The seeded neighbours differ from the target in one key field at a
// time, so a condition dropped from a delete or a count shows up as a wrong result. Tests about
// transactions look at Orbo::connPrincipal() directly, since a recompute has to open its own
// transaction there or join the one already open.
class ImpostosLinhaManutencaoTest : public ImpostosLinhaTestEnv
{
protected:
    // A tax row as "Tipo|Numero|CliFor|Terceiro|Produto|Identifica|CodigoImposto|Imposto|Processa".
    void impostoLinha(const QString &registo)
    {
        // The text must hold nine fields, because v[0] to v[8] are read without a length check. An
        // empty field between two bars still keeps its place, so later values do not shift. Ano is
        // not part of the text: it is fixed at 2026.
        const QStringList v = registo.split(u'|');
        executa(QStringLiteral("INSERT INTO ImpostosMovProduto (Tipo, Numero, Ano, CliFor, Terceiro, Produto, "
                               "Identifica, CodigoImposto, Imposto, Processa) "
                               "VALUES (?, ?, '2026', ?, ?, ?, ?, ?, ?, ?)"),
                {v[0], v[1], v[2], v[3], v[4], v[5], v[6], mv(v[7]), v[8]});
    }

    // Reads the columns in the order impostoLinha takes them, so a row that was inserted as text
    // and left untouched comes back as the same text and the two lists can be compared directly.
    // Sorting by NumRegisto puts rows in the order they were added.
    QStringList impostosLinhas()
    {
        return rows(QStringLiteral("SELECT Tipo, Numero, CliFor, Terceiro, Produto, Identifica, CodigoImposto, "
                                   "Imposto, Processa FROM ImpostosMovProduto ORDER BY NumRegisto"));
    }
};

// The rows of one MovProduto line go, with its product, entity and
// document; those of the other lines stay.
TEST_P(ImpostosLinhaManutencaoTest, DeletesTheTaxRowsOfALine)
{
    // The value returned by linha identifies the stored line; the delete gets only this number and
    // must find the product, entity, document and Identifica from the line itself.
    const long primeira = linha({.identifica = "1"});
    linha({.identifica = "2"});
    // Each row shares all but one key field with the line to delete. If the delete left out its
    // condition on Identifica, for instance, the first of them would disappear too.
    const QStringList outras{"FC|00000001|C|C001|P001|2|A|1|S", // another line
                             "FC|00000001|F|C001|P001|1|A|1|S", // another kind of entity
                             "FC|00000001|C|C002|P001|1|A|1|S", // another entity
                             "FC|00000001|C|C001|P002|1|A|1|S", // another product
                             "FC|00000002|C|C001|P001|1|A|1|S"}; // another document
    for (const QString &r : outras)
        impostoLinha(r);
    // Two rows for the same line with different tax codes: both must go, so the delete cannot stop
    // at one code.
    impostoLinha(QStringLiteral("FC|00000001|C|C001|P001|1|A|1|S"));
    impostoLinha(QStringLiteral("FC|00000001|C|C001|P001|1|B|2|S"));

    // A number that belongs to no line deletes nothing, so the five neighbours and the line's two
    // rows are still there: 5 + 2 = 7.
    impostos().Delete_Produto_ImpostosMovProduto(primeira + 1000);
    EXPECT_EQ(impostosLinhas().size(), 7);
    impostos().Delete_Produto_ImpostosMovProduto(primeira);
    EXPECT_EQ(impostosLinhas(), outras);
}

TEST_P(ImpostosLinhaManutencaoTest, DeletesADocumentsTotals)
{
    const QString inserir = QStringLiteral("INSERT INTO ImpostosMovTerceiro (Tipo, Numero, Ano, CliFor, Terceiro, "
                                           "CodigoImposto) VALUES (?, ?, ?, ?, ?, ?)");
    // The first two rows carry the key deleted below and differ only in CodigoImposto, so both go.
    // The other five each change one part of the key: entity, kind of entity, year, number or
    // type.
    for (const QVariantList &r : QList<QVariantList>{{"FC", "00000001", "2026", "C", "C001", "A"},
                                                    {"FC", "00000001", "2026", "C", "C001", "B"},
                                                    {"FC", "00000001", "2026", "C", "C002", "A"},
                                                    {"FC", "00000001", "2026", "F", "C001", "A"},
                                                    {"FC", "00000001", "2025", "C", "C001", "A"},
                                                    {"FC", "00000002", "2026", "C", "C001", "A"},
                                                    {"FF", "00000001", "2026", "C", "C001", "A"}})
        executa(inserir, r);
    // The arguments run kind, entity, type, number, year, unlike the column order of the table.
    // They are all strings, so the compiler will not notice two of them swapped.
    impostos().Delete_Produto_ImpostosMovTerceiro(QStringLiteral("C"), QStringLiteral("C001"), QStringLiteral("FC"),
                                                  QStringLiteral("00000001"), QStringLiteral("2026"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, Ano, CliFor, Terceiro, CodigoImposto FROM "
                                  "ImpostosMovTerceiro ORDER BY NumRegisto")),
              (QStringList{"FC|00000001|2026|C|C002|A", "FC|00000001|2026|F|C001|A", "FC|00000001|2025|C|C001|A",
                           "FC|00000002|2026|C|C001|A", "FF|00000001|2026|C|C001|A"}));
}

// A HistoricoGuias line's rows are deleted and computed again from it, in
// one transaction of their own; other lines' rows stay.
TEST_P(ImpostosLinhaManutencaoTest, RecomputesAHistoricoGuiasLine)
{
    entidade(QStringLiteral("Clientes"), QStringLiteral("C001"), QStringLiteral("§A"));
    // At 1 per unit the tax equals the quantity, so the line of 2 units below must give 2.
    definicao(QStringLiteral("P001"), QStringLiteral("A"), {.valorUnitario = "1"});
    const long guia = linha({.identifica = "1", .quantidade = "2"}, QStringLiteral("HistoricoGuias"));
    impostoLinha(QStringLiteral("FC|00000001|C|C001|P001|1|A|99|S"));
    impostoLinha(QStringLiteral("FC|00000001|C|C001|P001|2|A|5|S"));

    // With an unknown number there is nothing to recompute from, so the delete must not happen
    // either: both rows remain.
    impostos().Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(guia + 1000);
    EXPECT_EQ(impostosLinhas().size(), 2);
    impostos().Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(guia);
    // The recomputed row comes last because it is a new insert with a higher NumRegisto, not an
    // update of the old one; its amount went from 99 to 2 x 1 = 2.
    EXPECT_EQ(impostosLinhas(),
              (QStringList{"FC|00000001|C|C001|P001|2|A|5|S", "FC|00000001|C|C001|P001|1|A|2|S"}));
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
}

// A recompute that fails after its delete leaves the line's rows as they
// were: its own transaction is rolled back, or, inside the caller's, the
// caller's rollback undoes it. Inside the caller's transaction nothing is
// committed by the recompute.
TEST_P(ImpostosLinhaManutencaoTest, RecomputeIsOneTransaction)
{
    entidade(QStringLiteral("Clientes"), QStringLiteral("C001"), QStringLiteral("§A"));
    // The entry "AB" has only two characters, which makes a supplier's list unreadable and raises
    // ImpostosErro during the recompute.
    entidade(QStringLiteral("Fornece"), QStringLiteral("F001"), QStringLiteral("§A;SS§AB"));
    definicao(QStringLiteral("P001"), QStringLiteral("A"), {.valorUnitario = "1"});
    const long cliente = linha({.identifica = "1", .quantidade = "2"}, QStringLiteral("HistoricoGuias"));
    const long fornecedor = linha({.tipo = "FF", .cliFor = "F", .terceiro = "F001", .identifica = "1"},
                                  QStringLiteral("HistoricoGuias"));
    // Neither 99 nor 98 can come out of a recompute here, so finding them again proves that the
    // original rows are back.
    const QStringList antes{"FC|00000001|C|C001|P001|1|A|99|S", "FF|00000001|F|F001|P001|1|A|98|S"};
    for (const QString &r : antes)
        impostoLinha(r);
    Connection &principal = *Orbo::connPrincipal();

    // The supplier's list is unreadable: the delete is undone.
    EXPECT_THROW(impostos().Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(fornecedor), ImpostosErro);
    EXPECT_FALSE(principal.inTransaction());
    EXPECT_EQ(impostosLinhas(), antes);

    // Inside the caller's transaction: its rollback undoes the recompute.
    ASSERT_TRUE(principal.beginTrans());
    impostos().Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(cliente);
    EXPECT_TRUE(principal.inTransaction());
    // Read on the same connection, the client's new row of 2 units x 1 is visible before any
    // commit, so the recompute really did its work and the later rollback has something to undo.
    EXPECT_EQ(principal.scalar(QStringLiteral("SELECT COUNT(*) FROM ImpostosMovProduto WHERE Imposto = ?"),
                               {QVariant::fromValue(Money(2))})
                  .toLongLong(),
              1);
    // The failure must reach the caller without ending the caller's transaction; rolling back here
    // would silently drop the client's recompute and leave the caller's own rollback with nothing
    // open.
    EXPECT_THROW(impostos().Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(fornecedor), ImpostosErro);
    EXPECT_TRUE(principal.inTransaction());
    ASSERT_TRUE(principal.rollbackTrans());
    EXPECT_EQ(impostosLinhas(), antes);
}

// Whether a document (a line, a product) has tax rows; a supplier's rows
// count only when Processa is "S"; a count that cannot be read answers true.
TEST_P(ImpostosLinhaManutencaoTest, TellsWhetherTaxesAreRecorded)
{
    for (const char *r : {"FF|00000001|F|F001|P001|1|A|1|N", "FC|00000001|C|C001|P001|1|A|1|S",
                          "FC|00000001|C|C001|P002|2|B|1|S", "FC|00000002|C|C001|P001|1|A|1|N"})
        impostoLinha(QString::fromLatin1(r));
    const struct
    {
        const char *nome;
        QString produto, identifica, cliFor, terceiro, tipo, numero;
        // SQL text appended to the count's condition; its placeholders take their values from
        // valores, in order.
        QString extra;
        QVariantList valores;
        bool resposta;
    } casos[] = {
        {"supplierRowsNotCharged", {}, {}, "F", "F001", "FF", "00000001", {}, {}, false},
        {"clientDocument", {}, {}, "C", "C001", "FC", "00000001", {}, {}, true},
        {"clientRowsNotChargedCount", {}, {}, "C", "C001", "FC", "00000002", {}, {}, true},
        {"line", {}, "2", "C", "C001", "FC", "00000001", {}, {}, true},
        {"noSuchLine", {}, "9", "C", "C001", "FC", "00000001", {}, {}, false},
        {"product", "P002", {}, "C", "C001", "FC", "00000001", {}, {}, true},
        {"productOfAnotherLine", "P002", "1", "C", "C001", "FC", "00000001", {}, {}, false},
        {"otherEntity", {}, {}, "C", "C002", "FC", "00000001", {}, {}, false},
        {"extraCondition", {}, {}, "C", "C001", "FC", "00000001", " and CodigoImposto = ?", {"B"}, true},
        {"extraConditionNoRow", {}, {}, "C", "C001", "FC", "00000001", " and CodigoImposto = ?", {"Z"}, false},
        {"failingCount", {}, {}, "C", "C001", "FC", "00000009", " and NoSuchColumn = ?", {"Z"}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(impostos().Ver_Se_Tem_Impostos_Lancados(c.produto, c.identifica, c.cliFor, c.terceiro, c.tipo,
                                                          c.numero, QStringLiteral("2026"), c.extra, c.valores),
                  c.resposta);
    }

    // A failing count inside the caller's transaction leaves it usable.
    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    ASSERT_TRUE(principal->beginTrans());
    EXPECT_TRUE(impostos().Ver_Se_Tem_Impostos_Lancados({}, {}, "C", "C001", "FC", "00000009", "2026",
                                                        " and NoSuchColumn = ?", {"Z"}, &principal));
    // The same document without the broken condition answers false, so the true just before came
    // from the failed count and not from a row.
    EXPECT_FALSE(impostos().Ver_Se_Tem_Impostos_Lancados({}, {}, "C", "C001", "FC", "00000009", "2026", {}, {},
                                                         &principal));
    // An engine may refuse further statements in a transaction after one has failed; the insert
    // and the commit prove this one still accepts work.
    EXPECT_TRUE(principal->execute(QStringLiteral("INSERT INTO ImpostosMovProduto (Tipo) VALUES ('FC')")));
    ASSERT_TRUE(principal->commitTrans()) << principal->lastError().description().toStdString();

    // A closed connection: true.
    principal->close();
    EXPECT_TRUE(impostos().Ver_Se_Tem_Impostos_Lancados({}, {}, "C", "C001", "FC", "00000009", "2026"));
}

// Codes with quotes, wildcards, far past any width, or beyond Latin-1 are
// plain values in every member: no error, no row changed; in a tax list and
// in the definitions they match only themselves.
TEST_P(ImpostosLinhaManutencaoTest, HostileCodes)
{
    QString lista;
    for (const HostileInput &h : hostileInputs()) {
        lista += QStringLiteral("§") + h.text;
        definicao(QStringLiteral("P001"), h.text, {.valorUnitario = "1"});
    }
    // Codes that a % or _ in a listed code could match if it were used as a pattern. Neither is in
    // the client's list, so a row for "50" or "axb" would break the comparison of codes below.
    definicao(QStringLiteral("P001"), QStringLiteral("50"), {.valorUnitario = "1"});
    definicao(QStringLiteral("P001"), QStringLiteral("axb"), {.valorUnitario = "1"});
    entidade(QStringLiteral("Clientes"), QStringLiteral("C001"), lista);
    entidade(QStringLiteral("Fornece"), QStringLiteral("F001"), QStringLiteral("§A;SS"));
    const LinhaDoc l;
    linha(l);
    linha(l, QStringLiteral("HistoricoGuias"));
    calcula(l);
    QStringList codigos;
    for (const QString &r : rows(QStringLiteral("SELECT CodigoImposto FROM ImpostosMovProduto ORDER BY NumRegisto")))
        codigos << r;
    // One row per listed code, in list order and with its text intact: nothing cut, merged or
    // matched twice.
    EXPECT_EQ(codigos, hostileTexts());
    executa(QStringLiteral("INSERT INTO ImpostosMovTerceiro (Tipo, Numero, Ano, CliFor, Terceiro, CodigoImposto) "
                           "VALUES ('FC', '00000001', '2026', 'C', 'C001', 'A')"));

    // Copies every column of these tables, so comparing two copies reveals rows added, changed or
    // removed by any call in between.
    const auto instantaneo = [this] {
        QStringList tudo;
        for (const char *tabela : {"ImpostosMovProduto", "ImpostosMovTerceiro", "MovProduto", "HistoricoGuias",
                                   "Clientes", "ProdutosImpostos"})
            tudo += rows(QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(QLatin1String(tabela)));
        return tudo;
    };
    const QStringList antes = instantaneo();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        const QString x = h.text;
        // The order fixes what each index means below: 0 entity, 1 product, 2 type, 3 number, 4
        // year, 5 Identifica. Each pass replaces just one, leaving the others pointing at the real
        // line.
        const QString ok[] = {l.terceiro, l.codigo, l.tipo, l.numero, l.ano, l.identifica};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            QString a[6];
            std::copy(std::begin(ok), std::end(ok), a);
            a[i] = x;
            EXPECT_NO_THROW(impostos().CalculaImposto(QStringLiteral("C"), a[0], a[1], QStringLiteral("MovProduto"),
                                                      0, a[5], a[2], a[3], a[4]));
            // The document's totals are keyed by the entity and the document.
            if (i != 1 && i != 5) {
                // Passes 1 and 5 are left out because product and Identifica are not arguments
                // here: the call would get the real key, delete the stored total and break the
                // final comparison.
                EXPECT_NO_THROW(impostos().Delete_Produto_ImpostosMovTerceiro(QStringLiteral("C"), a[0], a[2],
                                                                              a[3], a[4]));
            }
            EXPECT_FALSE(impostos().Ver_Se_Tem_Impostos_Lancados(a[1], a[5], QStringLiteral("C"), a[0], a[2], a[3],
                                                                 a[4]));
        }
        EXPECT_NO_THROW(impostos().CalculaImposto(QStringLiteral("C"), l.terceiro, l.codigo, x, 0, l.identifica,
                                                  l.tipo, l.numero, l.ano));
        // Starting from 7 rather than 0 means a zero result was written by a call and not simply
        // left over.
        Money comIva = 7, iva = 7, semIva = 7;
        impostos().CalculaImposto_Virtual(QStringLiteral("C"), x, l.codigo, 1, 100, 10, 23, comIva, iva, semIva);
        impostos().CalculaImposto_Virtual(QStringLiteral("F"), x, l.codigo, 1, 100, 10, 23, comIva, iva, semIva);
        impostos().CalculaImposto_Virtual(QStringLiteral("F"), QStringLiteral("F001"), x, 1, 100, 10, 23, comIva,
                                          iva, semIva);
        EXPECT_EQ(comIva + iva + semIva, Money());
        EXPECT_EQ(impostos().CalculaImposto_IRS_Integracao(QStringLiteral("F"), x, 1000), Money());
        // The hostile text stands for the kind of entity here. The count and the delete treat it
        // as a value that matches nothing, whereas CalculaImposto raises for a kind other than "C"
        // or "F", so it is not given one in this loop.
        EXPECT_FALSE(impostos().Ver_Se_Tem_Impostos_Lancados({}, {}, x, QStringLiteral("C001"), l.tipo, l.numero,
                                                             l.ano));
        EXPECT_NO_THROW(impostos().Delete_Produto_ImpostosMovTerceiro(x, QStringLiteral("C001"), l.tipo, l.numero,
                                                                      l.ano));
    }
    EXPECT_EQ(instantaneo(), antes);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its engines, which
// has to come after the fixture is declared.
WK_DB_ENGINES(ImpostosLinhaManutencaoTest);

} // namespace
} // namespace wk
