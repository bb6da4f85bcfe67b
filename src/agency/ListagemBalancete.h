#pragma once

#include "agency/ListagemAgencia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;
class ErrorInfo;
class SqlDialect;

// The trial balance of ships laid out on a printer object, without a
// window: one line per ship (every ship, also one without ledger entries)
// with its revenue and expenses of the period, its revenue and expenses up
// to the period's last day, and its balance (revenue less expenses up to
// that day); the page header carries the order and the column captions, and
// "Total Geral" with the sum of the balances follows the last ship. Only
// entries whose Afecta is "R" (revenue) or "D" (expense) count. The window
// frmImpBalancete keeps the filters.
class ListagemBalancete : public ListagemAgencia
{
public:
    enum class Ordem { Numerica, Alfabetica };

    // Blank means no condition on that side (no ship: every ship; no start
    // date: no lower bound of the period; no end date: no upper bound); the
    // dates as the date boxes hold them ("dd-mm-yyyy").
    struct Filtros
    {
        QString Navio;
        QString DataInicial;
        QString DataFinal;
        Ordem ordem = Ordem::Numerica;
    };

    struct Navio
    {
        QString Codigo;
        QString Descricao;
        Money ReceitaPeriodo;
        Money DespesaPeriodo;
        Money ReceitaAcumulada;
        Money DespesaAcumulada;
    };

    // The ships of NavlorNavios under the filters, with their sums, by code
    // or by name; nothing when they cannot be read.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<Navio>> Navios(Connection &conn, const Filtros &filtros, ErrorInfo *erro = nullptr);
    // Every form of that read's statement, for the check that they prepare
    // on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);

    // The listing on `printer` (started); `titulo` is the window's caption,
    // to which the header adds the period.
    ListagemBalancete(cPrinter &printer, const QString &titulo, const Filtros &filtros);

    // Header, the ships with their page breaks, "Total Geral" and the last
    // page's footer.
    void Imprime(const QList<Navio> &navios);
    // The page header on the current page; it leaves the rows' font
    // (10 points, regular).
    void Cab() override;

private:
    Ordem m_ordem;
};

} // namespace wk
