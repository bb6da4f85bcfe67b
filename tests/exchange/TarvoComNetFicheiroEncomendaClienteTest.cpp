// The client order to the head office (5000), the company's own and the
// salesmen's, on both engines: against reference records, the head office
// as receiver whatever the client, what leaves the record empty or refuses
// it, unknown clients and products, and hostile values.
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "support/HostileInputs.h"

#include "EncomendaTesteApoio.h"
#include "RegistoTesteBase.h"

namespace wk {
namespace {

// Seeds one company with two client orders that share the number 0000000007, the company's own in
// CliMovEnc and CliLinEnc and the salesmen's in VendEncCab and VendEncCli, then checks the 5000
// record built from each. The flag given to constroi is all that tells the two apart, so the rows
// differ in date, texts and discounts to show which tables were read. Each test takes the returned
// text and the caller's variables from a Saida, splits the text with linhas and reads fixed
// positions with em. The seeding in SetUp has to come before any call to the builder.
class TarvoComNetFicheiroEncomendaClienteTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        // A skip or a fatal failure in the base ends only the base's own function, so without this
        // return the inserts below would still run with no usable database behind them.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The client's own postal code 1200-001 differs from the 1100-001 written on the company's
        // order, so a record shows whether it took the address from the client or from the order.
        executa(QStringLiteral("UPDATE Clientes SET CodPost = ?, Deferencia = ? WHERE Codigo = ?"),
                {"1200-001", "Exmos. Srs.", "CLI9"});
        // The product's name is plain "Cabo de aço" while the company's order line says "Cabo de
        // aço, 20 m"; the difference shows which of the two rows a description came from.
        executa(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, UnidadeVenda) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {"P1", "Cabo de aço", "2", dinheiro("23"), "UN"});
        // The company's own order 0000000007 of CLI9: two product lines, a
        // line of another kind and one of another order between them.
        executa(QStringLiteral("INSERT INTO CliMovEnc (Numenc, CodCliente, DataPedido, Descricao, Morada, Local, "
                               "CodPostal, Deferencia, Contribuinte, Observa, Utilizador, Armazem) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {"0000000007", "CLI9", "2026-12-15", "Armadores do Tejo (navio)", "Cais 7", "Lisboa", "1100-001",
                 "Ao cuidado do comandante", "501234567", "Entregar a bordo", "01", "002"});
        const QString linha = QStringLiteral(
            "INSERT INTO CliLinEnc (Numenc, TipoMov, CodProduto, Descricao, Quantidade, Desc1, Desc2, Desc3, "
            "IvaTabVenda, IvaTaxaVenda, UnidadeVenda, ObsLinha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The quantity 1234.5 needs both a thousands separator and padding to four decimals, and
        // the discount 12.5 needs a second decimal, so the formats are visible in the record. The
        // remark is longer than its field of 20.
        executa(linha, {"0000000007", "P", "P1", "Cabo de aço, 20 m", dinheiro("1234.5"), dinheiro("12.5"),
                        dinheiro("0"), dinheiro("0"), "2", dinheiro("23"), "UN", "Com certificado de ensaio"});
        executa(linha, {"0000000007", "T", "X9", "Texto", dinheiro("1"), dinheiro("0"), dinheiro("0"),
                        dinheiro("0"), "", dinheiro("0"), "", ""});
        executa(linha, {"0000000008", "P", "P8", "De outra", dinheiro("8"), dinheiro("0"), dinheiro("0"),
                        dinheiro("0"), "", dinheiro("0"), "", ""});
        // P2 has no row in Produtos. The company's lines carry their own description, VAT and
        // unit.
        executa(linha, {"0000000007", "P", "P2", "Manilha", dinheiro("3"), dinheiro("0"), dinheiro("0"),
                        dinheiro("0"), "1", dinheiro("6"), "UN", ""});
        // The salesmen's order 0000000007 of CLI9: a product the company
        // holds and one it does not.
        executa(QStringLiteral("INSERT INTO VendEncCab (Numenc, Data, Cliente, Observa, Utilizador) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {"0000000007", "2026-12-16", "CLI9", "Visita de terça", "05"});
        const QString linhaVendedor = QStringLiteral(
            "INSERT INTO VendEncCli (Numenc, Produto, Quantidade, Desc1, Desc2, Desc3, Observa) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        executa(linhaVendedor, {"0000000007", "P1", dinheiro("1234.5"), dinheiro("5"), dinheiro("0"), dinheiro("0"),
                                "Com certificado de ensaio"});
        // A line of another order stands between the two of order 0000000007; reading by position
        // instead of by number would pick it up.
        executa(linhaVendedor, {"0000000008", "P1", dinheiro("8"), dinheiro("0"), dinheiro("0"), dinheiro("0"), ""});
        // P404 is in no product row, so its name, VAT and unit have nowhere to come from.
        executa(linhaVendedor, {"0000000007", "P404", dinheiro("2"), dinheiro("0"), dinheiro("0"), dinheiro("0"), ""});
    }

    // The record together with the three variables the builder receives by reference, as they
    // stand after the call; the tests check both.
    struct Saida
    {
        QString registo, emissor, receptor, numero;
    };
    // The builder for the number, the sender " EMP1 " and the receiver the
    // client's own code, as the queue writer hands them.
    static Saida constroi(const QString &numero, bool vendedores, const QString &tipo = QStringLiteral("EC"),
                          const QString &ano = QStringLiteral("2026"))
    {
        // The initialisers follow the order of the fields: the record starts empty, and the other
        // three are what the caller passes in. The receiver "abc" is a marker: if it is still
        // there afterwards, the builder did not touch it.
        Saida s{QString(), QStringLiteral(" EMP1 "), QStringLiteral("abc"), numero};
        s.registo = TarvoComNet::instance().Ficheiro_5000_str(s.emissor, s.receptor, tipo, s.numero, ano, vendedores);
        return s;
    }
};

TEST_P(TarvoComNetFicheiroEncomendaClienteTest, TheCompanysClientOrderGoesToTheHeadOffice)
{
    // The blanks around the number must not stop the order from being found, and must be gone from
    // the caller's variable afterwards.
    const Saida s = constroi(QStringLiteral(" 0000000007 "), false);
    comparaComReferencia(s.registo, QStringLiteral("5000-encomenda.txt"));
    // Header 697 and its CR LF, two lines of 685 with a CR LF each, then totals of 90 with nothing
    // after them: 2163 characters. A third line, from the text row or from order 0000000008, would
    // add 687.
    EXPECT_EQ(s.registo.size(), 697 + 2 + 2 * 687 + 90);
    EXPECT_EQ(s.registo.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(s.registo.endsWith(totaisZero()));
    EXPECT_EQ(s.emissor, QStringLiteral("EMP1"));
    EXPECT_EQ(s.numero, QStringLiteral("0000000007"));
    // The head office, though the order's client has an exchange code.
    EXPECT_EQ(s.receptor, QStringLiteral("SEDE"));

    const QStringList l = linhas(s.registo);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].size(), 697);
    // Positions count from 1, as in the record's layout, so 31 is index 30 of the string.
    EXPECT_EQ(em(l[0], 31, 4), QStringLiteral("5000"));
    EXPECT_EQ(em(l[0], 250, 10), QString(10, u' '));
    EXPECT_EQ(em(l[0], 270, 20), QString(19, u' ') + u'0');
    EXPECT_EQ(em(l[0], 290, 20), QString(19, u' ') + u'0');
    EXPECT_EQ(em(l[0], 622, 2), QStringLiteral("CN"));
    EXPECT_EQ(em(l[0], 624, 50).trimmed(), QStringLiteral("Encomenda de Cliente (Interna)"));
    // 1234.5 becomes "1,234.5000", ten characters, set against the right edge of a field of 20.
    EXPECT_EQ(em(l[1], 86, 20), QStringLiteral("1,234.5000").rightJustified(20));
    EXPECT_EQ(em(l[1], 126, 10), QStringLiteral("12.50").rightJustified(10));
    EXPECT_EQ(em(l[1], 158, 10), QStringLiteral("23.00").rightJustified(10));
    EXPECT_EQ(em(l[1], 408, 20), QStringLiteral("Com certificado de e"));
    // Every price, value and tax 0.0000.
    for (int inicio : {106, 188, 208, 228, 248, 268, 288, 308, 328, 348, 368, 388, 448, 508, 528, 548, 568, 588, 608,
                       628})
        EXPECT_EQ(em(l[1], inicio, 20), QStringLiteral("0.0000").rightJustified(20)) << inicio;
}

TEST_P(TarvoComNetFicheiroEncomendaClienteTest, TheSalesmensOrderTakesTheClientAndProductsFromTheirRows)
{
    // The number is the same as the company's order; only the flag changes, so any value of the
    // other order in this record means the wrong tables were read.
    const Saida s = constroi(QStringLiteral("0000000007"), true);
    comparaComReferencia(s.registo, QStringLiteral("5000-vendedores.txt"));
    EXPECT_EQ(s.receptor, QStringLiteral("SEDE"));

    const QStringList l = linhas(s.registo);
    ASSERT_EQ(l.size(), 4);
    // A header of 683 characters, marked "S".
    EXPECT_EQ(l[0].size(), 683);
    EXPECT_EQ(s.registo.size(), 683 + 2 + 2 * 687 + 90);
    // The salesmen's order is dated one day after the company's 2026-12-15.
    EXPECT_EQ(em(l[0], 21, 10), QStringLiteral("2026-12-16"));
    // The order row inserted in SetUp holds no name, so this one comes from the client's row,
    // without the "(navio)" of the company's order.
    EXPECT_EQ(em(l[0], 55, 50).trimmed(), QStringLiteral("Armadores do Tejo, Lda"));
    EXPECT_EQ(em(l[0], 205, 10).trimmed(), QStringLiteral("1200-001"));
    EXPECT_EQ(em(l[0], 461, 3), QString(3, u' '));
    EXPECT_EQ(em(l[0], 622, 2), QStringLiteral("CS"));
    EXPECT_EQ(em(l[0], 624, 50).trimmed(), QStringLiteral("Encomenda de Cliente (Interna - Vend.)"));
    // These ten blanks end the header: 674 + 10 - 1 = 683, which is 14 fewer than the company's
    // 697.
    EXPECT_EQ(em(l[0], 674, 10), QString(10, u' '));
    // The product's name, VAT and unit; blanks and 0.00 for an unknown one.
    EXPECT_EQ(em(l[1], 16, 70).trimmed(), QStringLiteral("Cabo de aço"));
    // Two fields read at once: the VAT code in 2 characters, then the rate right-aligned in 10.
    EXPECT_EQ(em(l[1], 156, 12), QStringLiteral("2 ") + QStringLiteral("23.00").rightJustified(10));
    EXPECT_EQ(em(l[1], 168, 20).trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(em(l[2], 1, 15).trimmed(), QStringLiteral("P404"));
    EXPECT_EQ(em(l[2], 16, 70), QString(70, u' '));
    EXPECT_EQ(em(l[2], 156, 12), QStringLiteral("  ") + QStringLiteral("0.00").rightJustified(10));
    EXPECT_EQ(em(l[2], 168, 20), QString(20, u' '));
}

TEST_P(TarvoComNetFicheiroEncomendaClienteTest, WhatLeavesTheRecordEmptyShortOrWithoutReceiver)
{
    // Only the number and the client are set, and no line is inserted for this number in either
    // pair of tables.
    executa(QStringLiteral("INSERT INTO CliMovEnc (Numenc, CodCliente) VALUES (?, ?)"), {"0000000020", "CLI9"});
    executa(QStringLiteral("INSERT INTO VendEncCab (Numenc, Cliente) VALUES (?, ?)"), {"0000000020", "CLI9"});
    for (bool vendedores : {false, true}) {
        SCOPED_TRACE(vendedores ? "salesmen" : "company");
        const int cabecalho = vendedores ? 683 : 697;
        // Not held: empty, the receiver as it was.
        Saida s = constroi(QStringLiteral("0000000099"), vendedores);
        EXPECT_EQ(s.registo, QString());
        EXPECT_EQ(s.receptor, QStringLiteral("abc"));
        // Without lines: the header and the totals.
        s = constroi(QStringLiteral("0000000020"), vendedores);
        // 697 + 2 + 90 = 789 for the company and 683 + 2 + 90 = 775 for the salesmen.
        EXPECT_EQ(s.registo.size(), cabecalho + 2 + 90);
        EXPECT_TRUE(s.registo.endsWith(QStringLiteral("\r\n") + totaisZero()));
        // The document type and year change nothing.
        EXPECT_EQ(constroi(QStringLiteral("0000000007"), vendedores, QString(), QString()).registo,
                  constroi(QStringLiteral("0000000007"), vendedores, QStringLiteral("XX"), QStringLiteral("1999"))
                      .registo);
        // Too long a number is refused before any reading.
        QString emissor = QStringLiteral("EMP1"), receptor = QStringLiteral("abc"),
                numero = QStringLiteral("000000000712");
        // Cut to ten characters, 000000000712 would read 0000000007 and send an order that exists
        // but was not asked for. The builder is called directly because a Saida would be lost with
        // the exception, and the variables must be looked at afterwards.
        EXPECT_THROW(TarvoComNet::instance().Ficheiro_5000_str(emissor, receptor, QString(), numero, QString(),
                                                               vendedores),
                     CampoRegistoError);
        EXPECT_EQ(receptor, QStringLiteral("abc"));
        EXPECT_EQ(numero, QStringLiteral("000000000712"));
    }
    // Without the company's exchange identity the receiver is blank.
    executa(QStringLiteral("DELETE FROM TarvoComNet_Config"));
    // This comes last because the deletion holds for every later call in the test. The record is
    // still written; only its receiver, at 11 to 20, is blank.
    const Saida s = constroi(QStringLiteral("0000000007"), false);
    EXPECT_EQ(s.receptor, QString());
    EXPECT_EQ(em(s.registo, 11, 10), QString(10, u' '));
}

// A salesmen's order of a client code that reads as a condition names no
// client; hostile texts keep their fields' widths.
TEST_P(TarvoComNetFicheiroEncomendaClienteTest, HostileTextsKeepTheirFields)
{
    // The code has 11 characters, one more than its field, so the record shows it without the last
    // dash.
    executa(QStringLiteral("INSERT INTO VendEncCab (Numenc, Cliente) VALUES (?, ?)"), {"0000000030", "' OR 1=1 --"});
    const Saida s = constroi(QStringLiteral("0000000030"), true);
    const QStringList l = linhas(s.registo);
    // Only header and totals, as the order has no lines.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(em(l[0], 45, 10), QStringLiteral("' OR 1=1 -"));
    EXPECT_EQ(em(l[0], 55, 192), QString(192, u' ')) << "no client's name, address or taxpayer number";

    // Two digits complete the eight zeros to a number of ten characters, clear of the numbers used
    // above. The inputs must stay under 61, as from 100 on the number would no longer fit its
    // field.
    int n = 40;
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        const QString numero = QStringLiteral("00000000%1").arg(n++);
        executa(QStringLiteral("INSERT INTO CliMovEnc (Numenc, CodCliente, Descricao, Observa) VALUES (?, ?, ?, ?)"),
                {numero, "CLI9", hostil.text, hostil.text});
        executa(QStringLiteral("INSERT INTO CliLinEnc (Numenc, TipoMov, CodProduto, Descricao, ObsLinha) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {numero, "P", "P1", hostil.text, hostil.text});
        const QStringList h = linhas(constroi(numero, false).registo);
        // Header, one product line, totals. A line break surviving from the text would split the
        // record into more parts.
        ASSERT_EQ(h.size(), 3);
        EXPECT_EQ(h[0].size(), 697);
        EXPECT_EQ(h[1].size(), 685);
        // The expected text passes through the program's own cleaning, so the checks below are
        // about place and width, not about which characters are replaced. It is cut before it is
        // padded because leftJustified alone leaves a longer text whole.
        const QString registado = TarvoComNet::TextoRegisto_str(hostil.text);
        EXPECT_EQ(em(h[0], 55, 50), registado.left(50).leftJustified(50));
        EXPECT_EQ(em(h[0], 341, 100), registado.left(100).leftJustified(100));
        EXPECT_EQ(em(h[1], 16, 70), registado.left(70).leftJustified(70));
        EXPECT_EQ(em(h[1], 408, 20), registado.left(20).leftJustified(20));
    }
}

WK_DB_ENGINES(TarvoComNetFicheiroEncomendaClienteTest);

} // namespace
} // namespace wk
