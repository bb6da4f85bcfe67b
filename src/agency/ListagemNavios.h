#pragma once

#include "agency/ListagemAgencia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;
class ErrorInfo;

// The ship listing laid out on a printer object: a header on every page
// (company, title, order, column captions), one line per ship (code, name,
// shipowner) from 34 mm down by 4 mm, a new page once a line would pass the
// usable height less 30 mm, and the listings' footer on every page with the
// ship listing's own credit line. Positions are millimetres from the
// top-left margin corner. The window frmImpTabNavios asks what to list and
// where to; this class reads the ships and prints them, without a window.
class ListagemNavios : public ListagemAgencia
{
public:
    enum class Ordem { Numerica, Alfabetica };

    struct Navio
    {
        QString Codigo;
        QString Descricao;
        QString Armador;
    };

    // The ships of NavlorNavios ordered by code or by name; nothing when the
    // table cannot be read.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<Navio>> Navios(Connection &conn, Ordem ordem, ErrorInfo *erro = nullptr);
    // The statements of that read, one per order, for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes();

    // The listing on `printer` (started), titled `titulo` (the window's
    // caption); the company name is the session's strNomeEmpresaListagens.
    ListagemNavios(cPrinter &printer, const QString &titulo, Ordem ordem);

    // Header, the ships with their page breaks, and the last page's footer.
    void Imprime(const QList<Navio> &navios);
    // The page header on the current page; it leaves the rows' font
    // (10 points, regular).
    void Cab() override;

    // The footer's credit line: "Processado por Computador  -  <company>  -
    // <program>".
    QString Creditos(const QString &empresa) const override;

private:
    Ordem m_ordem;
};

} // namespace wk
