#pragma once

#include "platform/Money.h"

#include <QString>

#include <exception>
#include <optional>

namespace wk {

class Connection;
class ErrorInfo;
class Recordset;
class cPrinter;

// What every agency listing lays out the same way on a started printer
// object, without a window: the header's first two lines (the company name
// and the title), the footer of every page (a rule, the date of issue and
// the company's credit line), the page-break test and the amounts' text.
// Positions are millimetres from the top-left margin corner, a line being
// the bottom of its text. Each listing derives from it, adds its own header
// lines in Cab() and prints its rows.
class ListagemAgencia
{
public:
    ListagemAgencia(const ListagemAgencia &) = delete;
    ListagemAgencia &operator=(const ListagemAgencia &) = delete;
    virtual ~ListagemAgencia();

    // The page header on the current page; it leaves the rows' font
    // (10 points, regular).
    virtual void Cab() = 0;
    // The page footer on the current page: 8 points (bold as it is), a rule
    // on mY - 15, "Data Emissão : " and today on mY - 10, the credit line on
    // mY - 5.
    void Rodape();

    // The footer's credit line of the listings: "Processado por Computador
    // -  <company>  / WKelmGest - Tarvo".
    virtual QString Creditos(const QString &empresa) const;

    // The title of a listing with a period: the window's caption, " de ",
    // the start date, " a " and the end date as the date boxes hold them
    // ("dd-mm-yyyy"; a blank date leaves its place empty).
    static QString TituloPeriodo(const QString &caption, const QString &inicial, const QString &final);

    // An amount as the listings print it: EDiv::FDNum with `decimais`
    // decimals, "," between thousands and "." as the decimal mark, without
    // its blanks; an amount longer than FDNum's 18-character field is
    // printed whole.
    static QString Montante(Money valor, int decimais);
    // The same with the company's amount decimals.
    static QString Montante(Money valor);

    // What a reader of a listing's rows answers when a read fails: nothing,
    // with the failure in *erro when it is given (the recordset's error, else
    // the connection's, else the closed-object error).
    static std::nullopt_t FalhaLeitura(ErrorInfo *erro, const Recordset *rs, const Connection *conn);

    // Whether a filter box holds nothing but blanks.
    static bool EmBranco(const QString &texto);
    // Whether two codes differ only in letter case or surrounding blanks.
    static bool MesmoCodigo(const QString &a, const QString &b);

protected:
    // `fimLinhas`: the column where the header's and the footer's rules end.
    ListagemAgencia(cPrinter &printer, const QString &titulo, double fimLinhas = 190);

    // The company name (18 points, bold) on line 8 and the title (12 points,
    // still bold) on line 14, both at column 10.
    void CabComum();
    // A rule 0.1 mm wide across the page on `linha`.
    void Regua(double linha);
    // Whether a row on line `y` falls past the usable height less 30 mm.
    bool PassaDoFim(double y) const;
    // The page ends with its footer and the next one starts with its header.
    void NovaPagina();

    // One step of a listing: a step that fails is passed over and the next
    // one runs.
    template<typename Passo>
    static void passo(Passo &&p)
    {
        try {
            p();
        } catch (const std::exception &) {
        }
    }

    cPrinter &m_printer;
    QString m_titulo;
    double m_fimLinhas;
};

} // namespace wk
