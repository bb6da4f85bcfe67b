#pragma once

#include "agency/ListagemAgencia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;
class ErrorInfo;
class cPrinter;

// The ship-ledger entries of one ship or of all laid out on a printer
// object, without a window, ship after ship, each ship on pages of its own:
// what the statement of ship accounts (ListagemExtracto) and the summary of
// documents per ship (ListagemResumoNavio) share. The header carries the
// ship's block (code, name, address, tonnage, master) under the title and
// above the column headings; each entry is a line; the ship's net, which
// starts at 0 with each ship, adds an entry whose Afecta is exactly "R" and
// subtracts any other; a page the ship fills ends with "Transporte ......:"
// and the net so far, the ship with "Total do Navio...:" and its net. There
// is no opening line and no total over all ships. Each listing gives its
// column headings, its entry line and whether the ship's name and address
// are cut.
class ListagemMovimentosNavio : public ListagemAgencia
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

    // The statements the listings run: the entries with every filter, the
    // ship's block.
    static QStringList Instrucoes();

    // The entries of NavlorMovNavios under the filters, by ship, date, type
    // and number; nothing when they cannot be read.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<Movimento>> Movimentos(Connection &conn, const Filtros &filtros,
                                                      ErrorInfo *erro = nullptr);

    // Whether the entry is revenue (Afecta exactly "R").
    static bool Receita(const Movimento &movimento);

    // The whole listing, from the first page's header to the last footer.
    void Imprime(const QList<Movimento> &movimentos);
    void Cab() override;

protected:
    // The listing on `printer` (started) with `conn` for the ships' blocks;
    // `titulo` is the window's caption, to which the header adds the
    // period.
    ListagemMovimentosNavio(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros);

    // The column headings on line 56 (10 points, bold).
    virtual void Colunas() = 0;
    // The entry on line y (10 points, regular); `liquido` is the ship's net
    // with this entry.
    virtual void Linha(const Movimento &movimento, int y, Money liquido) = 0;
    // The width the ship's name, address and master are cut to; none: whole.
    virtual std::optional<double> LarguraNavio() const = 0;

private:
    // The ship's block of `codigo` in the header of the current page;
    // nothing for a code NavlorNavios does not have. The ship is read on
    // its first page and its block kept for its further pages.
    void BlocoNavio(const QString &codigo);
    // "Transporte ......:" or "Total do Navio...:" with the net on line y.
    void LinhaLiquido(const QString &texto, int y, Money liquido);

    Connection &m_conn;
    // The last ship read: its code, whether NavlorNavios has it, its texts.
    struct Navio
    {
        QString codigo;
        bool existe = false;
        QString Codigo, Descricao, Morada, Local, CodPostal, Tonelagem, Comandante;
    };
    std::optional<Navio> m_navio;
};

} // namespace wk
