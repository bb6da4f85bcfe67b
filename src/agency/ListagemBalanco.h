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
class cPrinter;

// The balance of agency documents by shipowner and ship, laid out on a
// printer object (landscape A4) without a window. In detail each
// shipowner gets a heading, each of its ships a heading, each document a row
// with its type, number, date, arrival, sailing, calling port and the
// revenue, expense and balance of its item lines; "Total do Navio " closes a
// ship and "Total do Cliente " a shipowner with the sum of their documents'
// balances. In summary one line per ship: its heading and, on the same
// line, its total. Open documents count like closed ones. The window
// frmImpBalanco keeps the filters.
class ListagemBalanco : public ListagemAgencia
{
public:
    // Blank means no condition on that side; the dates as the date boxes
    // hold them ("dd-mm-yyyy").
    struct Filtros
    {
        QString Cliente;
        QString Navio;
        QString DataInicial;
        QString DataFinal;
    };

    struct Documento
    {
        QString Cliente;
        QString Navio;
        QString Tipo;
        QString Numero;
        QString Ano;
        QString Data; // "yyyy-mm-dd"
        QString DataArrival;
        QString HoraArrival;
        QString DataSaling;
        QString HoraSaling;
        QString CallingPort;
        Money Receita; // the sums of the document's item lines
        Money Despesa;
    };

    // The page orientation of the listing (landscape).
    static constexpr double kPaisagem = 1;

    // The documents of NavlorMov under the filters, by shipowner, ship, date,
    // type and number, each with its lines' revenue and expense; nothing
    // when they cannot be read.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<Documento>> Documentos(Connection &conn, const Filtros &filtros,
                                                      ErrorInfo *erro = nullptr);
    // The statements of the listing (the documents with every filter, the
    // shipowner's and the ship's names), for the check that they prepare
    // on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialect);

    // The listing on `printer` (started, landscape) with `conn` for the
    // names; `titulo` is the window's caption, to which the header adds the
    // period; `resumo`: one line per ship.
    ListagemBalanco(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros,
                    bool resumo);

    // The whole listing, from the first page's header to the last footer.
    void Imprime(const QList<Documento> &documentos);
    void Cab() override;

private:
    // The name of `codigo` in `sql`'s table; empty when there is none.
    QString Nome(const QString &sql, const QString &codigo);
    // `texto` at column 200 on line y, bold, and the total ending at 280 one
    // millimetre lower.
    void LinhaTotal(const QString &texto, int y, Money total);
    void LinhaDocumento(const Documento &d, int y);

    Connection &m_conn;
    bool m_resumo;
};

} // namespace wk
