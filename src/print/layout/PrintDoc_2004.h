#pragma once

#include "platform/db/Recordset.h"
#include "print/layout/CondicaoImpressao.h"
#include "print/layout/ItemLayout.h"

#include <QSet>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace wk {

class Connection;
class cPrinter;

// Prints one document from a layout kept in the company database: the
// layout's row of PDocumentos (main table and joins, grouping, a second line
// set, paper, numbering) and its items in PCampos (texts, fields, drawings,
// pictures, bar codes and specials, each in one of four sections: header,
// lines A, footer, lines B).
//
// One instance per print: create it, call Imprime once, release it. Imprime
// builds the layout's queries from the document's condition (values bound),
// reads each query once into rows, numbers the print by the layout's counter
// or the print history, starts a document on a cPrinter, draws the header,
// lines A, lines B and the footer on it and delivers it (preview, printer,
// PDF file, e-mail or the data-exchange hand-over). Everything runs on
// connPrincipal.
class PrintDoc_2004
{
public:
    PrintDoc_2004();
    ~PrintDoc_2004();
    PrintDoc_2004(const PrintDoc_2004 &) = delete;
    PrintDoc_2004 &operator=(const PrintDoc_2004 &) = delete;

    // Prints the document that sWhere selects in strMainTable (its columns;
    // no tests: nothing is read, written or printed) with layout Config, on
    // the screen (blnEcran) or the printer, amounts converted into Cambio.
    // strTipoTransac not blank hands the document to the data exchange;
    // strTipoDOC, strNumeroDOC, strAnoDoc name it for the signature check and
    // the print history (strPDataDoc its date text there); strNomeFicheiroGerar
    // writes a PDF file, strEmailDestino mails it (only that with
    // blnApenasEMail); intCopias copies go to the printer.
    void Imprime(const QString &Config, const CondicaoImpressao &sWhere, bool blnEcran, const QString &Cambio,
                 const QString &strMainTable, const QString &strTipoTransac = {},
                 const QString &strCodigoEntidade = {}, const QString &strCodigoEntidade_TCN = {},
                 const QString &strTipoDOC = {}, const QString &strNumeroDOC = {}, const QString &strAnoDoc = {},
                 const QString &strPDataDoc = {}, const QString &strNomeFicheiroGerar = {},
                 const QString &strEmailDestino = {}, bool blnApenasEMail = false, int intCopias = 1);

    // The connection the caller hands over; kept until the instance ends.
    // The print's queries all run on connPrincipal.
    void setConn(std::shared_ptr<Connection> conn);

    // The sections of a layout (PCampos.posdoc).
    enum class Seccao { Cabecalho = 0, LinhasA = 1, Rodape = 2, LinhasB = 3 };

    // Where ImprimeItem places an item: the header's stored positions; the
    // row's line of a line section (texts, fields, pictures and specials on
    // it, bar codes 3 mm above); the footer's stored positions moved down by
    // its offset.
    struct Colocacao
    {
        Seccao seccao = Seccao::Cabecalho;
        int linha = 0;
        int deslocamento = 0;
    };

private:
    friend class PrintDoc_2004Acesso; // the tests' access to the sections

    // --- queries (PrintDoc_2004SQL.cpp) ---------------------------------------
    // The main query (sections 0 to 2) and the lines-B query (section 3),
    // with their bound values in m_parametros / m_parametrosB; "" when the
    // layout has no field item there.
    QString ConstroiSQL();
    QString ConstroiSQL_LinhasB();

    // --- items (PrintDoc_2004Item.cpp) ------------------------------------------
    // Draws one item with the current row of `valores` (none: every field is
    // an empty text).
    void ImprimeItem(const ItemLayout &item, const Recordset &valores, cPrinter &prt, QString &Cambio,
                     const Colocacao &onde);
    // EDiv::IntToBool, its message shown once per item and column in a print.
    bool IntToBoolItem(int valor, const ItemLayout &item, const char *coluna);
    // The text of a value column of the current row: money as plain decimal
    // text with "." (never scaled, no exponent), date-times
    // "yyyy-mm-dd hh:mm:ss", Null, a missing column or no current row "".
    static QString TextoValor(const Recordset &valores, const QString &coluna);

    // --- sections (PrintDoc_2004Seccoes.cpp) -------------------------------------
    void ImprimeCabecalho(cPrinter &prt, QString &Cambio);
    // The position below the last row (0 when nothing was printed).
    qint32 ImprimeLinhasA(cPrinter &prt, QString &Cambio);
    void ImprimeLinhasB(cPrinter &prt, QString &Cambio);
    void ImprimeRodape(cPrinter &prt, QString &Cambio, qint32 &deslocamento);

    // The print's state.
    std::shared_ptr<Connection> m_conn;
    QString strConfig;
    QString strMainTable;
    CondicaoImpressao m_condicao;
    QString strCamposCondicao;  // the condition's columns qualified with the main table
    QString strCamposCondicao2; // the same with the layout's MainTable2
    QVariantList m_parametros;  // the bound values of the main query
    QVariantList m_parametrosB; // the bound values of the lines-B query
    Recordset rsDocumento;      // the main query's rows
    Recordset rsRodape;         // the same rows, for the footer
    Recordset rsLinhasB;        // the lines-B query's rows
    QSet<QString> m_avisosIntToBool;
    // The header's items, read at its first drawing and kept for the pages
    // after it, so that a print's statements do not grow with its pages.
    std::optional<QList<ItemLayout>> m_itensCabecalho;
};

} // namespace wk
