#pragma once

#include "agency/TabelaEditorDados.h"
#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>

#include <optional>

namespace wk {

class Recordset;

// The movement types of the ship ledger (NavlorTipos) as their editor reads
// and writes them, without a window. The save and the reads are those of
// every code-table editor (TabelaEditorDados, on the main connection); this
// class gives the type's own columns, in the editor's order.
class NavlorTiposData
{
public:
    static const QString kTabela;           // "NavlorTipos"
    static const QString kCaption;          // "Tabela de Tipos de Movimento", also the log's description
    static const QString kListaAfecta;      // "R:Receita;D:Despesa;"
    static const QString kListaAfectaCaixa; // "NA:Não Afecta;R+:Soma Recebimentos;P+:Soma Pagamentos;"
    // The print layouts a type may name: those of the ship ledger.
    static const QString kCondicaoPapel; // " and MainTable='NavlorMovNavios' "

    // One type as the record page holds it.
    struct Registo
    {
        QString Codigo;
        QString Descricao;
        QString Afecta;      // "R" or "D"
        QString AfectaCaixa; // "NA", "R+" or "P+"
        QString UltNumero;
        QString Papel;
        QString Observa;
        // The signature mode: 0 none, 1 signed after the sequence check, 2
        // signed without it; none for a Null (saved as 0).
        std::optional<int> ControloHash;
    };

    // The editors' data routines on NavlorTipos, logging under kCaption.
    static TabelaEditorDados dados();

    // The statements of the type's reads and save (TabelaEditorDados), for
    // the check that they prepare on a company the program made.
    static QStringList Instrucoes();

    // The columns the save writes after Descricao, in order: Afecta,
    // AfectaCaixa, UltNumero, Papel, Observa, ControloHash.
    static QList<TabelaEditorDados::Campo> Campos(const Registo &registo);
    // The type in the current row of `rs` (a row of NavlorTipos); Null texts
    // read as empty.
    static Registo DeLinha(const Recordset &rs);

    // The row whose NumRegisto is `numRegisto`, read afresh; none when it is
    // gone or cannot be read.
    static std::optional<Registo> Le(long long numRegisto);
    // Saves the type under its code as typed (TabelaEditorDados::Grava: "N"
    // adds a row with the code, refused when a row holds it already; "A"
    // rewrites the row that holds the code; the log entry "TB", `modo`,
    // code, description, kCaption in the same transaction).
    // False, with nothing written and nothing logged, when a step fails;
    // *erro then gets the cause.
    static bool Grava(const QString &modo, const Registo &registo, ErrorInfo *erro = nullptr);
};

} // namespace wk
