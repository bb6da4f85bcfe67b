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

// The journal of movements laid out on a printer object, without a window:
// the ship-ledger entries under an optional ship, movement type and period,
// the expense types first and the revenue types after them. Each movement
// type (and affectation) is a group that starts on a page of its own under a
// heading with the type's code and description, lists one line per entry and
// ends with the type's subtotal. A summary follows on pages of its own: the
// expense types with their sums and "Total das Despesas", then the revenue
// types and "Total das Receitas"; it holds every type printed and, when it
// runs past a page, goes on under its header on the next one. The window
// frmImpDiario keeps the filters.
class ListagemDiario : public ListagemAgencia
{
public:
    // Blank means no condition; the codes as the boxes hold them, the dates
    // as the date boxes hold them ("dd-mm-yyyy").
    struct Filtros
    {
        QString Navio;
        QString Tipo;
        QString DataInicial;
        QString DataFinal;
    };

    struct Movimento
    {
        QString Data; // "yyyy-mm-dd"
        QString Tipo;
        QString Numero;
        QString Navio;
        QString Observa;
        QString Afecta;
        std::optional<Money> Total; // nothing for a Null amount
        QString Utilizador;
    };

    // The entries of NavlorMovNavios under the filters, by affectation, type,
    // date and number; nothing when they cannot be read.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<Movimento>> Movimentos(Connection &conn, const Filtros &filtros,
                                                      ErrorInfo *erro = nullptr);
    // The statements of the listing, for the check that they prepare on a
    // company the program made.
    static QStringList Instrucoes();

    // The listing on `printer` (started) with `conn` for the types'
    // descriptions; `titulo` is the window's caption, to which the header
    // adds the period; `navio` and `tipo` are the texts of the ship's and the
    // type's description labels, printed in the header.
    ListagemDiario(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros,
                   const QString &navio, const QString &tipo);

    // The journal pages and the summary, from the first header to the last
    // footer.
    void Imprime(const QList<Movimento> &movimentos);
    // The header of the journal pages; it leaves 10 points, regular.
    void Cab() override;
    // The header of the summary pages; it leaves 10 points, regular.
    void CabResumo();

private:
    struct Resumo
    {
        QString Codigo;
        QString Descricao;
        Money Soma;
    };

    QString Descricao(const QString &tipo);
    // "Total do Tipo de Movimento" and the subtotal, bold, on line y.
    void Subtotal(int y, Money subtotal);
    // One section of the summary from line y: its title, its types and its
    // total; y ends past the total.
    void Seccao(int &y, const QString &titulo, const QList<Resumo> &tipos, const QString &total);
    // The summary's page-break test before a line on y.
    void QuebraResumo(int &y);

    Connection &m_conn;
    QString m_navio;
    QString m_tipo;
};

} // namespace wk
