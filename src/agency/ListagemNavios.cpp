/*
 * Reads the ship table in one of two orders and prints it as a plain list with page breaks. Navios
 * does the sorting in its query; Imprime keeps the order of the list it is given, and Cab states
 * the order from m_ordem. The caller therefore has to pass the same order to Navios and to the
 * constructor, or the heading would contradict the rows.
 */
#include "agency/ListagemNavios.h"

#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/cPrinter.h"

namespace wk {

namespace {

// The widths follow from the columns: the name runs from 30 to 109, one short of the shipowner at
// 110, which in turn ends at 190. Moving a column means adjusting the width before it.
constexpr double kPrimeiraLinha = 34;
constexpr double kEntreLinhas = 4;
constexpr double kColunaCodigo = 10;
constexpr double kColunaNome = 30;
constexpr double kColunaArmador = 110;
constexpr double kLarguraNome = 79;
constexpr double kLarguraArmador = 80;

const QString kPorCodigo = QStringLiteral("Select * from NavlorNavios Order by Codigo");
const QString kPorNome = QStringLiteral("Select * from NavlorNavios Order by Descricao");

} // namespace

QStringList ListagemNavios::Instrucoes()
{
    return {kPorCodigo, kPorNome};
}

std::optional<QList<ListagemNavios::Navio>> ListagemNavios::Navios(Connection &conn, Ordem ordem, ErrorInfo *erro)
{
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    // Any order other than Numerica sorts by name.
    const QString &sql = ordem == Ordem::Numerica ? kPorCodigo : kPorNome;
    Recordset rs;
    if (!rs.open(conn, sql, Recordset::Cursor::Static))
        return FalhaLeitura(erro, &rs, &conn);
    QList<Navio> navios;
    while (!rs.isEOF()) {
        navios.append({rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")),
                       rs.text(QStringLiteral("Armador"))});
        rs.moveNext();
    }
    rs.close();
    return navios;
}

ListagemNavios::ListagemNavios(cPrinter &printer, const QString &titulo, Ordem ordem)
    : ListagemAgencia(printer, titulo)
    , m_ordem(ordem)
{
}

void ListagemNavios::Imprime(const QList<Navio> &navios)
{
    double y = kPrimeiraLinha;
    // The header is printed before the loop, so an empty list still gives a page with header and
    // footer.
    Cab();
    for (const Navio &navio : navios) {
        // The test comes before the row is printed, and y is captured by reference so that its
        // reset to 34 reaches the row below. The row then moves whole to the new page.
        passo([&] {
            if (PassaDoFim(y)) {
                NovaPagina();
                y = kPrimeiraLinha;
            }
        });
        m_printer.L(navio.Codigo, y, kColunaCodigo);
        m_printer.L(navio.Descricao, y, kColunaNome, kLarguraNome);
        m_printer.L(navio.Armador, y, kColunaArmador, kLarguraArmador);
        y += kEntreLinhas;
    }
    Rodape();
}

void ListagemNavios::Cab()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 10, true); });
    m_printer.L(m_ordem == Ordem::Numerica ? QStringLiteral("Ordem : Numérica") : QStringLiteral("Ordem : Alfabética"),
                20, 10);
    Regua(21);
    m_printer.L(QStringLiteral("Código"), 26, kColunaCodigo);
    m_printer.L(QStringLiteral("Descrição"), 26, kColunaNome);
    m_printer.L(QStringLiteral("Armador"), 26, kColunaArmador);
    Regua(27);
    passo([&] { m_printer.PFont({}, 10, false); });
}

QString ListagemNavios::Creditos(const QString &empresa) const
{
    return QStringLiteral("Processado por Computador") + QStringLiteral("  -  ") + empresa + QStringLiteral("  -  ")
        + ProgramInfo::title();
}

} // namespace wk
