#pragma once

#include "common/SqlStatement.h"
#include "lookup/LookupAlvo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QWidget;

namespace wk {

class Connection;
class Recordset;

// One member of the lookup class, described as data. The standard lookup
// (PesquisaTabelas::PesquisaPadrao) runs the same steps for every member:
//
//   1. trim the code box (any control with a text: a line edit, a combo box;
//      or a variable), unless the member takes the text as typed (aparar);
//   2. "\" (search on the description) or "/" (search on the code) before the
//      text: browse with the rest of the text as the key;
//   3. no prefix, check mode: normalise the code (regra), repaint;
//   4. check: one query for the code's row, or the not-found message;
//   5. browse: WPesquisaNOVA::Pesquisa (or the member's own picker, whose
//      answer is then checked as in 3 and 4), then the chosen row's elements
//      elementoCodigo and elementoDescricao of the return array into the box
//      and the description control;
//   6. the default description when box and description both end blank.
//
// A member that reads another database opens a connection of its own for
// the call (ligacaoPropria) after step 3; the engine closes it before it
// returns, whatever happened.
//
// The caller's condition (strSQL_Adicional) is the calling program's constant
// text; the values it needs travel bound. What a member adds on its own (an
// owner, a product, a bank) goes into `condicao` with its values bound, so no
// caller value ever becomes SQL text.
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
        UpperCase, // upper-cased
        Cliente,   // the company's zero-fill rule for clients (Orbo::Zerar_Cliente_str)
        Fornecedor, // the company's zero-fill rule for suppliers (Orbo::Zerar_Fornece_str)
        Custom     // normalizacao below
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
    // found (NumRegisto for most tables, Record for PDocumentos); empty: the
    // check has no valid-row condition.
    QString campoValido = QStringLiteral("NumRegisto");
    // Further columns the check query reads (", "-joined names), for the
    // aposEncontrar hook; empty for none.
    QString colunasExtra;
    // The check query reads distinct rows ("Select distinct ...").
    bool distinto = false;
    // Text placed right after "Select " of the check query and of the default
    // select head (the callers' strDistinct): empty or "Distinct" (any case);
    // anything else throws std::invalid_argument before any query.
    QString textoDistinct;
    // Join text placed after the table name (and its lock hint) in the check
    // query and in the default select head (the callers' strInnerJoin).
    QString juncao;

    // --- Code rule ----------------------------------------------------------
    CodeRule regra = CodeRule::ZeroFill;
    // false: the code is taken exactly as typed: the box is neither trimmed
    // nor rewritten, repainted or normalised, the prefix is looked for on the
    // untrimmed text, and the check binds the code without its trailing
    // blanks (which the comparison of the servers the family ran on ignored;
    // leading blanks count). A text of blanks only is still a blank code.
    bool aparar = true;
    // Width of ZeroFill; 0 or less leaves the code as typed.
    int largura = 0;
    // The rule of CodeRule::Custom: the typed (trimmed, non-blank) code in,
    // the code to check out.
    std::function<QString(const QString &codigo)> normalizacao;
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
    // A not-found message that names the code (e.g. "Código Postal
    // Inexistente (AB12)"); set, it replaces mensagemInexistente.
    std::function<QString(const QString &codigo)> mensagem;
    // The not-found message's title; empty: the program's title.
    QString tituloInexistente;

    // --- Conditions -------------------------------------------------------------
    // The member's own condition, empty or beginning with " and ", its "?"
    // markers bound to its params: joined after the caller's condition in the
    // check and in the search list.
    SqlStatement condicao;
    // The table whose Situacao the user's status filter narrows in the search
    // list (never in the check); empty for none. A filter that cannot be read
    // is reported through the error box and nothing is listed.
    QString tabelaSituacoes;
    // Appended to the check query (e.g. " Order by Codigo"); the first row
    // returned is the one found.
    QString ordemVerificacao;
    // The check's condition on the code, beginning with " and ", every "?"
    // bound to the code (e.g. " and (ContaCP=? or ContaSP=?)"); empty:
    // " and <campoCodigo>=?".
    QString condicaoCodigo;

    // --- Browse ----------------------------------------------------------------
    // Column list of the search list (EspecColunasLVW text).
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
    // The elements of the return array that fill the box and the description
    // control after a search.
    int elementoCodigo = 1;
    int elementoDescricao = 2;
    // Further targets of the member (a series box, a revision box, a
    // subject variable): after a search each takes element `elemento` of the
    // return array; after a check, the found row's column `coluna` (read by
    // the check query: name it in colunasExtra; empty: left as it is); each
    // is emptied whenever the description is (a blank code, a refused code,
    // a search closed without a choice).
    struct Preenchimento
    {
        int elemento = 0;
        QString coluna;
        LookupAlvo alvo;
    };
    QList<Preenchimento> preenchimentos;
    // The member's own picker in place of the search window: returns the
    // chosen code ("" when closed without a choice); the description control
    // is emptied, and a code that came back is checked as a typed one.
    std::function<QString()> seletor;

    // --- Description -------------------------------------------------------------
    // false: the member has no default-description step (strDefault_Label
    // is not shown).
    bool rotuloPadrao = true;

    // --- Failures ---------------------------------------------------------------
    // false: the member traps nothing and a failing step throws DatabaseError
    // to the caller (TiposContasBancarias). true: steps are skipped on
    // failure, but a check query that cannot run is reported through the
    // error box and the code is refused (box and description emptied).
    bool trataErros = true;

    // --- Connection -----------------------------------------------------------------
    // A connection of the member's own for this call (another product's
    // database), opened once the code was prepared and before the search or
    // the check, on both paths: the hook puts it into its argument and
    // answers whether the lookup goes on. false: box, description and further
    // targets are emptied and the lookup returns at once (no search, no
    // check, no default description). Whatever the answer, the engine closes
    // the connection and releases it before it returns, also when a step
    // throws. Empty: the caller's connection (connPrincipal by default).
    std::function<bool(std::shared_ptr<Connection> &ligacao)> ligacaoPropria;

    // --- Hooks (each optional) --------------------------------------------------
    // Before step 1 (e.g. an empty box takes a default code).
    std::function<void(QWidget *box, QWidget *label)> antesDeAparar;
    // In check mode, after the code was normalised (also for a blank code):
    // returns true when the member settled the code itself, so no query runs
    // (e.g. an address "000" that stands for the party's own address).
    std::function<bool(QWidget *box, QWidget *label)> verificacaoPropria;
    // When the check found no row: returns true when the member accepts the
    // code all the same (no message, nothing emptied).
    std::function<bool(QWidget *box, QWidget *label)> semLinha;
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

    // The member reads and lists each code/description pair once (tables
    // whose codes repeat): distinct check, and the search window's
    // "Select Distinct <code>,<description> from <table> With (NoLock) ".
    void lerDistintos()
    {
        distinto = true;
        selectCabeca = QStringLiteral("Select Distinct ") + campoCodigo + u',' + campoDescricao
            + QStringLiteral(" from ") + tabela + QStringLiteral(" With (NoLock) ");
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
