/*
 * Reads ledger entries sorted by ship and prints them in one pass, with carried-forward and total
 * lines. Movimentos builds the filtered query and returns the list; Imprime walks it, holding the
 * line position, the current ship and its net, and calls the derived listing's Linha for an entry.
 * A change of ship is noticed just by comparing neighbouring entries, so a list that is not
 * grouped by ship would give split totals. BlocoNavio keeps the last ship it looked up, so a ship
 * that runs over several pages is queried once.
 */
#include "agency/ListagemMovimentosNavio.h"

#include "agency/FiltroListagem.h"
#include "common/EDiv.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/cPrinter.h"

#include <QVariantList>

namespace wk {

namespace {

// Entries stand at 65, 69, 73 and so on, clear of the rule at 57 that closes the headings.
constexpr int kPrimeiraLinha = 65;
constexpr int kEntreLinhas = 4;

// The condition on NumRegisto also supplies the "where" that the optional filters, which begin
// with "and", attach to.
const QString kMovimentos = QStringLiteral(
    "Select Navio, Data, Tipo, Numero, Observa, Afecta, Total from NavlorMovNavios where NumRegisto > 0");
const QString kFiltroNavio = QStringLiteral(" and Navio = ?");
const QString kFiltroDataInicial = QStringLiteral(" and Data >= ?");
const QString kFiltroDataFinal = QStringLiteral(" and Data <= ?");
// Navio has to stay the first sort key: Imprime closes a ship's total as soon as the code changes.
const QString kOrdem = QStringLiteral(" order by Navio, Data, Tipo, Numero");
const QString kNavio = QStringLiteral(
    "Select Codigo, Descricao, Morada, Local, CodPostal, Tonelagem, Comandante from NavlorNavios where Codigo = ?");

} // namespace

QStringList ListagemMovimentosNavio::Instrucoes()
{
    return {kMovimentos + kFiltroNavio + kFiltroDataInicial + kFiltroDataFinal + kOrdem, kNavio};
}

std::optional<QList<ListagemMovimentosNavio::Movimento>> ListagemMovimentosNavio::Movimentos(Connection &conn,
                                                                                            const Filtros &filtros,
                                                                                            ErrorInfo *erro)
{
    // No query has run at this point, so there is no recordset or connection to take an error
    // from.
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    // The placeholders are positional, so the values must be added in the order of their clauses.
    // With a blank ship and both dates given, the query has two conditions and two values.
    FiltroListagem filtro(kMovimentos);
    filtro.Texto(kFiltroNavio, filtros.Navio);
    filtro.Data(kFiltroDataInicial, filtros.DataInicial);
    filtro.Data(kFiltroDataFinal, filtros.DataFinal);
    Recordset rs;
    if (!rs.open(conn, filtro.Sql() + kOrdem, filtro.Valores()))
        return FalhaLeitura(erro, &rs, &conn);
    QList<Movimento> movimentos;
    // The positions of the text fields are looked up once, before the loop, instead of by name for
    // each row.
    const int navio = rs.fieldIndex(QStringLiteral("Navio"));
    const int data = rs.fieldIndex(QStringLiteral("Data"));
    const int tipo = rs.fieldIndex(QStringLiteral("Tipo"));
    const int numero = rs.fieldIndex(QStringLiteral("Numero"));
    const int observa = rs.fieldIndex(QStringLiteral("Observa"));
    const int afecta = rs.fieldIndex(QStringLiteral("Afecta"));
    while (!rs.isEOF()) {
        movimentos.append({rs.text(navio), rs.text(data), rs.text(tipo), rs.text(numero), rs.text(observa),
                           rs.text(afecta), rs.money(QStringLiteral("Total"))});
        // A false result at the end of the rows is normal; false while not at the end means the
        // read broke off. The partial list is then dropped, so a listing with missing entries is
        // not taken for a whole one.
        if (!rs.moveNext() && !rs.isEOF())
            return FalhaLeitura(erro, &rs, &conn);
    }
    return movimentos;
}

bool ListagemMovimentosNavio::Receita(const Movimento &movimento)
{
    return movimento.Afecta == QStringLiteral("R");
}

// The filters are not kept: their dates go into the title and nothing more. The entries come
// separately from Movimentos, so the caller has to give both the same filters for the printed
// period to match them.
ListagemMovimentosNavio::ListagemMovimentosNavio(cPrinter &printer, Connection &conn, const QString &titulo,
                                                 const Filtros &filtros)
    : ListagemAgencia(printer, TituloPeriodo(titulo, filtros.DataInicial, filtros.DataFinal))
    , m_conn(conn)
{
}

void ListagemMovimentosNavio::Imprime(const QList<Movimento> &movimentos)
{
    // An empty list prints nothing, not even a header, and front() below needs at least one entry.
    if (movimentos.isEmpty())
        return;
    int y = kPrimeiraLinha;
    Money liquido;
    QString navio = movimentos.front().Navio;
    passo([&] { m_printer.PFont(QStringLiteral("Times New Roman"), 10); });
    Cab();
    // Cab does not know the current ship, so its block is drawn separately here and after both
    // kinds of page change.
    BlocoNavio(navio);
    for (const Movimento &m : movimentos) {
        if (PassaDoFim(y)) {
            LinhaLiquido(QStringLiteral("Transporte ......:"), y + 1, liquido);
            NovaPagina();
            y = kPrimeiraLinha;
            BlocoNavio(navio);
        }
        if (!MesmoCodigo(m.Navio, navio)) {
            // The old ship's net must be printed before it is reset, and the new code set before
            // the block is drawn.
            LinhaLiquido(QStringLiteral("Total do Navio...:"), y + 1, liquido);
            NovaPagina();
            y = kPrimeiraLinha;
            liquido = Money();
            navio = m.Navio;
            BlocoNavio(navio);
        }
        // The net is updated before the line is printed: revenue of 500 followed by an expense of
        // 120 shows 500, then 380.
        liquido = Receita(m) ? liquido + m.Total : liquido - m.Total;
        Linha(m, y, liquido);
        y += kEntreLinhas;
    }
    // The last ship has no following entry to trigger its total, so it is written after the loop.
    LinhaLiquido(QStringLiteral("Total do Navio...:"), y + 1, liquido);
    Rodape();
}

void ListagemMovimentosNavio::Cab()
{
    CabComum();
    // Bold is on for the headings alone; the entries rely on the regular font set at the end.
    passo([&] { m_printer.PFont({}, 10, false); });
    Regua(51);
    passo([&] { m_printer.PFont({}, 10, true); });
    Colunas();
    Regua(57);
    passo([&] { m_printer.PFont({}, 10, false); });
}

void ListagemMovimentosNavio::BlocoNavio(const QString &codigo)
{
    passo([&] {
        if (!m_navio || m_navio->codigo != codigo) {
            // A ship that is not found, or whose query fails, is remembered too, with existe
            // false, so its further pages neither query again nor print a block.
            Navio lido;
            lido.codigo = codigo;
            Recordset rs;
            if (rs.open(m_conn, kNavio, QVariantList{codigo}) && !rs.isEOF()) {
                const auto texto = [&](const char *campo) { return rs.text(QString::fromLatin1(campo)); };
                lido.existe = true;
                lido.Codigo = texto("Codigo");
                lido.Descricao = texto("Descricao");
                lido.Morada = texto("Morada");
                lido.Local = texto("Local");
                lido.CodPostal = texto("CodPostal");
                // A null tonnage leaves the text empty, so the block shows "Ton. " without a
                // number instead of a zero.
                lido.Tonelagem = rs.isNull(QStringLiteral("Tonelagem"))
                    ? QString()
                    : rs.money(QStringLiteral("Tonelagem")).toString();
                lido.Comandante = texto("Comandante");
            }
            m_navio = lido;
        }
        const Navio &n = *m_navio;
        if (!n.existe)
            return;
        const std::optional<double> largura = LarguraNavio();
        passo([&] { m_printer.PFont({}, 10, false); });
        m_printer.L(QStringLiteral("Navio ...: [ ") + n.Codigo + QStringLiteral(" ]"), 50, 10);
        passo([&] { m_printer.PFont({}, 10, true); });
        m_printer.L(n.Descricao, 20, 100, largura);
        passo([&] { m_printer.PFont({}, 10, false); });
        m_printer.L(n.Morada, 28, 100, largura);
        m_printer.L(n.Local, 32, 100, largura);
        m_printer.L(n.CodPostal, 36, 100, largura);
        m_printer.L(QStringLiteral("Ton. ") + n.Tonelagem, 40, 100);
        m_printer.L(n.Comandante, 44, 100, largura);
    });
}

void ListagemMovimentosNavio::LinhaLiquido(const QString &texto, int y, Money liquido)
{
    passo([&] { m_printer.PFont({}, 10, true); });
    m_printer.r(texto, y, 170);
    m_printer.r(Montante(liquido), y, 190);
    // Entries may follow on a new page, so the regular font is restored here.
    passo([&] { m_printer.PFont({}, 10, false); });
}

} // namespace wk
