#pragma once

#include "agency/ListagemAgencia.h"

#include <QList>
#include <QString>

#include <optional>

namespace wk {

class Connection;
class cPrinter;

// The statement of ship accounts laid out on a printer object, without a
// window: the ship-ledger entries of one ship or of all, ship after ship,
// each ship on pages of its own. The header carries the ship's block (code,
// name, address, tonnage, master); each entry is a line with its date, type,
// number, description, its amount as revenue ("R") or expense (anything
// else) and the ship's running balance, which starts at 0 with each ship; a
// page the ship fills ends with "Transporte ......:" and the balance, the
// ship with "Total do Navio...:" and the balance. The window frmImpExtracto
// keeps the filters.
class ListagemExtracto : public ListagemAgencia
{
public:
    // Blank means no condition on that side; the dates as the date boxes
    // hold them ("dd-mm-yyyy").
    struct Filtros
    {
        QString Navio;
        QString DataInicial;
        QString DataFinal;
    };

    struct Movimento
    {
        QString Navio;
        QString Data; // "yyyy-mm-dd"
        QString Tipo;
        QString Numero;
        QString Observa;
        QString Afecta;
        Money Total;
    };

    // The entries of NavlorMovNavios under the filters, by ship, date, type
    // and number; nothing when they cannot be read.
    static std::optional<QList<Movimento>> Movimentos(Connection &conn, const Filtros &filtros);

    // The listing on `printer` (started) with `conn` for the ships' blocks;
    // `titulo` is the window's caption, to which the header adds the
    // period.
    ListagemExtracto(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros);

    // The whole statement, from the first page's header to the last footer.
    void Imprime(const QList<Movimento> &movimentos);
    void Cab() override;

private:
    // The ship's block of `codigo` in the header of the current page;
    // nothing for a code NavlorNavios does not have.
    void BlocoNavio(const QString &codigo);
    // "Transporte ......:" or "Total do Navio...:" with the balance on line y.
    void LinhaSaldo(const QString &texto, int y, Money saldo);

    Connection &m_conn;
};

} // namespace wk
