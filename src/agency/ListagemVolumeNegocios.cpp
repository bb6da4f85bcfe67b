/*
 * Works out revenue by month for the selected ships and prints a page for those with entries.
 * Navios first reads the whole ship list, then runs one grouped query per ship and spreads its
 * rows over twelve fixed places. Imprime skips ships whose TemMovimentos is false and adds up the
 * running total itself, so the list holds monthly amounts alone. The order is applied by the query
 * and merely named by Cab, so both must be given the same one.
 */
#include "agency/ListagemVolumeNegocios.h"

#include "common/EDiv.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "print/cPrinter.h"

#include <QHash>
#include <QVariantList>

namespace wk {

namespace {

// Twelve lines from 40 by 6 put December at 106, so a ship takes a fixed space and the loop has no
// test for the end of the page.
constexpr int kPrimeiraLinha = 40;
constexpr int kEntreLinhas = 6;

const QString kNavios = QStringLiteral("Select Codigo, Descricao from NavlorNavios");
const QString kFiltroNavio = QStringLiteral(" where Codigo = ?");
const QString kPorCodigo = QStringLiteral(" order by Codigo");
const QString kPorNome = QStringLiteral(" order by Descricao");

// The month of an entry: the sixth and seventh characters of its date
// ("yyyy-mm-dd").
const QString kMes = QStringLiteral("substr(Data, 6, 2)");

// A ship's entries of the year by month: a row for each month that has any,
// with the month's revenue (0 when all its entries are expenses).
QString receitasPorMes(const SqlDialect &dialecto)
{
    // Expenses are turned into 0 inside the sum instead of being filtered out by the "where". A
    // month with nothing but expenses thus still returns a row, and that row is what gives the
    // ship its page.
    return QStringLiteral("Select ") + kMes + QStringLiteral(" as Mes, ")
        + dialecto.sumMoney(QStringLiteral("case when Afecta = 'R' then Total else 0 end"))
        + QStringLiteral(" as Receita from NavlorMovNavios where Navio = ? and Ano = ? group by ") + kMes;
}

QString selecao(bool umNavio, ListagemVolumeNegocios::Ordem ordem)
{
    return kNavios + (umNavio ? kFiltroNavio : QString())
        + (ordem == ListagemVolumeNegocios::Ordem::Numerica ? kPorCodigo : kPorNome);
}

// The month lines' keys: "01" to "12".
QString mes(int m)
{
    // The padding matters: March must become "03" to match the two characters cut from the date.
    return EDiv::Zerar(QString::number(m), 2);
}

} // namespace

QStringList ListagemVolumeNegocios::Instrucoes(const SqlDialect &dialecto)
{
    return {selecao(false, Ordem::Numerica), selecao(false, Ordem::Alfabetica), selecao(true, Ordem::Numerica),
            selecao(true, Ordem::Alfabetica), receitasPorMes(dialecto)};
}

std::optional<QList<ListagemVolumeNegocios::Navio>> ListagemVolumeNegocios::Navios(Connection &conn,
                                                                                  const Filtros &filtros,
                                                                                  ErrorInfo *erro)
{
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    // This one flag decides both the placeholder in the query and the value bound to it, so the
    // two always agree.
    const bool umNavio = !EmBranco(filtros.Navio);
    QList<Navio> navios;
    {
        // The inner block ends this recordset's life before the queries per ship begin.
        Recordset rs;
        if (!rs.open(conn, selecao(umNavio, filtros.ordem), umNavio ? QVariantList{filtros.Navio} : QVariantList()))
            return FalhaLeitura(erro, &rs, &conn);
        while (!rs.isEOF()) {
            Navio navio;
            navio.Codigo = rs.text(QStringLiteral("Codigo"));
            navio.Descricao = rs.text(QStringLiteral("Descricao"));
            navios.append(navio);
            // Stopping short of the end fails the whole read, since ships would otherwise be
            // missing from the list unnoticed.
            if (!rs.moveNext() && !rs.isEOF())
                return FalhaLeitura(erro, &rs, &conn);
        }
    }

    const QString sql = receitasPorMes(conn.dialect());
    for (Navio &navio : navios) {
        Recordset rs;
        // Skipping leaves TemMovimentos false and the twelve amounts at zero, so Imprime gives
        // this ship no page and the others go on.
        if (!rs.open(conn, sql, QVariantList{navio.Codigo, filtros.Ano}))
            continue;
        QHash<QString, Money> porMes;
        while (!rs.isEOF()) {
            // The existence of a row is what counts, not its amount: a ship with revenue 0 in its
            // one row is still printed.
            navio.TemMovimentos = true;
            // The grouping returns a month once, so no insert replaces an earlier amount.
            porMes.insert(rs.text(QStringLiteral("Mes")), rs.money(QStringLiteral("Receita")));
            if (!rs.moveNext())
                break;
        }
        // A month without a row takes an empty Money. With rows "02" = 300 and "05" = 0,
        // Receitas[1] is 300 and the other eleven are zero.
        for (int m = 1; m <= 12; ++m)
            navio.Receitas[m - 1] = porMes.value(mes(m));
    }
    return navios;
}

ListagemVolumeNegocios::ListagemVolumeNegocios(cPrinter &printer, const QString &titulo, Ordem ordem)
    : ListagemAgencia(printer, titulo)
    , m_ordem(ordem)
{
}

void ListagemVolumeNegocios::Imprime(const QList<Navio> &navios)
{
    int y = kPrimeiraLinha;
    Cab();
    // Cab has already opened the first page, so a new one is started just from the second printed
    // ship on. The flag is set after the skip, so ships without entries leave no blank page
    // behind.
    bool impresso = false;
    for (const Navio &navio : navios) {
        if (!navio.TemMovimentos)
            continue;
        // Each ship on a page of its own.
        if (impresso) {
            NovaPagina();
            y = kPrimeiraLinha;
        }
        impresso = true;

        passo([&] { m_printer.PFont({}, 12, true); });
        m_printer.L(QStringLiteral("Navio [ ") + navio.Codigo, 20, 70);
        m_printer.L(navio.Descricao + QStringLiteral(" ]"), 20, 100, 80);
        passo([&] { m_printer.PFont({}, {}, false); });

        // Declared inside the loop so that the total starts again with the next ship. Months of
        // 100, 0 and 50 show 100, 100 and 150.
        Money acumulado;
        for (int m = 1; m <= 12; ++m) {
            const Money receita = navio.Receitas[m - 1];
            m_printer.L(EDiv::Meses(m, true), y, 10);
            passo([&] { acumulado = acumulado + receita; });
            m_printer.r(Montante(receita), y, 100);
            m_printer.r(Montante(acumulado), y, 190);
            y += kEntreLinhas;
        }
    }
    // If no ship has entries, the listing is the header with its headings and this footer.
    Rodape();
}

void ListagemVolumeNegocios::Cab()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 10, true); });
    m_printer.L(m_ordem == Ordem::Numerica ? QStringLiteral("Ordem : Numérica") : QStringLiteral("Ordem : Alfabética"),
                20, 10);
    Regua(21);
    m_printer.L(QStringLiteral("Mês"), 26, 10);
    m_printer.r(QStringLiteral("Valor Mensal"), 26, 100);
    m_printer.r(QStringLiteral("Acumulado"), 26, 190);
    Regua(27);
    // Ends in regular type, but the first ship's heading switches to 12 points bold before
    // anything else is printed.
    passo([&] { m_printer.PFont({}, 10, false); });
}

} // namespace wk
