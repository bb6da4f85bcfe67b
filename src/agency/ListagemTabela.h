#pragma once

#include "agency/ListagemAgencia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;
class ErrorInfo;

// The listing of one of the agency's code tables laid out on a printer
// object, without a window: the items (code, description) or the ship-ledger
// movement types (code, description, ledger effect, cash-box effect), one
// line per row from 34 mm down by 4 mm, every value printed whole as
// stored, a new page once a line would pass the usable height less 30 mm.
// The windows frmImpTabItems and frmImpTabTipoMov choose the order.
class ListagemTabela : public ListagemAgencia
{
public:
    enum class Tabela { Itens, TiposMovimento };
    enum class Ordem { Numerica, Alfabetica };

    // The table's rows by code or by description, each as the texts of the
    // printed columns; nothing when the table cannot be read.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<QStringList>> Linhas(Connection &conn, Tabela tabela, Ordem ordem,
                                                    ErrorInfo *erro = nullptr);
    // The statements of that read, for the check that they prepare on a
    // company the program made.
    static QStringList Instrucoes();

    // The listing on `printer` (started), titled `titulo` (the window's
    // caption).
    ListagemTabela(cPrinter &printer, const QString &titulo, Tabela tabela, Ordem ordem);

    // Header, the rows with their page breaks, and the last page's footer.
    void Imprime(const QList<QStringList> &linhas);
    void Cab() override;

private:
    Tabela m_tabela;
    Ordem m_ordem;
};

} // namespace wk
