// Impostos: a document's taxes per tax code with their VAT brackets
// (ImpostosMovTerceiro), built from the taxes of its lines
// (ImpostosMovProduto), and the readers of both.
#include "pricing/Impostos.h"

#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "pricing/ImpostosErro.h"
#include "pricing/PricingTables.h"

#include <QDateTime>

#include <array>

namespace wk {

namespace {

// A document holds at most this many tax codes; each code splits its tax over
// at most this many VAT tables.
constexpr int kCodigosPorDocumento = 20;
constexpr int kEscaloes = 4;

// One VAT bracket of a tax code: the VAT table, the rate of the last line
// placed in it, and the sums of the lines' tax (the VAT base it adds) and VAT.
struct Escalao
{
    QString tabIva;
    Money taxa;
    Money imposto;
    Money valorIva;
};

// One tax code of a document with its sums and brackets.
struct CodigoImposto
{
    QString codigo;
    Money incidencia;
    Money imposto;
    Money valorIva;
    std::array<Escalao, kEscaloes> escaloes;
};

// The condition on a document's key and entity, shared by the readers.
const QString kDocumentoEntidade =
    QStringLiteral("Tipo = ? AND Numero = ? AND Ano = ? AND CliFor = ? AND Terceiro = ?");

void exigeAberta(const Connection &conn)
{
    if (!conn.isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());
}

// The sum of a money column over the rows of `tabela` that meet `condicao`.
QString somaSql(const SqlDialect &dialecto, const QString &coluna, const QString &tabela, const QString &condicao)
{
    return QStringLiteral("SELECT %1 AS Soma FROM %2 WHERE %3").arg(dialecto.sumMoney(coluna), tabela, condicao);
}

// The sum of somaSql; 0 when no row meets the condition. A failing query
// raises DatabaseError.
Money soma(Connection &conn, const QString &coluna, const QString &tabela, const QString &condicao,
           const QVariantList &params)
{
    exigeAberta(conn);
    Recordset rs;
    const QString sql = somaSql(conn.dialect(), coluna, tabela, condicao);
    if (!rs.open(conn, sql, params))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return Money();
    const Money valor = rs.money(QStringLiteral("Soma"));
    if (rs.lastError())
        DatabaseError::raise(rs, conn);
    return valor;
}

// "Clientes" for a client ("C"), "Fornece" for a supplier ("F"), in any case;
// any other kind raises ImpostosErro.
QString tabelaEntidade(const QString &strCliFor)
{
    const QString tipo = strCliFor.toUpper();
    if (tipo == QLatin1String("C"))
        return QStringLiteral("Clientes");
    if (tipo == QLatin1String("F"))
        return QStringLiteral("Fornece");
    throw ImpostosErro(
        QStringLiteral("O tipo de entidade \"%1\" não é válido para os impostos (\"C\" ou \"F\").").arg(strCliFor));
}

// The entity's document-VAT rounding (its first row).
QString arredondamentoSql(const SqlDialect &dialecto, const QString &tabela)
{
    return dialecto.firstRows(
        QStringLiteral("SELECT DecIvaGeral, ArreIvaGeral FROM %1 WHERE Codigo = ? ORDER BY NumRegisto").arg(tabela), 1);
}

// The document-VAT rounding of the entity: decimals and mode, both 0 when it
// has no row.
std::pair<long, long> arredondamentoDocumento(Connection &conn, const QString &tabela, const QString &strTerceiro)
{
    Recordset rs;
    const QString sql = arredondamentoSql(conn.dialect(), tabela);
    if (!rs.open(conn, sql, {strTerceiro}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return {0, 0};
    return {rs.toLong(QStringLiteral("DecIvaGeral")), rs.toLong(QStringLiteral("ArreIvaGeral"))};
}

// The lines' taxes a document's totals are made of.
const QString kImpostosDasLinhas =
    QStringLiteral("SELECT CodigoImposto, TabIVA, TaxaIVA, Incidencia, Imposto, ValorIVA "
                   "FROM ImpostosMovProduto WHERE Tipo = ? AND Numero = ? AND Ano = ? "
                   "AND Processa = 'S' ORDER BY CodigoImposto, NumRegisto");

// The tax codes of the source rows (the lines' taxes with Processa "S"), in
// code order: a new code at each change of code (compared trimmed and without
// regard to case); rows with a blank code stay in slot 0, which is never
// written. A 21st code raises ImpostosErro.
std::array<CodigoImposto, kCodigosPorDocumento + 1> codigosDoDocumento(Connection &conn, const QString &tipo,
                                                                        const QString &numero, const QString &ano,
                                                                        int *ultimo)
{
    std::array<CodigoImposto, kCodigosPorDocumento + 1> codigos;
    int atual = 0;
    Recordset rs;
    if (!rs.open(conn, kImpostosDasLinhas, {tipo, numero, ano}))
        DatabaseError::raise(rs, conn);
    for (; !rs.isEOF(); rs.moveNext()) {
        const QString codigo = rs.text(QStringLiteral("CodigoImposto")).trimmed();
        if (codigos[atual].codigo.toUpper() != codigo.toUpper()) {
            if (++atual > kCodigosPorDocumento)
                throw ImpostosErro(QStringLiteral("O documento %1 %2/%3 tem mais de %4 códigos de impostos.")
                                       .arg(tipo, numero, ano)
                                       .arg(kCodigosPorDocumento));
            codigos[atual].codigo = codigo;
        }
        CodigoImposto &c = codigos[atual];
        const Money imposto = rs.money(QStringLiteral("Imposto"));
        const Money valorIva = rs.money(QStringLiteral("ValorIVA"));
        const QString tabIva = rs.text(QStringLiteral("TabIVA"));
        if (!tabIva.trimmed().isEmpty()) {
            for (Escalao &e : c.escaloes) {
                if (e.tabIva.trimmed().isEmpty() || e.tabIva == tabIva) {
                    e.tabIva = tabIva;
                    e.taxa = rs.money(QStringLiteral("TaxaIVA"));
                    e.imposto += imposto;
                    e.valorIva += valorIva;
                    break;
                }
            }
        }
        c.incidencia += rs.money(QStringLiteral("Incidencia"));
        c.imposto += imposto;
        c.valorIva += valorIva;
        if (rs.lastError())
            DatabaseError::raise(rs, conn);
    }
    if (rs.lastError())
        DatabaseError::raise(rs, conn);
    *ultimo = atual;
    return codigos;
}

// The columns of a document's row per tax code, in the order of its insert.
QStringList colunasMovTerceiro()
{
    QStringList colunas{QStringLiteral("Tipo"),     QStringLiteral("Numero"),        QStringLiteral("Ano"),
                        QStringLiteral("CliFor"),   QStringLiteral("Terceiro"),      QStringLiteral("CodigoImposto"),
                        QStringLiteral("Incidencia"), QStringLiteral("Imposto")};
    for (const char *prefixo : {"TabIVA", "TaxaIVA", "IncidIVA", "ValIVA"}) {
        for (int k = 1; k <= kEscaloes; ++k)
            colunas << QLatin1String(prefixo) + QString::number(k);
    }
    colunas << QStringLiteral("ValorIVA") << QStringLiteral("Utilizador") << QStringLiteral("DataSys");
    return colunas;
}

// Raises ImpostosErro when a value is longer than its column of
// ImpostosMovTerceiro (characters, as the columns count them), so that no
// value is cut or refused by the engine halfway through the writing.
void verificaLarguras(const QList<std::pair<QString, QString>> &valores)
{
    static const TableSpec tabela = PricingTables::impostosMovTerceiro();
    if (const ColumnSpec *c = tabela.overlong(valores))
        throw ImpostosErro(QStringLiteral("O valor de %1 dos totais de impostos tem mais de %2 caracteres.")
                               .arg(c->name)
                               .arg(c->length));
}

// The connection of a document reader: ConnImpostos when it is given open;
// else one of its own to the company database, opened into the caller's
// variable (or a variable of its own) and closed when the reader returns,
// leaving that variable empty.
class LigacaoLeitor
{
public:
    explicit LigacaoLeitor(std::shared_ptr<Connection> *ConnImpostos)
        : m_variavel(ConnImpostos ? *ConnImpostos : m_propria)
    {
        if (m_variavel && m_variavel->isOpen()) {
            m_conn = m_variavel.get();
            return;
        }
        m_fechar = true;
        if (Orbo::Abre_Connexao_Local(m_variavel))
            m_conn = m_variavel.get();
    }
    ~LigacaoLeitor()
    {
        if (m_fechar)
            Orbo::Fecha_Conneccao(m_variavel);
    }
    LigacaoLeitor(const LigacaoLeitor &) = delete;
    LigacaoLeitor &operator=(const LigacaoLeitor &) = delete;

    // Nothing when the reader's own connection did not open.
    Connection *conn() const { return m_conn; }

private:
    std::shared_ptr<Connection> m_propria;
    std::shared_ptr<Connection> &m_variavel;
    Connection *m_conn = nullptr;
    bool m_fechar = false;
};

const QString kImpostosMovTerceiro = QStringLiteral("ImpostosMovTerceiro");
const QString kImpostosMovProduto = QStringLiteral("ImpostosMovProduto");
// The columns the readers sum: the tax and its VAT, and the prefixes of their
// brackets in ImpostosMovTerceiro.
const QString kImposto = QStringLiteral("Imposto");
const QString kIncidIva = QStringLiteral("IncidIVA");
const QString kValorIva = QStringLiteral("ValorIVA");
const QString kValIva = QStringLiteral("ValIVA");

// The document's rows whose bracket k holds the VAT table asked.
QString condicaoEscalao(int k)
{
    return kDocumentoEntidade + QStringLiteral(" AND TabIVA%1 = ?").arg(k);
}

// The document readers: the sum of colunaTotal of the document's rows of
// ImpostosMovTerceiro (intColuna 0, no VAT table), 0 with no VAT table and
// intColuna up to 4, else the sums of the brackets (prefixo1 to prefixo4)
// whose VAT table is strTabIva, in whichever of the four it sits.
Money leDocumento(const QString &colunaTotal, const QString &prefixo, const QString &strCliFor,
                  const QString &strTerceiro, const QString &strTipo, const QString &strNumero, const QString &strAno,
                  const QString &strTabIva, short intColuna, const QString &strSQL_Extra,
                  const QVariantList &valoresExtra, std::shared_ptr<Connection> *ConnImpostos)
{
    const bool semTabela = strTabIva.trimmed().isEmpty();
    if (intColuna != 0 && intColuna <= kEscaloes && semTabela)
        return Money();
    LigacaoLeitor ligacaoLeitor(ConnImpostos);
    Connection *conn = ligacaoLeitor.conn();
    if (!conn)
        return Money();
    const QVariantList documento{strTipo, strNumero, strAno, strCliFor, strTerceiro};
    if (intColuna == 0 && semTabela)
        return soma(*conn, colunaTotal, kImpostosMovTerceiro, kDocumentoEntidade + strSQL_Extra,
                    documento + valoresExtra);
    Money total;
    for (int k = 1; k <= kEscaloes; ++k) {
        total += soma(*conn, prefixo + QString::number(k), kImpostosMovTerceiro, condicaoEscalao(k) + strSQL_Extra,
                      documento + QVariantList{strTabIva} + valoresExtra);
    }
    return total;
}

// The condition on a line's product and identifier: each only when it is not
// blank.
void linhaOpcional(const QString &strProduto, const QString &strIdentifica, QString &condicao, QVariantList &params)
{
    if (!strProduto.trimmed().isEmpty()) {
        condicao += QStringLiteral(" AND Produto = ?");
        params << strProduto;
    }
    if (!strIdentifica.trimmed().isEmpty()) {
        condicao += QStringLiteral(" AND Identifica = ?");
        params << strIdentifica;
    }
}

// The condition of Get_Imposto_ImpostosMovProduto; the values of the line's
// product and identifier go into params.
QString condicaoImposto(bool blnComIVA, const QString &strCliFor, const QString &strProduto,
                        const QString &strIdentifica, QVariantList &params)
{
    QString condicao = kDocumentoEntidade
        + (blnComIVA ? QStringLiteral(" AND TRIM(TabIVA) <> ''") : QStringLiteral(" AND TRIM(TabIVA) = ''"));
    if (strCliFor == QLatin1String("F"))
        condicao += QStringLiteral(" AND Processa = 'S'");
    linhaOpcional(strProduto, strIdentifica, condicao, params);
    return condicao;
}

// The condition of Get_Imposto_ImpostosMovProduto_Como_Despesa.
QString condicaoComoDespesa(const QString &strProduto, const QString &strIdentifica, QVariantList &params)
{
    QString condicao = kDocumentoEntidade + QStringLiteral(" AND Act_UPC = 'S'");
    linhaOpcional(strProduto, strIdentifica, condicao, params);
    return condicao;
}

// The condition of Get_IVA_ImpostosMovProduto.
QString condicaoIva(const QString &strCliFor)
{
    QString condicao = kDocumentoEntidade + QStringLiteral(" AND Produto = ? AND Identifica = ?");
    if (strCliFor == QLatin1String("F"))
        condicao += QStringLiteral(" AND Processa = 'S'");
    return condicao;
}

// Whether a movement type enters stock (its first row).
const QString kAfectaStk = QStringLiteral("SELECT AfectaStk FROM TabTipoMov WHERE Codigo = ? ORDER BY NumRegisto");

} // namespace

QStringList Impostos::InstrucoesDocumento(const SqlDialect &dialecto)
{
    const QStringList entidades{QStringLiteral("C"), QStringLiteral("F")};
    QStringList instrucoes{kImpostosDasLinhas, dialecto.insertOrIgnore(kImpostosMovTerceiro, colunasMovTerceiro()),
                           dialecto.firstRows(kAfectaStk, 1)};
    for (const QString &cliFor : entidades)
        instrucoes << arredondamentoSql(dialecto, tabelaEntidade(cliFor));
    // The readers of a document's totals: the total, and each bracket.
    for (const auto &[colunaTotal, prefixo] : {std::pair{kImposto, kIncidIva}, std::pair{kValorIva, kValIva}}) {
        instrucoes << somaSql(dialecto, colunaTotal, kImpostosMovTerceiro, kDocumentoEntidade);
        for (int k = 1; k <= kEscaloes; ++k)
            instrucoes << somaSql(dialecto, prefixo + QString::number(k), kImpostosMovTerceiro, condicaoEscalao(k));
    }
    // The readers of the lines' taxes, with and without a product and a
    // line, of either entity.
    QVariantList valores;
    for (const QString &produto : {QString(), QStringLiteral("1")}) {
        for (const QString &identifica : {QString(), QStringLiteral("1")}) {
            for (const QString &cliFor : entidades) {
                for (const bool comIva : {false, true})
                    instrucoes << somaSql(dialecto, kImposto, kImpostosMovProduto,
                                          condicaoImposto(comIva, cliFor, produto, identifica, valores));
            }
            instrucoes << somaSql(dialecto, kImposto, kImpostosMovProduto,
                                  condicaoComoDespesa(produto, identifica, valores));
        }
    }
    for (const QString &cliFor : entidades)
        instrucoes << somaSql(dialecto, kValorIva, kImpostosMovProduto, condicaoIva(cliFor));
    return instrucoes;
}

void Impostos::Calcula_Impostos_MovTerceiro(const QString &strCliFor, const QString &strTerceiro,
                                            const QString &strTipo, const QString &strNumero, const QString &strAno,
                                            const QString &strTipoGuia, const QString &strNumGuia,
                                            const QString &strAnoGuia, std::shared_ptr<Connection> *ConnLanc)
{
    Connection &conn = Orbo::ligacaoOuPrincipal(ConnLanc);
    const QString tabela = tabelaEntidade(strCliFor);
    exigeAberta(conn);

    // The rows of the delivery guide when one is named, else the document's.
    const bool daGuia = !strTipoGuia.trimmed().isEmpty();
    int ultimo = 0;
    const std::array<CodigoImposto, kCodigosPorDocumento + 1> codigos =
        codigosDoDocumento(conn, daGuia ? strTipoGuia : strTipo, daGuia ? strNumGuia : strNumero,
                           daGuia ? strAnoGuia : strAno, &ultimo);
    const auto [decimais, modo] = arredondamentoDocumento(conn, tabela, strTerceiro);

    bool temCodigos = false;
    for (int i = 1; i <= ultimo; ++i)
        temCodigos = temCodigos || !codigos[i].codigo.trimmed().isEmpty();
    if (!temCodigos)
        return;

    const QString utilizador = Session::instance().strCodigoUtilizador;
    verificaLarguras({{QStringLiteral("Tipo"), strTipo},
                      {QStringLiteral("Numero"), strNumero},
                      {QStringLiteral("Ano"), strAno},
                      {QStringLiteral("CliFor"), strCliFor},
                      {QStringLiteral("Terceiro"), strTerceiro},
                      {QStringLiteral("Utilizador"), utilizador}});
    const QDateTime dataSys = Orbo::Get_DataSysServer(&conn);

    // Each code's row is added unless the document, entity and code have one
    // already (the unique key): an existing row stays as it is, and two
    // workstations never add one code twice.
    const QString insert = conn.dialect().insertOrIgnore(kImpostosMovTerceiro, colunasMovTerceiro());

    for (int i = 1; i <= ultimo; ++i) {
        const CodigoImposto &c = codigos[i];
        if (c.codigo.trimmed().isEmpty())
            continue;
        QVariantList valores{strTipo,
                             strNumero,
                             strAno,
                             strCliFor,
                             strTerceiro,
                             c.codigo,
                             QVariant::fromValue(c.incidencia),
                             QVariant::fromValue(CurrencyRounding::round(c.imposto, decimais, modo))};
        for (const Escalao &e : c.escaloes)
            valores << e.tabIva;
        for (const Escalao &e : c.escaloes)
            valores << QVariant::fromValue(e.taxa);
        for (const Escalao &e : c.escaloes)
            valores << QVariant::fromValue(e.imposto);
        for (const Escalao &e : c.escaloes)
            valores << QVariant::fromValue(e.valorIva);
        valores << QVariant::fromValue(c.valorIva) << utilizador << dataSys;
        if (!conn.execute(insert, valores))
            throw DatabaseError(conn.lastError());
    }
}

Money Impostos::Get_Imposto_ImpostosMovProduto(const QString &strProduto, const QString &strIdentifica,
                                               const QString &strCliFor, const QString &strTerceiro,
                                               const QString &strTipo, const QString &strNumero,
                                               const QString &strAno, bool blnComIVA, const QString &strSQL_Extra,
                                               const QVariantList &valoresExtra,
                                               std::shared_ptr<Connection> *ConnLanc)
{
    Connection &conn = Orbo::ligacaoOuPrincipal(ConnLanc);
    QVariantList params{strTipo, strNumero, strAno, strCliFor, strTerceiro};
    const QString condicao = condicaoImposto(blnComIVA, strCliFor, strProduto, strIdentifica, params);
    return soma(conn, kImposto, kImpostosMovProduto, condicao + strSQL_Extra, params + valoresExtra);
}

Money Impostos::Get_Imposto_ImpostosMovProduto_Como_Despesa(const QString &strProduto, const QString &strIdentifica,
                                                            const QString &strCliFor, const QString &strTerceiro,
                                                            const QString &strTipo, const QString &strNumero,
                                                            const QString &strAno)
{
    // Only a supplier's stock entry counts taxes as a cost.
    if (strCliFor != QLatin1String("F"))
        return Money();
    Connection &conn = Orbo::connPrincipalAberta();
    {
        Recordset rs;
        const QString sql = conn.dialect().firstRows(kAfectaStk, 1);
        if (!rs.open(conn, sql, {strTipo}))
            DatabaseError::raise(rs, conn);
        if (rs.isEOF() || rs.text(QStringLiteral("AfectaStk")) != QLatin1String("E+"))
            return Money();
    }
    QVariantList params{strTipo, strNumero, strAno, strCliFor, strTerceiro};
    const QString condicao = condicaoComoDespesa(strProduto, strIdentifica, params);
    return soma(conn, kImposto, kImpostosMovProduto, condicao, params);
}

Money Impostos::Get_Imposto_ImpostosMovTerceiro(const QString &strCliFor, const QString &strTerceiro,
                                                const QString &strTipo, const QString &strNumero,
                                                const QString &strAno, const QString &strTabIva, short intColuna,
                                                const QString &strSQL_Extra, const QVariantList &valoresExtra,
                                                std::shared_ptr<Connection> *ConnImpostos)
{
    return leDocumento(kImposto, kIncidIva, strCliFor, strTerceiro, strTipo, strNumero, strAno, strTabIva, intColuna,
                       strSQL_Extra, valoresExtra, ConnImpostos);
}

Money Impostos::Get_IVA_ImpostosMovProduto(const QString &strProduto, const QString &strIdentifica,
                                           const QString &strCliFor, const QString &strTerceiro,
                                           const QString &strTipo, const QString &strNumero, const QString &strAno)
{
    Connection &conn = Orbo::connPrincipalAberta();
    return soma(conn, kValorIva, kImpostosMovProduto, condicaoIva(strCliFor),
                {strTipo, strNumero, strAno, strCliFor, strTerceiro, strProduto, strIdentifica});
}

Money Impostos::Get_IVA_ImpostosMovTerceiro(const QString &strCliFor, const QString &strTerceiro,
                                            const QString &strTipo, const QString &strNumero, const QString &strAno,
                                            const QString &strTabIva, short intColuna,
                                            std::shared_ptr<Connection> *ConnImpostos)
{
    return leDocumento(kValorIva, kValIva, strCliFor, strTerceiro, strTipo, strNumero, strAno, strTabIva, intColuna,
                       {}, {}, ConnImpostos);
}

} // namespace wk
