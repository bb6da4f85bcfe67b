#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QLineEdit;
class QWidget;

namespace wk {

class Recordset;

// One member of the lookup class, described as data. The standard lookup
// (PesquisaTabelas::PesquisaPadrao) runs the same steps for every member:
//
//   1. trim the code box;
//   2. "\" (search on the description) or "/" (search on the code) before the
//      text: browse with the rest of the text as the key;
//   3. no prefix, check mode: normalise the code (codeRule), repaint;
//   4. check: one query for the code's row, or the not-found message;
//   5. browse: WPesquisaNOVA::Pesquisa, then elements 1 and 2 of the return
//      array into the box and the description control;
//   6. the default description when box and description both end blank.
//
// A member fills a LookupSpec with its own values and hands it to the engine;
// the defaults below are those of the plain code/description tables
// (NumRegisto, Codigo, Descricao, "Código,1200/Descrição,7000/"). Column and
// table names come from the program's code, never from the user.
//
// Example (a ship lookup):
//     LookupSpec s;
//     s.nome = "Navios_AgenciaMaritima";
//     s.tabela = "NavlorNavios";
//     s.regra = LookupSpec::CodeRule::ZeroFill;
//     s.largura = 5;
//     s.mensagemInexistente = "Navio Inexistente";
//     PesquisaPadrao(s, box, label, browse, extra, defaultLabel, {});
struct LookupSpec
{
    // How a typed code is normalised before the check.
    enum class CodeRule {
        AsTyped,  // the trimmed text as typed
        ZeroFill, // EDiv::Zerar to `largura` with "0" on the left (never cut)
        UpperCase // upper-cased
    };

    // The member's name (e.g. "Navios_AgenciaMaritima"): the operation shown
    // by the error box when the check query fails.
    QString nome;

    // --- Table and columns ----------------------------------------------------
    // The code table (strTabelaBase_ of the search window).
    QString tabela;
    // The code column: compared with the code in the check, written into the
    // box from the found row.
    QString campoCodigo = QStringLiteral("Codigo");
    // The description column, written into the description control from the
    // found row (a plain name; see campoDescricaoExpr for a computed one).
    QString campoDescricao = QStringLiteral("Descricao");
    // A computed description for the check query, read back under the name
    // campoDescricao (e.g. "Tipo || ' / ' || Numero"); empty: the column.
    QString campoDescricaoExpr;
    // The valid-row column: only rows where <tabela>.<campoValido> > 0 are
    // found (NumRegisto for most tables, Record for PDocumentos).
    QString campoValido = QStringLiteral("NumRegisto");
    // Further columns the check query reads (", "-joined names), for the
    // aposEncontrar hook; empty for none.
    QString colunasExtra;
    // The check query reads distinct rows ("Select distinct ...").
    bool distinto = false;
    // Text placed right after "Select " of the check query and of the default
    // select head (the callers' strDistinct); empty for none.
    QString textoDistinct;
    // Join text placed after the table name (and its lock hint) in the check
    // query and in the default select head (the callers' strInnerJoin).
    QString juncao;

    // --- Code rule ----------------------------------------------------------
    CodeRule regra = CodeRule::ZeroFill;
    // Width of ZeroFill; 0 or less leaves the code as typed.
    int largura = 0;
    // After normalising, the box is repainted and pending events processed.
    bool repintar = true;
    // When set, receives the ZeroFill width after padding (EDiv::Zerar raises
    // it to the length of a longer code).
    int *larguraFinal = nullptr;
    // The description control's text may carry the "\" or "/" prefix too
    // (then: browse with an empty key on the code); without a code box its
    // text gives key and field, and the lookup always browses.
    bool prefixoNoRotulo = false;

    // --- Messages -------------------------------------------------------------
    // The not-found message (critical icon, OK, the program's title).
    QString mensagemInexistente = QStringLiteral("Registo Inexistente");

    // --- Browse ----------------------------------------------------------------
    // Column specification of the search list (EspecColunasLVW).
    QString colunas = QStringLiteral("Código,1200/Descrição,7000/");
    // Select text of the search window; empty: "Select <codigo>,<descricao>
    // from <tabela> With (NoLock) " (with textoDistinct and juncao).
    QString selectCabeca;
    // Field/caption rows of the search window ({field, caption}, row 0
    // empty); empty: {}, {campoCodigo, "Código"}, {campoDescricao, "Descrição"}.
    QList<QStringList> campos;
    // Search field after "\"; empty: campoDescricao.
    QString campoPesquisaDescricao;
    // Search field after "/" and of the browse button; empty: campoCodigo.
    QString campoPesquisaCodigo;
    // Caption of the search window; empty keeps "Pesquisa de Registos".
    QString tituloJanela;

    // --- Failures ---------------------------------------------------------------
    // false: the member traps nothing and a failing step throws DatabaseError
    // to the caller (TiposContasBancarias). true: steps are skipped on
    // failure, but a check query that cannot run is reported through the
    // error box and the code is refused (box and description emptied).
    bool trataErros = true;

    // --- Hooks (each optional) --------------------------------------------------
    // Before step 1 (e.g. an empty box takes a default code).
    std::function<void(QLineEdit *box, QWidget *label)> antesDeAparar;
    // After a found row was written into the box and the description
    // (e.g. a date box fed from the row); the recordset stands on that row.
    std::function<void(Recordset &row)> aposEncontrar;
    // After the search window closed; the return array holds elements 1..8
    // of the chosen row (all empty when nothing was chosen).
    std::function<void(const QVariantList &varRetorno)> aposEscolha;
    // After the code was refused (not found, or the check failed) and box
    // and description were emptied.
    std::function<void()> aoLimpar;

    // Resolved values (defaults filled in).
    QString descricaoPesquisa() const
    {
        return campoPesquisaDescricao.isEmpty() ? campoDescricao : campoPesquisaDescricao;
    }
    QString codigoPesquisa() const
    {
        return campoPesquisaCodigo.isEmpty() ? campoCodigo : campoPesquisaCodigo;
    }
    QString selectPesquisa() const
    {
        if (!selectCabeca.isEmpty())
            return selectCabeca;
        QString head = QStringLiteral("Select ");
        if (!textoDistinct.isEmpty())
            head += textoDistinct + QLatin1Char(' ');
        return head + campoCodigo + QLatin1Char(',') + campoDescricao + QStringLiteral(" from ") + tabela
            + QStringLiteral(" With (NoLock) ") + juncao;
    }
    QList<QStringList> camposPesquisa() const
    {
        if (!campos.isEmpty())
            return campos;
        return {QStringList{}, QStringList{campoCodigo, QStringLiteral("Código")},
                QStringList{campoDescricao, QStringLiteral("Descrição")}};
    }

    // A plain code/description member: its name, table, code rule and width,
    // and its not-found message; the rest keeps the defaults above.
    static LookupSpec membro(const QString &nome, const QString &tabela, CodeRule regra, int largura,
                             const QString &mensagemInexistente)
    {
        LookupSpec s;
        s.nome = nome;
        s.tabela = tabela;
        s.regra = regra;
        s.largura = largura;
        s.mensagemInexistente = mensagemInexistente;
        return s;
    }
};

} // namespace wk
