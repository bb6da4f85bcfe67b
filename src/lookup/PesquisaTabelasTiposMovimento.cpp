// The movement-type lookup (TabTipoMov).
#include "lookup/PesquisaTabelas.h"

#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QLineEdit>

namespace wk {

namespace {

// Looks up a movement type and shows its description and last number. TipoMov first gathers its
// conditions: the caller's text, the status filter and, on request, the exclusion of the
// opening-balance types read from ParamGeral. Text and bound values travel together in one
// SqlStatement, so the markers and values stay in the same order. If a filter fails, the error is
// shown, the controls are reset and the engine is not called. Otherwise PesquisaPadrao runs, and
// its callbacks write the number through this helper, which accepts a null box.
void poeNumero(QLineEdit *txtNumero, const QString &numero)
{
    if (txtNumero)
        txtNumero->setText(numero);
}

} // namespace

// Appends the exclusion to filtro only after every column has been read, so a false return leaves
// filtro as it came. An empty ParamGeral gives true with nothing added.
bool PesquisaTabelas::ExclusaoSaldosIniciais(Connection &conn, SqlStatement &filtro, ErrorInfo *erro)
{
    // These names must also stand in the select below, because each value is read by its column
    // name.
    static const char *const colunas[] = {"TipoSICliD", "TipoSICliC", "TipoSIForD", "TipoSIForC", "TipoSIBanD",
                                          "TipoSIBanC", "TipoSIPro",  "TipoSICaiD", "TipoSICaiC"};
    // Lets each failure return in one statement; erro may be null when the caller only needs the
    // result.
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    if (!conn.isOpen())
        return falha(ErrorInfo::objectClosed());
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("Select TipoSICliD,TipoSICliC,TipoSIForD,TipoSIForC,TipoSIBanD,TipoSIBanC,"
                                "TipoSIPro,TipoSICaiD,TipoSICaiC from ParamGeral"),
                 Recordset::Cursor::ForwardOnly))
        return falha(rs.lastError() ? rs.lastError() : conn.lastError());
    if (rs.isEOF())
        return true;
    // The opening test gives each later "and" something to follow, so the brackets are valid even
    // with no types set. With only "SI" and "SP" set, two markers follow it and the values are SI,
    // SP. Types with a blank code are dropped as well.
    QString texto = QStringLiteral(" and (TabTipoMov.Codigo<>'' ");
    QVariantList valores;
    for (const char *coluna : colunas) {
        const QString valor = rs.text(QLatin1String(coluna));
        // Checked for each column: a failed read taken as blank would let that opening-balance
        // type through.
        if (rs.lastError())
            return falha(rs.lastError());
        if (!valor.trimmed().isEmpty()) {
            texto += QStringLiteral(" and TabTipoMov.Codigo<>?");
            valores << valor;
        }
    }
    rs.close();
    // The new markers come after those already in filtro, so their values are appended in the same
    // order.
    filtro.text += texto + QStringLiteral(") ");
    filtro.params += valores;
    return true;
}

// Mostra_Browse is taken by value, unlike in the other lookups, so the caller's flag does not
// change. There is no list of values for strSQL_Adicional, so it must not contain "?" markers.
void PesquisaTabelas::TipoMov(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtNumero_, bool Mostra_Browse,
                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                              bool blnIgnoraSaldosIniciais, const QString &strInnerJoin,
                              std::shared_ptr<Connection> Connectta)
{
    // Settled before the filters, since ExclusaoSaldosIniciais takes the connection by reference.
    if (!Connectta)
        Connectta = Orbo::connPrincipal();

    // The caller's condition, the user's statuses, the opening balances. A
    // filter that cannot be read is never dropped: the failure is reported
    // and nothing is listed or accepted.
    SqlStatement condicao{strSQL_Adicional, {}};
    ErrorInfo falha;
    // Evaluated left to right and stopped at the first failure, so falha describes the step that
    // failed. ParamGeral is read only when the caller asks for the exclusion.
    if (!SQL_SituacoesPesquisa(QStringLiteral("TabTipoMov"), condicao, &falha)
        || (blnIgnoraSaldosIniciais && !ExclusaoSaldosIniciais(*Connectta, condicao, &falha))) {
        const QWidget *control = TXTtext ? static_cast<const QWidget *>(TXTtext) : lblLabel;
        Erros(falha, control ? control->window()->windowTitle() : QString(), QStringLiteral("TipoMov"));
        if (TXTtext)
            TXTtext->setText(QString());
        poeNumero(txtNumero_, QString());
        // The box is empty now: the default description.
        DefineTextoControlo(lblLabel, strDefault_Label);
        // Pending events run before the focus test, so the enabled and visible states are those
        // that hold after them.
        QApplication::processEvents();
        if (TXTtext && TXTtext->isEnabled() && TXTtext->isVisible())
            TXTtext->setFocus(Qt::OtherFocusReason);
        return;
    }

    LookupSpec s;
    s.nome = QStringLiteral("TipoMov");
    s.tabela = QStringLiteral("TabTipoMov");
    // Qualified, since a join may bring columns of the same name.
    s.campoCodigo = QStringLiteral("TabTipoMov.Codigo");
    s.campoDescricao = QStringLiteral("Descricao");
    s.campoDescricaoExpr = QStringLiteral("TabTipoMov.Descricao");
    // The alias gives the column the plain name that aposEncontrar reads from the found row.
    s.colunasExtra = QStringLiteral("TabTipoMov.UltNumero as UltNumero");
    s.juncao = strInnerJoin;
    s.regra = LookupSpec::CodeRule::UpperCase;
    s.mensagemInexistente = QStringLiteral("Tipo de Movimento Inexistente ou não pertence a estas condições");
    // The "Af." columns are as wide as their captions.
    s.colunas = QStringLiteral("Código,700/Descrição,2000/Últ.Número,900,C/Módulo,600,C/Af.Clientes,900,C/"
                               "Af.Fornecedores,1320,C/Af.Stocks,780,C/Af.Caixa,720,C/Af.Bancos,840,C/"
                               "Af.IVA (0-1),930,C/");
    s.selectCabeca = QStringLiteral("Select TabTipoMov.Codigo,TabTipoMov.Descricao,TabTipoMov.UltNumero,"
                                    "TabTipoMov.Modulo,TabTipoMov.AfectaCli,TabTipoMov.AfectaFor,"
                                    "TabTipoMov.AfectaStk,TabTipoMov.AfectaCaixa,TabTipoMov.AfectaBan,"
                                    "TabTipoMov.AfectaIVA from TabTipoMov   With (NoLock) ")
        + strInnerJoin;
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("UltNumero"), QStringLiteral("Últ.Número")},
                {QStringLiteral("Modulo"), QStringLiteral("Módulo")},
                {QStringLiteral("AfectaCli"), QStringLiteral("Af. Clientes")},
                {QStringLiteral("AfectaFor"), QStringLiteral("Af. Fornecedores")},
                {QStringLiteral("AfectaStk"), QStringLiteral("Af. Stocks")},
                {QStringLiteral("AfectaCaixa"), QStringLiteral("Af. Caixa")},
                {QStringLiteral("AfectaBan"), QStringLiteral("Af. Bancos")},
                {QStringLiteral("AfectaIVA"), QStringLiteral("Af. IVA")}};
    s.campoPesquisaCodigo = QStringLiteral("Codigo");
    s.campoPesquisaDescricao = QStringLiteral("Descricao");
    // Element 3 is UltNumero, as in the select and in campos. A shorter list yields an invalid
    // value, whose text is empty, so the number box is cleared.
    s.aposEscolha = [txtNumero_](const QVariantList &varRetorno) {
        poeNumero(txtNumero_, varRetorno.value(3).toString());
    };
    // An invalid value leaves the number box untouched, while a null one empties it.
    s.aposEncontrar = [txtNumero_](Recordset &row) {
        const QVariant numero = row.value(QStringLiteral("UltNumero"));
        if (numero.isValid())
            poeNumero(txtNumero_, numero.isNull() ? QString() : numero.toString());
    };
    // The callbacks hold a copy of the pointer, so the number box must outlive the lookup.
    s.aoLimpar = [txtNumero_] { poeNumero(txtNumero_, QString()); };

    // A blank box in check mode: the engine empties the label; the number
    // goes with it.
    if (!Mostra_Browse && TXTtext && TXTtext->text().trimmed().isEmpty())
        poeNumero(txtNumero_, QString());
    // The combined text and its values replace strSQL_Adicional and must be passed as a pair.
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, condicao.text, strDefault_Label, Connectta, condicao.params);
}

} // namespace wk
