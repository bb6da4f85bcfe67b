// The movement-type lookup (TabTipoMov).
#include "lookup/PesquisaTabelas.h"

#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QLineEdit>

namespace wk {

namespace {

// A text as an SQL literal, its quotes doubled.
QString literal(const QString &value)
{
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

void poeNumero(QLineEdit *txtNumero, const QString &numero)
{
    if (txtNumero)
        txtNumero->setText(numero);
}

} // namespace

QString PesquisaTabelas::ExclusaoSaldosIniciais(Connection &conn)
{
    static const char *const colunas[] = {"TipoSICliD", "TipoSICliC", "TipoSIForD", "TipoSIForC", "TipoSIBanD",
                                          "TipoSIBanC", "TipoSIPro",  "TipoSICaiD", "TipoSICaiC"};
    QString texto = QStringLiteral(" and (TabTipoMov.Codigo<>'' ");
    Recordset rs;
    if (!conn.isOpen()
        || !rs.open(conn,
                    QStringLiteral("Select TipoSICliD,TipoSICliC,TipoSIForD,TipoSIForC,TipoSIBanD,TipoSIBanC,"
                                   "TipoSIPro,TipoSICaiD,TipoSICaiC from ParamGeral"),
                    Recordset::Cursor::ForwardOnly))
        return texto + QStringLiteral(") ");
    if (rs.isEOF())
        return QString();
    for (const char *coluna : colunas) {
        const QString valor = rs.text(QLatin1String(coluna));
        if (!valor.trimmed().isEmpty())
            texto += QStringLiteral(" and TabTipoMov.Codigo<>") + literal(valor);
    }
    rs.close();
    return texto + QStringLiteral(") ");
}

void PesquisaTabelas::TipoMov(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *txtNumero_, bool Mostra_Browse,
                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                              bool blnIgnoraSaldosIniciais, const QString &strInnerJoin,
                              std::shared_ptr<Connection> Connectta)
{
    if (!Connectta)
        Connectta = Orbo::connPrincipal();

    // The caller's condition, the user's statuses, the opening balances.
    QString condicao = strSQL_Adicional + SQL_SituacoesPesquisa(QStringLiteral("TabTipoMov"));
    if (blnIgnoraSaldosIniciais)
        condicao += ExclusaoSaldosIniciais(*Connectta);

    LookupSpec s;
    s.nome = QStringLiteral("TipoMov");
    s.tabela = QStringLiteral("TabTipoMov");
    // Qualified, since a join may bring columns of the same name; the found
    // row's code is written back by aposEncontrar.
    s.campoCodigo = QStringLiteral("TabTipoMov.Codigo");
    s.campoDescricao = QStringLiteral("Descricao");
    s.campoDescricaoExpr = QStringLiteral("TabTipoMov.Descricao");
    s.colunasExtra = QStringLiteral("TabTipoMov.UltNumero as UltNumero, TabTipoMov.Codigo as CodigoTipo");
    s.juncao = strInnerJoin;
    s.regra = LookupSpec::CodeRule::UpperCase;
    s.mensagemInexistente = QStringLiteral("Tipo de Movimento Inexistente ou não pertence a estas condições");
    s.colunas = QStringLiteral("Código,700/Descrição,2000/Últ.Número,900,C/Módulo,600,C/Af.Clientes,680,C/"
                               "Af.Fornecedores,680,C/Af.Stocks,700,C/Af.Caixa,680,C/Af.Bancos,680,C/"
                               "Af.IVA (0-1),680,C/");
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
    s.aposEscolha = [txtNumero_](const QVariantList &varRetorno) {
        poeNumero(txtNumero_, varRetorno.value(3).toString());
    };
    s.aposEncontrar = [TXTtext, txtNumero_](Recordset &row) {
        const QVariant codigo = row.value(QStringLiteral("CodigoTipo"));
        if (TXTtext && codigo.isValid() && !codigo.isNull())
            TXTtext->setText(codigo.toString());
        const QVariant numero = row.value(QStringLiteral("UltNumero"));
        if (numero.isValid())
            poeNumero(txtNumero_, numero.isNull() ? QString() : numero.toString());
    };
    s.aoLimpar = [txtNumero_] { poeNumero(txtNumero_, QString()); };

    // A blank box in check mode: the engine empties the label; the number
    // goes with it.
    if (!Mostra_Browse && TXTtext && TXTtext->text().trimmed().isEmpty())
        poeNumero(txtNumero_, QString());
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, condicao, strDefault_Label, Connectta);
}

} // namespace wk
