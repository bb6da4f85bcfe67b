// The starting layouts: the data files read into whole rows, their settings
// and geometry fit an A4 portrait page (40 agency lines take two pages, the
// footers stay below the lines and on the page), and each layout's main
// query, built from its stored items and joins with the document's pairs
// bound, selects exactly the fixture's document with its values on both
// engines.
#include "print/layout/LayoutsIniciais.h"
#include "print/layout/PrintDoc_2004Acesso.h"
#include "print/layout/LayoutsFixture.h"

#include "platform/db/Recordset.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>
#include <string>
#include <vector>

namespace wk {
namespace {

namespace fx = layouts_fixture;

// An A4 portrait page inside the printing layer's margins (top and left
// 6.5 mm, right 7, bottom 0), in millimetres.
constexpr double kLargura = 210 - 6.5 - 7;
// The bottom margin is 0, so just the top one comes off: 290.5 mm of height against 196.5 mm of
// width. Items are measured from the corner of the margins, which is why their boxes are held
// between 0 and these two limits.
constexpr double kAltura = 297 - 6.5;

// A layout that cannot be read fails the calling test through EXPECT, because ASSERT cannot be
// used in a function that returns a value. The test then goes on with the list it was given.
QList<LayoutsIniciais::Layout> layouts()
{
    QStringList erros;
    const QList<LayoutsIniciais::Layout> todos = LayoutsIniciais::todos(&erros);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    return todos;
}

// The pointer leads into the caller's list, so that list must be a local that outlives it; a
// temporary would leave it dangling. An unknown code gives nullptr, which callers must test before
// use.
const LayoutsIniciais::Layout *layout(const QList<LayoutsIniciais::Layout> &todos, const QString &codigo)
{
    // The loop variable has to be a reference: the address returned is that of the list's own
    // element, not of a copy that ends with the loop.
    for (const LayoutsIniciais::Layout &l : todos) {
        if (l.codigo == codigo)
            return &l;
    }
    return nullptr;
}

int n(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toInt();
}

// A missing column gives an empty text and a number gives its digits, so a stored 0 and a stored
// "0" both compare equal to "0".
QString t(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString();
}

// The pages the lines section takes for `linhas` rows without memos: a row
// goes on while the line is above the end of the area.
int paginas(const QVariantMap &doc, int linhas)
{
    // With a first line of 100, a height of 150 and a step of 5, rows stand at 100, 105 and so on
    // up to 245. The 31st would come to 250, the end of the area, and opens page two back at 100.
    const int inicio = n(doc, "linhainicial");
    const int fim = inicio + n(doc, "alturalinhas");
    int paginas = 1;
    int linha = inicio;
    // Counting starts at 1 because the first row stands on the first line without a step. No rows
    // at all therefore still count as one page.
    for (int i = 1; i < linhas; ++i) {
        linha += n(doc, "saltolinhas");
        // The end itself is outside the area, so a row landing exactly on it goes to the next
        // page.
        if (linha >= fim) {
            ++paginas;
            linha = inicio;
        }
    }
    return paginas;
}

TEST(LayoutsIniciaisTest, TheThreeLayoutsPrintTheirDocumentsOnA4PortraitNumberedByTheHistory)
{
    const QList<LayoutsIniciais::Layout> todos = layouts();
    QStringList codigos;
    for (const LayoutsIniciais::Layout &l : todos)
        codigos << l.codigo;
    // The comparison covers the order as well as the codes. A new starting layout has to be added
    // here and to the table map below, where an unknown code would give an empty table name and
    // fail.
    ASSERT_EQ(codigos, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));

    const QMap<QString, QString> tabelas{{QStringLiteral("01"), QStringLiteral("NavlorMovItem")},
                                         {QStringLiteral("02"), QStringLiteral("NavlorMovNavios")},
                                         {QStringLiteral("03"), QStringLiteral("MovProGeneros")}};
    for (const LayoutsIniciais::Layout &l : todos) {
        SCOPED_TRACE(l.codigo.toStdString());
        const QVariantMap &d = l.documento;
        EXPECT_EQ(t(d, "MainTable"), tabelas.value(l.codigo));
        EXPECT_FALSE(t(d, "Nome").isEmpty());
        EXPECT_EQ(t(d, "MainTable2"), QString());
        EXPECT_EQ(t(d, "ActivaContador"), QStringLiteral("0"));
        EXPECT_EQ(t(d, "NaoImpSemRegistos"), QStringLiteral("0"));
        // The six settings are compared as one list, so a failure shows them all side by side. The
        // first two must be 1 and the other four 0.
        EXPECT_EQ((QList<int>{n(d, "TPapelSt"), n(d, "OriPort"), n(d, "OriLand"), n(d, "TPapelDef"),
                              n(d, "agrupado"), n(d, "SemQuebraPagina")}),
                  (QList<int>{1, 1, 0, 0, 0, 0}));
        // Without this check a layout with no items would pass, because the loop below would have
        // nothing to test.
        EXPECT_FALSE(l.campos.isEmpty());
        for (const QVariantMap &c : l.campos) {
            // The trace names the section and the field of the item, since a failed check on a
            // bare number would not tell which of the layout's items is at fault.
            SCOPED_TRACE(QStringLiteral("item %1 %2").arg(n(c, "posdoc")).arg(t(c, "fieldid")).toStdString());
            // The items are tied to their layout by this code alone: the database test below finds
            // a layout's items by codigodoc.
            EXPECT_EQ(t(c, "codigodoc"), l.codigo);
            EXPECT_EQ(n(c, "enabled"), 1);
            EXPECT_TRUE(t(c, "fname") == u"Arial" || t(c, "fname") == u"Times New Roman");
            EXPECT_GT(n(c, "fsize"), 0);
            // Read as 1/0 by the sections; no value of the lines' item set is Null.
            for (const char *bandeira : {"obsc", "extenso", "convcamb", "agrupa", "funderline"})
                EXPECT_TRUE(c.value(QString::fromLatin1(bandeira)) == 0 || c.value(QString::fromLatin1(bandeira)) == 1)
                    << bandeira;
            // Section 0 is the header, 1 the lines and 2 the footer. The geometry test relies on
            // this range, as it takes whatever is neither 0 nor 1 for the footer.
            EXPECT_TRUE(n(c, "posdoc") >= 0 && n(c, "posdoc") <= 2);
        }
    }
}

// Every item stays on the page; the header ends above the first line, and
// the footer starts below the end of the lines' area.
TEST(LayoutsIniciaisTest, TheItemsStayOnThePageAndTheFooterBelowTheLines)
{
    const QList<LayoutsIniciais::Layout> todos = layouts();
    for (const LayoutsIniciais::Layout &l : todos) {
        const QVariantMap &d = l.documento;
        bool temLinhas = false;
        for (const QVariantMap &c : l.campos)
            temLinhas = temLinhas || n(c, "posdoc") == 1;
        // The end of the area is a position, the first line plus the height, and not a stored
        // value. It bounds the rows here and the top of the footer further down.
        const int primeira = n(d, "linhainicial");
        const int fim = primeira + n(d, "alturalinhas");
        // A layout that prints no lines has no use for a step or an area, so neither is checked
        // for it. With lines, a step of 0 would put the rows on top of each other.
        if (temLinhas) {
            EXPECT_GT(n(d, "saltolinhas"), 0) << l.codigo.toStdString();
            EXPECT_LE(fim, kAltura) << l.codigo.toStdString();
        }
        for (const QVariantMap &c : l.campos) {
            SCOPED_TRACE(QStringLiteral("%1 item %2 %3").arg(l.codigo).arg(n(c, "posdoc")).arg(t(c, "fieldid"))
                             .toStdString());
            // The item's box: left, top, right, bottom (a text's top is about
            // its size above its line).
            double esquerda = 0, topo = 0, direita = 0, fundo = 0;
            const double comprimento = c.value(QStringLiteral("comprimento")).toDouble();
            // Of a box (drawtype 1) x2 and y2 are the width and height, of a line its second end.
            // With x1 10 and x2 50 a box reaches from 10 to 60 and a line from 10 to 50. A line
            // may be drawn in either direction, hence the min and max.
            if (n(c, "tipo") == 2) {
                const bool caixa = n(c, "drawtype") == 1;
                esquerda = std::min(n(c, "x1"), caixa ? n(c, "x1") : n(c, "x2"));
                direita = caixa ? n(c, "x1") + n(c, "x2") : std::max(n(c, "x1"), n(c, "x2"));
                topo = std::min(n(c, "y1"), caixa ? n(c, "y1") : n(c, "y2"));
                fundo = caixa ? n(c, "y1") + n(c, "y2") : std::max(n(c, "y1"), n(c, "y2"));
            } else if (n(c, "obsc") == 1 || n(c, "extenso") == 1) {
                // Memos and amounts in words print in a box of nlobs lines, counted here at 4 mm
                // each, so a count of 0 would leave a box without height.
                EXPECT_GT(n(c, "nlobs"), 0);
                esquerda = n(c, "x");
                direita = esquerda + comprimento;
                // The box starts one line above y. With y 200 and nlobs 3 it reaches from 196 to
                // 208, so the first of its lines ends on y.
                topo = n(c, "y") - 4;
                fundo = topo + 4 * n(c, "nlobs");
            } else {
                EXPECT_GT(comprimento, 0);
                // With align 0 the text starts at x; any other value is taken as ending there. At
                // x 150 with a width of 40 that is 150 to 190 or 110 to 150.
                esquerda = n(c, "align") == 0 ? n(c, "x") : n(c, "x") - comprimento;
                direita = n(c, "align") == 0 ? n(c, "x") + comprimento : n(c, "x");
                fundo = n(c, "y");
                // The font size is in points, 72 to the inch of 25.4 mm, so a 12 point text
                // reaches about 4.2 mm above its line.
                topo = fundo - n(c, "fsize") * 25.4 / 72;
            }
            // The sides are checked for all three sections, the heights below just for header and
            // footer: the y of a line's item does not tell where its rows come to stand on the
            // page.
            EXPECT_GE(esquerda, 0);
            EXPECT_LE(direita, kLargura);
            // A line's items stand on the row's line, inside the area.
            if (n(c, "posdoc") == 1)
                continue;
            EXPECT_GE(topo, 0);
            EXPECT_LE(fundo, kAltura);
            // Without lines there is no area to keep clear of, so header and footer items need
            // only be on the page.
            if (!temLinhas)
                continue;
            // The 4 mm leave room for the text of the first row, which rises above its line: with
            // a first line of 100 the header must end by 96. The footer may start right at the end
            // of the area, since no row stands on it.
            if (n(c, "posdoc") == 0)
                EXPECT_LE(fundo, primeira - 4);
            else
                EXPECT_GE(topo, fim);
        }
    }
}

// Together the two counts say that the agency layout's page holds between 30 and 39 rows. A change
// to its first line, height or step that leaves this range fails here.
TEST(LayoutsIniciaisTest, FortyAgencyLinesTakeTwoPages)
{
    // The list is kept in a local because the layout found next is a pointer into it.
    const QList<LayoutsIniciais::Layout> todos = layouts();
    const LayoutsIniciais::Layout *agencia = layout(todos, QStringLiteral("01"));
    ASSERT_NE(agencia, nullptr);
    EXPECT_EQ(paginas(agencia->documento, 30), 1);
    EXPECT_EQ(paginas(agencia->documento, 40), 2);
}

// Faulty texts must give no layout and a message that names the place of the fault. A sound text
// then shows how the values of a layout are put together from defaults, shared values and the
// item's own.
TEST(LayoutsIniciaisTest, AFileThatIsNoLayoutIsRefusedWithItsFault)
{
    struct Caso
    {
        const char *nome;
        const char *dados;
        // Compared as the start of the message, so the reader may add detail after it, such as a
        // parser's own explanation.
        const char *erro;
    };
    // Apart from the two that lack a section or are not JSON, the cases are complete but for one
    // fault, so the message can come from that fault alone. Items are counted from 1 in the
    // messages, and a wrong type is refused rather than converted: "10" is no value for x, nor is
    // 1.5.
    const Caso casos[] = {
        {"not JSON", "{", "Layout ilegível"},
        {"no items", R"({"PDocumentos": {"Codigo": "09"}})", "Layout sem PDocumentos ou PCampos"},
        {"no code", R"({"PDocumentos": {"Nome": "x"}, "PCampos": []})", "Layout sem Codigo"},
        {"unknown column", R"({"PDocumentos": {"Codigo": "09", "Papel": "x"}, "PCampos": []})",
         "PDocumentos: coluna desconhecida Papel"},
        {"the identity", R"({"PDocumentos": {"Codigo": "09"}, "PCampos": [{"ID": 4}]})",
         "Layout 09, item 1: PCampos: coluna desconhecida ID"},
        {"text for a number", R"({"PDocumentos": {"Codigo": "09"}, "PCampos": [{"x": "10"}]})",
         "Layout 09, item 1: PCampos: valor inválido na coluna x"},
        {"fraction for a whole number", R"({"PDocumentos": {"Codigo": "09"}, "PCampos": [{"x": 1.5}]})",
         "Layout 09, item 1: PCampos: valor inválido na coluna x"},
        {"number for a text", R"({"PDocumentos": {"Codigo": "09"}, "padrao": {"fname": 3}, "PCampos": []})",
         "PCampos: valor inválido na coluna fname"},
        {"unknown section", R"({"PDocumentos": {"Codigo": "09"}, "PCampos": [], "Imagens": []})",
         "Layout: secção desconhecida Imagens"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        EXPECT_FALSE(LayoutsIniciais::le(QByteArray(c.dados), &erro).has_value());
        // The expected messages hold accented letters, so they are decoded as UTF-8 before the
        // comparison.
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
    }

    // What a file leaves out is 0 or an empty text; the items take the
    // shared values, their own over them, and the layout's code.
    QString erro;
    // The item meets all the sources of a value: fsize is 9 in the shared values and 12 in the
    // item, fname stands just in the shared ones, and extenso in neither.
    const std::optional<LayoutsIniciais::Layout> l = LayoutsIniciais::le(
        R"({"PDocumentos": {"Codigo": "09"}, "padrao": {"fsize": 9, "fname": "Arial"},
            "PCampos": [{"fsize": 12, "comprimento": 20.5}]})",
        &erro);
    ASSERT_TRUE(l.has_value()) << erro.toStdString();
    EXPECT_EQ(l->documento.value(QStringLiteral("SemQuebraPagina")), QVariant(0));
    EXPECT_EQ(l->documento.value(QStringLiteral("ligacoes")), QVariant(QStringLiteral("")));
    // The size must be asserted before first() is called, which is undefined on an empty list.
    ASSERT_EQ(l->campos.size(), 1);
    const QVariantMap &item = l->campos.first();
    EXPECT_EQ(item.value(QStringLiteral("codigodoc")), QVariant(QStringLiteral("09")));
    EXPECT_EQ(item.value(QStringLiteral("fsize")), QVariant(12));
    EXPECT_EQ(item.value(QStringLiteral("fname")), QVariant(QStringLiteral("Arial")));
    // A fraction is kept here though x refuses one: what is allowed depends on the column.
    EXPECT_EQ(item.value(QStringLiteral("comprimento")), QVariant(20.5));
    EXPECT_EQ(item.value(QStringLiteral("extenso")), QVariant(0));
    // These two columns are left out altogether instead of being filled with 0 or an empty text as
    // the others are. ID is also refused when a file gives it.
    EXPECT_FALSE(item.contains(QStringLiteral("ID")));
    EXPECT_FALSE(item.contains(QStringLiteral("Imagem")));
}

// --- the main queries on a company's stored layouts ------------------------

// A row as "expression=value" lines.
std::string texto(const QMap<QString, QString> &linha)
{
    // QMap runs in key order, so two rows with the same values give the same text however they
    // were filled: B=2 and A=1 come out as "A=1" and then "B=2".
    QStringList partes;
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        partes << it.key() + u'=' + it.value();
    return partes.join(u'\n').toStdString();
}

// The layout is taken from the company's PDocumentos and PCampos tables and not from layouts(), so
// the test covers what is stored and runs it on a real engine.
class LayoutsIniciaisDbTest : public CompanyTestEnv
{
protected:
    // The layout's main query as its items and joins make it: every enabled
    // field of the header, lines A and footer as "ID" and its number, the
    // pairs bound, ordered by the main table's columns. The rows come back as
    // (expression -> value as the printer reads it).
    QList<QMap<QString, QString>> linhas(const fx::Documento &doc)
    {
        Recordset layout;
        EXPECT_TRUE(layout.open(company(),
                                QStringLiteral("SELECT MainTable, ligacoes FROM PDocumentos WHERE Codigo = ?"),
                                {doc.layout}));
        // EXPECT does not stop the function, so the missing layout is caught here. The empty list
        // then also fails the caller's comparison, as its cases all expect at least one row.
        if (!layout.isOpen() || layout.isEOF()) {
            ADD_FAILURE() << "no layout " << doc.layout.toStdString();
            return {};
        }
        const QString tabela = layout.text(QStringLiteral("MainTable"));
        Recordset itens;
        // Drawings have no expression to select, so tipo 1 keeps them out. The final ID in the
        // order settles items that share a position and keeps the column list the same on both
        // engines.
        EXPECT_TRUE(itens.open(company(),
                               QStringLiteral("SELECT ID, fieldid FROM PCampos WHERE codigodoc = ? AND tipo = 1 "
                                              "AND posdoc <= 2 AND enabled <> 0 ORDER BY posdoc, y, x, ID"),
                               {doc.layout}));
        QStringList selecao;
        QMap<QString, QString> expressoes; // ID<n> -> fieldid
        for (; itens.isOpen() && !itens.isEOF(); itens.moveNext()) {
            // The alias is built from the item's ID because two items may print the same
            // expression, which would otherwise give two columns that cannot be told apart.
            const QString coluna =
                QStringLiteral("ID") + QString::number(itens.value(QStringLiteral("ID")).toLongLong());
            selecao << itens.text(QStringLiteral("fieldid")) + QStringLiteral(" AS ") + coluna;
            expressoes.insert(coluna, itens.text(QStringLiteral("fieldid")));
        }
        QStringList testes;
        QVariantList valores;
        // Names carry the main table because a joined table may have a column of the same name.
        // The values are added in the same pass as their placeholders, so the two stay in step.
        for (const CondicaoImpressao::Campo &campo : doc.condicao.campos) {
            testes << tabela + u'.' + campo.coluna + QStringLiteral(" = ?");
            valores << campo.valor;
        }
        QStringList ordem;
        for (const QString &coluna : doc.condicao.ordem)
            ordem << tabela + u'.' + coluna;
        // The five texts go in with one arg call, which replaces the markers in a single pass;
        // chained calls could take a percent sign inside an expression for a marker. The statement
        // needs at least one item, one condition and one order column to be valid SQL.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 %3 WHERE %4 ORDER BY %5")
                                .arg(selecao.join(QStringLiteral(", ")), tabela,
                                     layout.text(QStringLiteral("ligacoes")), testes.join(QStringLiteral(" AND ")),
                                     ordem.join(QStringLiteral(", ")));
        Recordset rs;
        // A refused query is reported with its text and the engine's error. The loop below then
        // finds the set closed and returns no rows.
        EXPECT_TRUE(rs.open(company(), sql, valores, Recordset::Cursor::Static))
            << sql.toStdString() << "\n" << company().lastError().description().toStdString();
        QList<QMap<QString, QString>> out;
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QMap<QString, QString> linha;
            // Values are read by alias but stored under their expression, so items that print the
            // same expression share one entry in the row.
            for (auto it = expressoes.cbegin(); it != expressoes.cend(); ++it)
                linha.insert(it.value(), PrintDoc_2004Acesso::TextoValor(rs, it.key()));
            out << linha;
        }
        return out;
    }
};

TEST_P(LayoutsIniciaisDbTest, EachLayoutsMainQuerySelectsItsDocumentWithItsValues)
{
    // The documents must be in the database before any case runs; without them the queries would
    // fail one after another for the same reason.
    ASSERT_TRUE(fx::insereDocumentos(company()));
    using Valores = QMap<QString, QString>;
    struct Caso
    {
        const char *nome;
        fx::Documento doc;
        Valores cabecalho;     // on every row
        QList<Valores> linhas; // each row's own
    };
    // The joins repeat the document's values on its rows, so they are written once and the rows
    // hold just what differs. The ledger entry has one empty row of its own: without it no row at
    // all would be expected.
    const QList<Caso> casos{
        {"agency document",
         fx::documentoAgencia(),
         {{"NavlorMov.Tipo", "FA"},
          {"NavlorMov.Numero", "00000012"},
          {"NavlorMov.Ano", "2026"},
          {"NavlorMov.Data", "2026-01-05"},
          {"NavlorMov.Cliente", "0000000001"},
          // The shipowner as the customer document keeps him; his record is
          // not read for a closed document.
          {"MovCliente.Descricao", "Armadores do Tejo, Lda"},
          {"MovCliente.Morada", "Avenida 24 de Julho, 88"},
          {"MovCliente.CodPostal", "1350-352"},
          {"MovCliente.Local", "Alcântara"},
          {"MovCliente.Contribuinte", "500000000"},
          {"Clientes.Descricao", ""},
          {"Clientes.Morada", ""},
          {"Clientes.CodPost", ""},
          {"Clientes.Local", ""},
          {"Clientes.Contribuinte", ""},
          {"NavlorMov.Navio", "00001"},
          {"NavlorNavios.Descricao", "Santa Maria"},
          {"NavlorMov.CallingPort", "Lisboa"},
          {"NavlorMov.Cambio", "E"},
          {"NavlorMov.DataArrival", "2026-01-02"},
          {"NavlorMov.HoraArrival", "08:30"},
          {"NavlorMov.DataSaling", "2026-01-04"},
          {"NavlorMov.HoraSaling", "17:00"},
          {"NavlorMov.Valor", "1250.5"},
          {"NavlorMov.Adiantamento", "100"},
          {"MovCliente.NotaCertificacao", "AbCd-Processado por programa certificado"}},
         {{{"NavlorMovItem.Codigo", "001"},
           {"NavlorMovItem.Descricao", "Pilotagem"},
           {"NavlorMovItem.Despesa", "200"},
           {"NavlorMovItem.Receita", "250.5"}},
          {{"NavlorMovItem.Codigo", "002"},
           {"NavlorMovItem.Descricao", "Reboque"},
           {"NavlorMovItem.Despesa", "0"},
           {"NavlorMovItem.Receita", "1000"}}}},
        {"ship-ledger entry",
         fx::lancamentoNavio(),
         {{"NavlorMovNavios.Tipo", "AG"},
          {"NavlorTipos.Descricao", "Agência Marítima"},
          {"NavlorMovNavios.Numero", "00000003"},
          {"NavlorMovNavios.Data", "2026-01-05"},
          {"NavlorMovNavios.Ano", "2026"},
          {"NavlorMovNavios.Navio", "00001"},
          {"NavlorNavios.Descricao", "Santa Maria"},
          {"NavlorMovNavios.Observa", "Doc. Agência Marítima"},
          {"NavlorMovNavios.Descricao", "Escala de Janeiro:\npilotagem e reboque."},
          {"NavlorMovNavios.Total", "1250.5"},
          {"NavlorMovNavios.NotaCertificacao", "XyZw-Processado por programa certificado"}},
         {Valores{}}},
        {"provisions guide",
         fx::guia(),
         {{"MovGeneros.Numero", "00000021"},
          {"MovGeneros.Data", "2026-01-06"},
          {"MovGeneros.Cliente", "0000000007"},
          {"GenerosClientes.Descricao", "Navio Atlântico"},
          {"GenerosClientes.Morada", "Doca de Alcântara"},
          {"GenerosClientes.Local", "Lisboa"},
          {"GenerosClientes.Contribuinte", "999999990"},
          {"MovGeneros.LocalCarga", "Armazém Geral"},
          {"MovGeneros.HoraCarga", "06-01-2026 08:00"},
          {"MovGeneros.LocalDescarga", "Cais 3"},
          {"MovGeneros.HoraDescarga", "06-01-2026 10:00"},
          {"MovGeneros.Iliquido", "30"},
          {"MovGeneros.IVA", "6.9"},
          {"MovGeneros.TotalDoc", "36.9"}},
         {{{"MovProGeneros.Produto", "ARROZ"},
           {"MovProGeneros.Descricao", "Arroz agulha"},
           {"MovProGeneros.Unidade", "KG"},
           {"MovProGeneros.Quantidade", "10"},
           {"MovProGeneros.PrecoVenda", "1.5"},
           {"MovProGeneros.IVATaxa", "23"}},
          {{"MovProGeneros.Produto", "AZEITE"},
           {"MovProGeneros.Descricao", "Azeite virgem"},
           {"MovProGeneros.Unidade", "LT"},
           {"MovProGeneros.Quantidade", "5"},
           {"MovProGeneros.PrecoVenda", "3"},
           {"MovProGeneros.IVATaxa", "23"}}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::string> esperadas;
        for (const Valores &propria : c.linhas) {
            // The row starts as a copy of the shared values and its own are laid over them, so a
            // key given in both would take the row's value.
            Valores linha = c.cabecalho;
            linha.insert(propria);
            esperadas.push_back(texto(linha));
        }
        std::vector<std::string> lidas;
        for (const Valores &linha : linhas(c.doc))
            lidas.push_back(texto(linha));
        // This compares the number of rows, their order and their full set of expressions. A field
        // added to or taken from a stored layout therefore has to be changed in the cases above
        // too.
        EXPECT_EQ(lidas, esperadas);
    }
}

// The tests are parameterised, so they run through this line, once for each engine it supplies.
WK_DB_ENGINES(LayoutsIniciaisDbTest);

} // namespace
} // namespace wk
