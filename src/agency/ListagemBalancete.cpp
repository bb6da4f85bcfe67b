/*
 * Builds one grouped SQL statement that gives each ship's revenue and expenses, for a period and
 * accumulated up to its last day, and prints the rows as a trial balance. Navios turns the filters
 * into the statement and its bound values and returns the rows as a list; Imprime lays that list
 * out from top to bottom. The list is all that passes between the two, so the same Filtros should
 * go to Navios and to the constructor: the row order comes from the first, the title's period and
 * the order caption from the second.
 */
#include "agency/ListagemBalancete.h"

#include "common/EDiv.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "print/cPrinter.h"

#include <QVariantList>

namespace wk {

namespace {

constexpr double kPrimeiraLinha = 35;
constexpr double kEntreLinhas = 4;
constexpr double kColunaCodigo = 10;
constexpr double kColunaDescricao = 25;
// The description starts at 25 and is given a width of 68, so it ends at 93 and leaves 17 for the
// first amount, which is right-aligned at 110.
constexpr double kLarguraDescricao = 68;
constexpr double kColunaReceitaPeriodo = 110;
constexpr double kColunaDespesaPeriodo = 130;
constexpr double kColunaReceitaAcumulada = 150;
constexpr double kColunaDespesaAcumulada = 170;
constexpr double kColunaSaldo = 190;
constexpr double kLetraCabecalhos = 9;

const QString kLetra = QStringLiteral("Times New Roman");

// Every ship with four sums of its ledger entries, read at once: the
// entries up to the period's last day join their ship, and each sum takes
// those of one effect ("R" revenue, "D" expense), the period's from its
// first day on. A ship without entries keeps its line, with sums of 0.
const QString kSelect = QStringLiteral("SELECT n.Codigo, n.Descricao, ");
const QString kReceita = QStringLiteral("CASE WHEN m.Afecta = 'R'");
const QString kDespesa = QStringLiteral("CASE WHEN m.Afecta = 'D'");
// Stands inside the CASE of the period sums and not in the join, because the accumulated sums also
// need the entries before the first day.
const QString kDesde = QStringLiteral(" AND m.Data >= ?");
const QString kMontante = QStringLiteral(" THEN m.Total ELSE 0 END");
const QString kReceitaPeriodo = QStringLiteral(" AS ReceitaPeriodo, ");
const QString kDespesaPeriodo = QStringLiteral(" AS DespesaPeriodo, ");
const QString kReceitaAcumulada = QStringLiteral(" AS ReceitaAcumulada, ");
const QString kDespesaAcumulada = QStringLiteral(" AS DespesaAcumulada");
const QString kFrom =
    QStringLiteral(" FROM NavlorNavios n LEFT JOIN NavlorMovNavios m ON m.Navio = n.Codigo");
// Continues the ON condition, so it has to follow kFrom directly. In the WHERE clause it would
// drop the ships that have no entry up to that day.
const QString kAte = QStringLiteral(" AND m.Data <= ?");
const QString kFiltroNavio = QStringLiteral(" WHERE n.Codigo = ?");
const QString kAgrupa = QStringLiteral(" GROUP BY n.Codigo, n.Descricao");
const QString kPorCodigo = QStringLiteral(" ORDER BY n.Codigo");
const QString kPorNome = QStringLiteral(" ORDER BY n.Descricao, n.Codigo");

// The statement with the conditions the filters ask for.
QString instrucao(const SqlDialect &dialecto, bool navio, bool desde, bool ate, ListagemBalancete::Ordem ordem)
{
    // The placeholders come in this order: first day in the revenue sum, first day in the expense
    // sum, last day, ship. Navios has to bind its values in the same order. For the period 01-03
    // to 31-03, revenue of 100 in February and 40 in March gives 40 in ReceitaPeriodo and 140 in
    // ReceitaAcumulada.
    const QString periodo = desde ? kDesde : QString();
    return kSelect + dialecto.sumMoney(kReceita + periodo + kMontante) + kReceitaPeriodo
        + dialecto.sumMoney(kDespesa + periodo + kMontante) + kDespesaPeriodo
        + dialecto.sumMoney(kReceita + kMontante) + kReceitaAcumulada
        + dialecto.sumMoney(kDespesa + kMontante) + kDespesaAcumulada + kFrom + (ate ? kAte : QString())
        + (navio ? kFiltroNavio : QString()) + kAgrupa
        + (ordem == ListagemBalancete::Ordem::Numerica ? kPorCodigo : kPorNome);
}

} // namespace

QStringList ListagemBalancete::Instrucoes(const SqlDialect &dialecto)
{
    QStringList instrucoes;
    // The bits of condicoes switch the filters: 1 the ship, 2 the first day, 4 the last day, so 5
    // means ship and last day. Eight combinations in two orders make 16 statements; one more
    // filter needs another bit and a limit of 16.
    for (const Ordem ordem : {Ordem::Numerica, Ordem::Alfabetica})
        for (int condicoes = 0; condicoes < 8; ++condicoes)
            instrucoes << instrucao(dialecto, condicoes & 1, condicoes & 2, condicoes & 4, ordem);
    return instrucoes;
}

std::optional<QList<ListagemBalancete::Navio>> ListagemBalancete::Navios(Connection &conn, const Filtros &filtros,
                                                                          ErrorInfo *erro)
{
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    // Each flag decides both whether a condition enters the statement and whether its value is
    // bound, which keeps placeholders and values equal in number.
    const bool navio = !EmBranco(filtros.Navio);
    const bool desde = !EmBranco(filtros.DataInicial);
    const bool ate = !EmBranco(filtros.DataFinal);
    QVariantList valores;
    if (desde) {
        const QString inicio = EDiv::PData(filtros.DataInicial.trimmed());
        valores << inicio << inicio;
    }
    if (ate)
        valores << EDiv::PData(filtros.DataFinal.trimmed());
    // The code as the box holds it, blanks and all.
    if (navio)
        valores << filtros.Navio;
    Recordset rs;
    if (!rs.open(conn, instrucao(conn.dialect(), navio, desde, ate, filtros.ordem), valores))
        return FalhaLeitura(erro, &rs, &conn);
    QList<Navio> navios;
    while (!rs.isEOF()) {
        navios.append({rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")),
                       rs.money(QStringLiteral("ReceitaPeriodo")), rs.money(QStringLiteral("DespesaPeriodo")),
                       rs.money(QStringLiteral("ReceitaAcumulada")), rs.money(QStringLiteral("DespesaAcumulada"))});
        // A false from moveNext is a failure only when the end has not been reached. The rows read
        // so far are then given up, so a partial list cannot pass for a complete balance.
        if (!rs.moveNext() && !rs.isEOF())
            return FalhaLeitura(erro, &rs, &conn);
    }
    return navios;
}

// The ship filter plays no part here; it has its effect in Navios alone.
ListagemBalancete::ListagemBalancete(cPrinter &printer, const QString &titulo, const Filtros &filtros)
    : ListagemAgencia(printer, TituloPeriodo(titulo, filtros.DataInicial, filtros.DataFinal))
    , m_ordem(filtros.ordem)
{
}

void ListagemBalancete::Imprime(const QList<Navio> &navios)
{
    double y = kPrimeiraLinha;
    Money totalGeral;
    Cab();
    for (const Navio &navio : navios) {
        passo([&] {
            // Tested before the row is printed; y has to be set back here because NovaPagina is
            // not given it.
            if (PassaDoFim(y)) {
                NovaPagina();
                y = kPrimeiraLinha;
            }
        });
        Money saldo;
        passo([&] {
            // The balance comes from the accumulated amounts, not from the period's: revenue of
            // 500 and expenses of 200 up to the last day give 300, whatever part of them falls in
            // the period.
            saldo = navio.ReceitaAcumulada - navio.DespesaAcumulada;
            totalGeral += saldo;
        });
        passo([&] { m_printer.PFont(kLetra, 10, false); });
        m_printer.L(navio.Codigo, y, kColunaCodigo);
        m_printer.L(navio.Descricao, y, kColunaDescricao, kLarguraDescricao);
        m_printer.r(Montante(navio.ReceitaPeriodo), y, kColunaReceitaPeriodo);
        m_printer.r(Montante(navio.DespesaPeriodo), y, kColunaDespesaPeriodo);
        m_printer.r(Montante(navio.ReceitaAcumulada), y, kColunaReceitaAcumulada);
        m_printer.r(Montante(navio.DespesaAcumulada), y, kColunaDespesaAcumulada);
        m_printer.r(Montante(saldo), y, kColunaSaldo);
        y += kEntreLinhas;
    }
    // The total follows the last ship on its page.
    passo([&] { m_printer.PFont(kLetra, 10, true); });
    // The label ends at the column left of the balances, so that the sum stands under "Saldo".
    m_printer.r(QStringLiteral("Total Geral"), y, kColunaDespesaAcumulada);
    m_printer.r(Montante(totalGeral), y, kColunaSaldo);
    passo([&] { m_printer.PFont(kLetra, 10, false); });
    Rodape();
}

void ListagemBalancete::Cab()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 10, true); });
    // Only the caption depends on m_ordem here; the rows are printed in the order of the list.
    m_printer.L(m_ordem == Ordem::Numerica ? QStringLiteral("Ordem : Numérica") : QStringLiteral("Ordem : Alfabética"),
                20, 10);
    Regua(21);
    // The headings a point smaller than the lines: the five amount headings,
    // right-aligned 20 mm apart, keep a space between them.
    passo([&] { m_printer.PFont({}, kLetraCabecalhos); });
    // Captions and rows share the column constants, so moving a column moves both.
    m_printer.L(QStringLiteral("Código"), 26, kColunaCodigo);
    m_printer.L(QStringLiteral("Descrição."), 26, kColunaDescricao);
    m_printer.r(QStringLiteral("Rec.Mensal"), 26, kColunaReceitaPeriodo);
    m_printer.r(QStringLiteral("Des.Mensal"), 26, kColunaDespesaPeriodo);
    m_printer.r(QStringLiteral("Rec.Acumul."), 26, kColunaReceitaAcumulada);
    m_printer.r(QStringLiteral("Des.Acumul."), 26, kColunaDespesaAcumulada);
    m_printer.r(QStringLiteral("Saldo"), 26, kColunaSaldo);
    Regua(27);
    passo([&] { m_printer.PFont({}, 10, false); });
}

} // namespace wk
