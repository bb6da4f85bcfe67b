/*
 * Checks the ship listing in two halves: printing a list of ships built in the test, and reading
 * that list from the NavlorNavios table. The printing tests go through imprime, which returns the
 * printer together with its page items, so that a test can compare the items with a reference and
 * also ask the printer for its height and pages. They hold a ListagemFixa meanwhile, because the
 * footer carries the company name and the date. The reading tests store their rows first and then
 * call Navios in either order.
 */
#include "agency/ListagemNavios.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/cPrinterTestDocumento.h"
#include "support/HostileInputs.h"

#include "ListagemTestEnv.h"
#include "PaginasImpressas.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Navio = ListagemNavios::Navio;
using Ordem = ListagemNavios::Ordem;

// The company name and the day every listing here is printed with.
class ListagemFixa
{
public:
    ListagemFixa()
    {
        Session::instance().strNomeEmpresaListagens = QStringLiteral("Agência Teste");
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(10, 30)));
    }
    // Runs also when an ASSERT leaves the test early, so the fixed day and the company name do not
    // reach the next test.
    ~ListagemFixa()
    {
        Clock::clearFixed();
        Session::reset();
    }
};

QList<Navio> navios(int quantos)
{
    QList<Navio> lista;
    // Codes are padded to five digits, which the page test relies on to find them. Ship 8 becomes
    // 00008, "Navio 8", "Armador 1".
    for (int i = 1; i <= quantos; ++i)
        lista.append({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Navio %1").arg(i),
                      QStringLiteral("Armador %1").arg(i % 7)});
    return lista;
}

struct Impressao
{
    // Kept with the lines because the page test still reads mY() and the pages after printing; the
    // unique_ptr makes the struct movable but not copyable.
    std::unique_ptr<cPrinter> printer;
    QStringList linhas;
};

Impressao imprime(Ordem ordem, const QList<Navio> &lista)
{
    Impressao impressao{test::documentoAberto(QStringLiteral("Impressão de Documentos")), {}};
    ListagemNavios(*impressao.printer, QStringLiteral("Listagens de Navios"), ordem).Imprime(lista);
    // The items are collected after Imprime, once the pages hold their text.
    impressao.linhas = test::paginasDoPrinter(*impressao.printer);
    return impressao;
}

TEST(ListagemNavios, PagesMatchTheirReferences)
{
    const ListagemFixa fixa;
    struct Caso
    {
        const char *nome;
        Ordem ordem;
        QList<Navio> navios;
        const char *referencia;
    };
    // Each list is given in the order it should print. The alphabetic one starts with 00003, so a
    // listing by code would differ from its reference.
    const Caso casos[] = {
        {"one ship", Ordem::Numerica,
         {{QStringLiteral("00024"), QStringLiteral("Atlântida"), QStringLiteral("Transportes Insulares")}},
         "ListagemNavios_UmNavio.txt"},
        {"two pages", Ordem::Numerica, navios(60), "ListagemNavios_DuasPaginas.txt"},
        {"long names and shipowners are cut, codes never", Ordem::Numerica,
         {{QStringLiteral("00001"), QStringLiteral("NAVIO GRANELEIRO INTERNACIONAL ATLÂNTICO NORTE SUL"),
           QStringLiteral("COMPANHIA DE NAVEGAÇÃO MARÍTIMA E FLUVIAL DO NORTE")},
          {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("Curto"), QString()}},
         "ListagemNavios_NomesCompridos.txt"},
        {"alphabetic order", Ordem::Alfabetica,
         {{QStringLiteral("00003"), QStringLiteral("Açor"), QStringLiteral("Mútua")},
          {QStringLiteral("00001"), QStringLiteral("Baleia"), QStringLiteral("O'Brien & Filhos")}},
         "ListagemNavios_Alfabetica.txt"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Impressao impressao = imprime(caso.ordem, caso.navios);
        test::comparaComReferencia(impressao.linhas, QString::fromLatin1(caso.referencia));
    }
}

// The page rule itself, apart from the references: rows from 34 mm by 4 mm
// while the line is not past mY - 30, then footer, new page, header, 34 mm.
TEST(ListagemNavios, ARowPastTheUsableHeightGoesToANewPage)
{
    const ListagemFixa fixa;
    const Impressao impressao = imprime(Ordem::Numerica, navios(60));
    const cPrinter &printer = *impressao.printer;
    const int limite = printer.mY() - 30;
    int porPagina = 0;
    // Counts the rows by the rule and not by a fixed number, so it follows the printer's height.
    // Were mY() 290, limite would be 260 and the rows at 34, 38 and so on to 258 would make 57.
    for (int y = 34; y <= limite; y += 4)
        ++porPagina;
    // Sixty ships must overflow the first page, or the checks on page 2 would have nothing to look
    // at.
    ASSERT_LT(porPagina, 60);
    ASSERT_EQ(printer.VSPrinter()->pageCount(), 2);

    // A code is known by its form, five characters with a digit in front, which leaves out names
    // such as "Navio 1" and the header and footer lines. The size is tested first, so front() is
    // not called on an empty text.
    const auto codigosNaPagina = [&](int pagina) {
        QStringList encontrados;
        for (const PrintItem &item : printer.VSPrinter()->page(pagina).items)
            if (item.kind == PrintItem::Kind::Text && item.text.size() == 5 && item.text.front().isDigit())
                encontrados << item.text;
        return encontrados;
    };
    const QStringList primeira = codigosNaPagina(1);
    const QStringList segunda = codigosNaPagina(2);
    EXPECT_EQ(primeira.size(), porPagina);
    EXPECT_EQ(primeira.size() + segunda.size(), 60);
    // front() needs a non-empty list, so the test stops here if page 2 has no codes. With 57 rows
    // on page 1, the next code would be 00058: none lost, none repeated.
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_EQ(segunda.front(), QStringLiteral("%1").arg(porPagina + 1, 5, 10, QLatin1Char('0')));

    // Every page has its header and its footer; page 2's first row is at 34.
    for (int pagina = 1; pagina <= 2; ++pagina) {
        SCOPED_TRACE(pagina);
        const QStringList linhas = test::itensDaPagina(impressao.linhas, pagina);
        EXPECT_TRUE(linhas.contains(QStringLiteral("texto 10.00 20.00 \"Ordem : Numérica\" Times New Roman 10 negrito")));
        // The footer lines stand 10 and 5 mm above mY(), while rows end at mY() - 30, so at least
        // 20 mm lie between the last row and the footer.
        EXPECT_TRUE(linhas.contains(
            QStringLiteral("texto 10.00 %1.00 \"Data Emissão : 07-03-2026\" Times New Roman 8").arg(printer.mY() - 10)));
        EXPECT_TRUE(linhas.contains(QStringLiteral("texto 10.00 %1.00 \"Processado por Computador  -  Agência Teste  -  "
                                                   "WKelmNavlor\" Times New Roman 8")
                                        .arg(printer.mY() - 5)));
        EXPECT_TRUE(linhas.contains(QStringLiteral("texto 10.00 34.00 \"%1\" Times New Roman 10")
                                        .arg(pagina == 1 ? QStringLiteral("00001")
                                                         : QStringLiteral("%1").arg(porPagina + 1, 5, 10,
                                                                                    QLatin1Char('0')))));
    }
}

class ListagemNaviosLeituraTest : public ListagemTestEnv
{
protected:
    void navio(const QString &codigo, const QString &nome, const QString &armador)
    {
        // The values go in through placeholders, so the apostrophe in O'Brien needs no escaping.
        executa(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Armador) VALUES (?, ?, ?)"),
                {codigo, nome, armador});
    }

    static QStringList codigos(const QList<Navio> &lista)
    {
        QStringList resultado;
        for (const Navio &n : lista)
            resultado << n.Codigo;
        return resultado;
    }
};

TEST_P(ListagemNaviosLeituraTest, ReadsTheShipsInTheOrderChosen)
{
    Connection &conn = *Orbo::connPrincipal();
    // An empty table is a successful read: the optional holds a list without ships, unlike the
    // failed reads in the next test.
    const auto vazia = ListagemNavios::Navios(conn, Ordem::Numerica);
    ASSERT_TRUE(vazia.has_value());
    EXPECT_TRUE(vazia->isEmpty());

    // Stored from the highest code to the lowest, so neither expected order is the order of
    // storing. The lower-case "atlântida" has to come before "Baleia", which a plain comparison of
    // character codes would not give.
    navio(QStringLiteral("00120"), QStringLiteral("Baleia"), QStringLiteral("Mar Alto"));
    navio(QStringLiteral("00012"), QStringLiteral("Zarco"), QStringLiteral("O'Brien"));
    navio(QStringLiteral("00002"), QStringLiteral("atlântida"), QString());
    const auto numerica = ListagemNavios::Navios(conn, Ordem::Numerica);
    ASSERT_TRUE(numerica.has_value());
    EXPECT_EQ(codigos(*numerica), (QStringList{"00002", "00012", "00120"}));
    EXPECT_EQ(numerica->at(1).Descricao, QStringLiteral("Zarco"));
    EXPECT_EQ(numerica->at(1).Armador, QStringLiteral("O'Brien"));
    const auto alfabetica = ListagemNavios::Navios(conn, Ordem::Alfabetica);
    ASSERT_TRUE(alfabetica.has_value());
    EXPECT_EQ(codigos(*alfabetica), (QStringList{"00002", "00120", "00012"}));

    // Names are read back exactly as stored.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorNavios")));
    int i = 0;
    QStringList esperados;
    for (const QString &texto : hostileTexts()) {
        const QString nome = texto.left(50);
        // Codes rise with i, so reading by code returns the texts in the order of esperados. The
        // same text goes in as name and shipowner, which lets one list check both columns.
        navio(QStringLiteral("%1").arg(++i, 5, 10, QLatin1Char('0')), nome, nome);
        esperados << nome;
    }
    const auto hostis = ListagemNavios::Navios(conn, Ordem::Numerica);
    ASSERT_TRUE(hostis.has_value());
    QStringList lidos;
    for (const Navio &n : *hostis) {
        lidos << n.Descricao;
        EXPECT_EQ(n.Armador, n.Descricao);
    }
    EXPECT_EQ(lidos, esperados);
}

TEST_P(ListagemNaviosLeituraTest, AnUnreadableTableGivesNothing)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorNavios")));
    EXPECT_FALSE(ListagemNavios::Navios(*Orbo::connPrincipal(), Ordem::Numerica).has_value());
    // Nothing here opens this connection, so the read fails for want of a connection and not
    // because of the dropped table.
    Connection fechada;
    EXPECT_FALSE(ListagemNavios::Navios(fechada, Ordem::Numerica).has_value());
}

WK_DB_ENGINES(ListagemNaviosLeituraTest);

} // namespace
} // namespace wk
