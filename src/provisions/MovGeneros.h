#pragma once

#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

// The provisions delivery guides: a header in MovGeneros, unique by its
// 8-digit number, and its product lines in MovProGeneros, joined by the
// number. What the guide form reads and writes without a window, on the main
// connection connPrincipal, every value bound; nothing is shown.
//
// The lines are added by MovProGeneros::Grava; the header is made with the
// first of them and deleted with the last.
class MovGeneros
{
public:
    // A guide's header as the guide form shows it.
    struct Cabecalho
    {
        QString Numero;
        QString Cliente;
        QString Data; // "yyyy-mm-dd"
    };

    // The columns of a line in the guide form's list, each the stored value
    // as plain text: the line's NumRegisto, then Produto, Descricao,
    // Unidade, Quantidade, PrecoVenda, IVATabela, IVATaxa, DescricaoIngles,
    // Utilizador and DataSys ("yyyy-mm-dd hh:mm:ss").
    using Linha = QStringList;

    // The header of a number; nothing when there is none, or, with the cause
    // in *erro, when it cannot be read.
    static std::optional<Cabecalho> Le(const QString &numero, ErrorInfo *erro = nullptr);

    // The lines of a number in the order they were entered; nothing, with
    // the cause in *erro, when they cannot be read.
    static std::optional<QList<Linha>> Linhas(const QString &numero, ErrorInfo *erro = nullptr);

    // The number "&X" proposes: the greatest all-digit number plus one, as
    // plain digits ("1" for none); empty when it cannot be read.
    static QString ProximoNumero();

    enum class Eliminacao {
        LinhaEliminada, // the guide keeps other lines; its totals recomputed
        GuiaEliminada,  // it was the last line: the header went with it
        Falhou,         // nothing changed
    };
    // Deletes the line `numRegisto` of the guide `numero`, the header with
    // the guide's last line, and recomputes the totals, all in one
    // transaction under the company's numbering lock; a line already gone
    // still leaves the guide as its lines say. On a failure everything is
    // rolled back, with the cause in *erro.
    static Eliminacao EliminaLinha(const QString &numero, qint64 numRegisto, ErrorInfo *erro = nullptr);

    // The guide search ("&P"): the guides whose client is in
    // GenerosClientes, with the client's name.
    static const QString kPesquisaSelect;
    static const QString kPesquisaOrdem;
    static const QString kPesquisaColunas;

    // The statements of the reads and writes above, for the check that they
    // prepare on a company the program made (the guide search is the search
    // window's).
    static QStringList Instrucoes();
};

} // namespace wk
