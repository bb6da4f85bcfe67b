// Impostos: the taxes of one document line (computed and stored, or only
// computed), a supplier's withholding, the deletes of a line's and a
// document's tax rows, the recompute of a line kept in HistoricoGuias and
// whether a document has tax rows.
#include "pricing/Impostos.h"

#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "data/Percentagem.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "pricing/ImpostosErro.h"
#include "pricing/ImpostosLista.h"
#include "pricing/PricingTables.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace wk {

namespace {

const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");
const QString kCliente = QStringLiteral("C");
const QString kFornecedor = QStringLiteral("F");

// The caller's connection when it is open, else connPrincipal (which the
// caller's variable then holds too); a closed connPrincipal fails as any
// read on it would.
Connection &ligacao(std::shared_ptr<Connection> *ConnLiga)
{
    Connection &conn = Orbo::ligacaoOuPrincipal(ConnLiga);
    if (!conn.isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());
    return conn;
}

// The tables a line may be read from.
const QStringList kTabelasLinhas{QStringLiteral("MovProduto"), QStringLiteral("HistoricoGuias")};

// A table of kTabelasLinhas by the name a caller gives (any case); nothing
// for any other name.
std::optional<QString> tabelaLinhas(const QString &strTabela)
{
    for (const QString &nome : kTabelasLinhas) {
        if (strTabela.compare(nome, Qt::CaseInsensitive) == 0)
            return nome;
    }
    return std::nullopt;
}

// The entity's line-VAT rounding and the codes its tax list selects; for a
// supplier also its entries (flags by position).
struct Entidade
{
    long decIvaLin = 0;
    long arreIvaLin = 0;
    QStringList codigos;
    QList<ImpostosLista::Entrada> entradas; // suppliers only
};

// The entity's row with its tax list (strCliFor "C" or "F"; anything else
// raises).
QString entidadeSql(const QString &strCliFor)
{
    QString tabela;
    if (strCliFor == kCliente)
        tabela = QStringLiteral("Clientes");
    else if (strCliFor == kFornecedor)
        tabela = QStringLiteral("Fornece");
    else
        throw ImpostosErro(QStringLiteral("Tipo de entidade \"%1\" desconhecido nos impostos (esperado C ou F).")
                               .arg(strCliFor.left(20)));
    return QStringLiteral("SELECT ArreIvaLin, DecIvaLin, Impostos FROM %1 WHERE Codigo = ? AND Impostos <> ''")
        .arg(tabela);
}

// Step A: the entity of kind strCliFor ("C" or "F"; anything else raises)
// whose code is strTerceiro and whose tax list is not empty. Nothing when
// there is no such row. A supplier's list that cannot be read raises before
// anything is written. blnSoCobrados: a supplier's code is selected only
// when one of its flags is "S" (the stored computation); otherwise every
// entry's code is.
std::optional<Entidade> lerEntidade(Connection &conn, const QString &strCliFor, const QString &strTerceiro,
                                    bool blnSoCobrados)
{
    const QString sql = entidadeSql(strCliFor);
    Recordset rs;
    if (!rs.open(conn, sql, {strTerceiro}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    Entidade e;
    e.decIvaLin = rs.toLong(QStringLiteral("DecIvaLin"));
    e.arreIvaLin = rs.toLong(QStringLiteral("ArreIvaLin"));
    const QString impostos = rs.text(QStringLiteral("Impostos"));
    rs.close();

    if (strCliFor == kCliente) {
        e.codigos = ImpostosLista::codigosCliente(impostos);
    } else {
        e.entradas = ImpostosLista::entradasFornecedor(impostos, strTerceiro);
        for (const ImpostosLista::Entrada &entrada : e.entradas) {
            if (!blnSoCobrados || entrada.custo == kSim || entrada.cobra == kSim)
                e.codigos << entrada.codigo;
        }
    }
    return e;
}

// The supplier's entry whose code equals strCodigo without regard to case,
// searched from position 1 upwards: the last match decides.
const ImpostosLista::Entrada *entradaDe(const Entidade &e, const QString &strCodigo)
{
    const ImpostosLista::Entrada *achada = nullptr;
    for (const ImpostosLista::Entrada &entrada : e.entradas) {
        if (entrada.codigo.compare(strCodigo, Qt::CaseInsensitive) == 0)
            achada = &entrada;
    }
    return achada;
}

// One tax definition of a product (ProdutosImpostos).
struct Definicao
{
    QString codigo;
    Money valorUnitario;
    int incidIliquido = 0;
    int incidDesconto = 0;
    Money factor1;
    Money factor2;
    Money factor3;
    int valorResulSujeitoIVA = 0;
    int calculaPrecoZero = 0;
};

// The definitions of a product for `codigos` selected codes.
QString definicoesSql(qsizetype codigos)
{
    QStringList marcas;
    for (qsizetype i = 0; i < codigos; ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("SELECT Codigo, ValorUnitario, Incid_Iliquido, Incid_Desconto, Factor1, Factor2, "
                          "Factor3, ValorResulSujeitoIVA, CalculaPrecoZero FROM ProdutosImpostos "
                          "WHERE Produto = ? AND Codigo IN (%1) ORDER BY NumRegisto")
        .arg(marcas.join(QStringLiteral(", ")));
}

// The definitions of strProduto for the selected codes, in insertion order.
QList<Definicao> lerDefinicoes(Connection &conn, const QString &strProduto, const QStringList &codigos)
{
    QList<Definicao> lista;
    if (codigos.isEmpty())
        return lista;
    QVariantList params{strProduto};
    for (const QString &codigo : codigos)
        params << codigo;
    Recordset rs;
    if (!rs.open(conn, definicoesSql(codigos.size()), params))
        DatabaseError::raise(rs, conn);
    for (; !rs.isEOF(); rs.moveNext()) {
        lista << Definicao{rs.text(QStringLiteral("Codigo")),
                           rs.money(QStringLiteral("ValorUnitario")),
                           rs.toInt(QStringLiteral("Incid_Iliquido")),
                           rs.toInt(QStringLiteral("Incid_Desconto")),
                           rs.money(QStringLiteral("Factor1")),
                           rs.money(QStringLiteral("Factor2")),
                           rs.money(QStringLiteral("Factor3")),
                           rs.toInt(QStringLiteral("ValorResulSujeitoIVA")),
                           rs.toInt(QStringLiteral("CalculaPrecoZero"))};
    }
    return lista;
}

// Step B: one tax of a line. Every step is held to four decimals, half to
// even.
struct Calculo
{
    Money incidencia;
    Money imposto;
    Money iva;
    Money factor1;
    Money factor2;
    Money factor3;
};

Calculo calcular(const Definicao &d, Money quantidade, Money valorIliq, Money totalDesconto, Money taxaIVA)
{
    Calculo c;
    const Money zero;
    if (d.valorUnitario > zero) {
        // Per unit: the quantity alone decides.
        c.imposto = quantidade * d.valorUnitario;
    } else if (d.incidIliquido == 1 || d.incidDesconto == 1) {
        // A percentage of the gross value and/or the discount.
        if (d.incidIliquido == 1)
            c.incidencia = valorIliq;
        if (d.incidDesconto == 1)
            c.incidencia = c.incidencia - totalDesconto;
        if (d.factor1 > zero) {
            c.imposto = Percentagem::de(c.incidencia, d.factor1);
            if (d.factor2 > zero)
                c.imposto = Percentagem::de(c.imposto, d.factor2);
            if (d.factor3 > zero)
                c.imposto = Percentagem::de(c.imposto, d.factor3);
        }
    } else if (d.incidIliquido == 0 && d.incidDesconto == 0) {
        // Multipliers of the quantity, a factor of 0 counting as 1.
        if (d.factor1 > zero || d.factor2 > zero || d.factor3 > zero) {
            const auto umSeZero = [](Money f) { return f.isZero() ? Money(1) : f; };
            c.factor1 = umSeZero(d.factor1);
            c.factor2 = umSeZero(d.factor2);
            c.factor3 = umSeZero(d.factor3);
            c.imposto = quantidade * c.factor1 * c.factor2 * c.factor3;
        }
    }
    if (d.valorResulSujeitoIVA == 1 && !c.imposto.isZero())
        c.iva = Percentagem::de(c.imposto, taxaIVA);
    return c;
}

// The line a tax is computed on.
struct Linha
{
    QString tipo;
    QString numero;
    QString ano;
    QString codigo;
    QString terceiro;
    QString identifica;
    Money quantidade;
    Money preco;
    Money valorIliq;
    Money totalDesconto;
    Money ivaTaxa;
    QString ivaTabela;
};

// The lines of the document and product in strTabela, by NumRegisto when
// lngNumRegisto is not 0, else by Identifica when it is not blank; their
// values go into *params.
QString linhaSql(const QString &strTabela, long lngNumRegisto, const QString &strIdentifica,
                 const QString &strProduto, const QString &strTipo, const QString &strNumero, const QString &strAno,
                 QVariantList *params)
{
    QString condicao = QStringLiteral("Tipo = ? AND Numero = ? AND Ano = ?");
    *params = {strTipo, strNumero, strAno};
    if (lngNumRegisto != 0) {
        condicao += QStringLiteral(" AND NumRegisto = ?");
        *params << qlonglong(lngNumRegisto);
    } else if (!strIdentifica.trimmed().isEmpty()) {
        condicao += QStringLiteral(" AND Identifica = ?");
        *params << strIdentifica;
    }
    condicao += QStringLiteral(" AND Codigo = ?");
    *params << strProduto;
    return QStringLiteral("SELECT Tipo, Numero, Ano, Codigo, Terceiro, Identifica, QuantNormal, Preco, "
                          "ValorIliq, TotalDesconto, IvaTaxa, IvaTabela FROM %1 WHERE %2 ORDER BY NumRegisto")
        .arg(strTabela, condicao);
}

// The first line (by NumRegisto) of the document and product in strTabela
// (see linhaSql).
std::optional<Linha> lerLinha(Connection &conn, const QString &strTabela, long lngNumRegisto,
                              const QString &strIdentifica, const QString &strProduto, const QString &strTipo,
                              const QString &strNumero, const QString &strAno)
{
    QVariantList params;
    const QString sql =
        linhaSql(strTabela, lngNumRegisto, strIdentifica, strProduto, strTipo, strNumero, strAno, &params);
    Recordset rs;
    if (!rs.open(conn, sql, params))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    return Linha{rs.text(QStringLiteral("Tipo")),          rs.text(QStringLiteral("Numero")),
                 rs.text(QStringLiteral("Ano")),           rs.text(QStringLiteral("Codigo")),
                 rs.text(QStringLiteral("Terceiro")),      rs.text(QStringLiteral("Identifica")),
                 rs.money(QStringLiteral("QuantNormal")),  rs.money(QStringLiteral("Preco")),
                 rs.money(QStringLiteral("ValorIliq")),    rs.money(QStringLiteral("TotalDesconto")),
                 rs.money(QStringLiteral("IvaTaxa")),      rs.text(QStringLiteral("IvaTabela"))};
}

// The columns of an ImpostosMovProduto row, in the order of its insert.
const QStringList &colunasImpostosMovProduto()
{
    static const QStringList colunas{
        QStringLiteral("Tipo"),          QStringLiteral("Numero"),     QStringLiteral("Ano"),
        QStringLiteral("CliFor"),        QStringLiteral("Terceiro"),   QStringLiteral("Produto"),
        QStringLiteral("Identifica"),    QStringLiteral("CodigoImposto"), QStringLiteral("ValorUnitario"),
        QStringLiteral("Factor1"),       QStringLiteral("Factor2"),    QStringLiteral("Factor3"),
        QStringLiteral("Incidencia"),    QStringLiteral("Imposto"),    QStringLiteral("ValorIVA"),
        QStringLiteral("TaxaIVA"),       QStringLiteral("TabIVA"),     QStringLiteral("Processa"),
        QStringLiteral("Act_UPC"),       QStringLiteral("Utilizador"), QStringLiteral("DataSys"),
    };
    return colunas;
}

// The insert of an ImpostosMovProduto row.
QString insercaoImpostosMovProduto()
{
    const QStringList &colunas = colunasImpostosMovProduto();
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ImpostosMovProduto (%1) VALUES (%2)")
        .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// A supplier's withholding rate, when it withholds.
const QString kRetencao = QStringLiteral("SELECT FornecedorIRS, TaxaIRS_Integra FROM Fornece "
                                         "WHERE Codigo = ? AND FornecedorIRS = 1 AND TaxaIRS_Integra > ?");
// A line's key in MovProduto and in HistoricoGuias, and the deletes of its
// tax rows by that key.
const QString kChaveMovProduto = QStringLiteral("SELECT Codigo, CliFor, Terceiro, Identifica, Tipo, Numero, Ano "
                                                "FROM MovProduto WHERE NumRegisto = ?");
const QString kEliminaPorProduto = QStringLiteral("DELETE FROM ImpostosMovProduto WHERE Produto = ? AND CliFor = ? "
                                                  "AND Terceiro = ? AND Identifica = ? AND Tipo = ? AND Numero = ? "
                                                  "AND Ano = ?");
const QString kChaveHistoricoGuias = QStringLiteral("SELECT Codigo, CliFor, Terceiro, Identifica, Tipo, Numero, Ano, "
                                                    "NumRegisto FROM HistoricoGuias WHERE NumRegisto = ?");
const QString kEliminaPorDocumento = QStringLiteral("DELETE FROM ImpostosMovProduto WHERE Tipo = ? AND Numero = ? "
                                                   "AND Ano = ? AND Produto = ? AND CliFor = ? AND Terceiro = ? "
                                                   "AND Identifica = ?");
// A document's rows per tax code.
const QString kEliminaMovTerceiro = QStringLiteral("DELETE FROM ImpostosMovTerceiro WHERE CliFor = ? AND Terceiro = ? "
                                                   "AND Tipo = ? AND Numero = ? AND Ano = ?");

// The count of a document's tax rows (of a line when strIdentifica is not
// blank, of a product when strProduto is not blank, only those a supplier
// is charged); their values go into *params.
QString contagemSql(const QString &strProduto, const QString &strIdentifica, const QString &strCliFor,
                    const QString &strTerceiro, const QString &strTipo, const QString &strNumero,
                    const QString &strAno, QVariantList *params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ImpostosMovProduto WHERE Tipo = ? AND Numero = ? AND Ano = ? "
                                 "AND CliFor = ? AND Terceiro = ?");
    *params = {strTipo, strNumero, strAno, strCliFor, strTerceiro};
    if (!strIdentifica.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Identifica = ?");
        *params << strIdentifica;
    }
    if (strCliFor == kFornecedor)
        sql += QStringLiteral(" AND Processa = 'S'");
    if (!strProduto.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Produto = ?");
        *params << strProduto;
    }
    return sql;
}

// Refuses, before anything is written, a row whose text would not fit its
// column as the table declares it (one engine would refuse it, the other
// keep it whole).
void verificaLarguras(const QVariantList &valores)
{
    static const TableSpec tabela = PricingTables::impostosMovProduto();
    const QStringList &colunas = colunasImpostosMovProduto();
    QList<std::pair<QString, QString>> textos;
    for (int i = 0; i < colunas.size() && i < valores.size(); ++i) {
        if (valores.at(i).typeId() == QMetaType::QString)
            textos.append({colunas.at(i), valores.at(i).toString()});
    }
    if (const ColumnSpec *c = tabela.overlong(textos))
        throw ImpostosErro(QStringLiteral("A linha do documento %1 %2/%3 não pode guardar impostos: %4 "
                                          "tem mais de %5 caracteres.")
                               .arg(valores.at(0).toString().left(20), valores.at(1).toString().left(20),
                                    valores.at(2).toString().left(20), c->name)
                               .arg(c->length));
}

} // namespace

QStringList Impostos::InstrucoesLinha()
{
    QStringList instrucoes;
    QVariantList valores;
    // Either kind of entity, one or two codes selected.
    for (const QString &cliFor : {kCliente, kFornecedor})
        instrucoes << entidadeSql(cliFor);
    instrucoes << definicoesSql(1) << definicoesSql(2);
    // A line by its record number, by its identifier, or by neither.
    for (const QString &tabela : kTabelasLinhas) {
        instrucoes << linhaSql(tabela, 1, {}, {}, {}, {}, {}, &valores)
                   << linhaSql(tabela, 0, QStringLiteral("1"), {}, {}, {}, {}, &valores)
                   << linhaSql(tabela, 0, {}, {}, {}, {}, {}, &valores);
    }
    instrucoes << insercaoImpostosMovProduto() << kRetencao << kChaveMovProduto << kEliminaPorProduto
               << kChaveHistoricoGuias << kEliminaPorDocumento << kEliminaMovTerceiro;
    // The count with and without a line, a product, and a supplier's rule.
    for (const QString &cliFor : {kCliente, kFornecedor}) {
        for (const QString &identifica : {QString(), QStringLiteral("1")}) {
            for (const QString &produto : {QString(), QStringLiteral("1")})
                instrucoes << contagemSql(produto, identifica, cliFor, {}, {}, {}, {}, &valores);
        }
    }
    return instrucoes;
}

Money Impostos::CalculaImposto(const QString &strCliFor, const QString &strTerceiro, const QString &strProduto,
                               const QString &strTabela_Origem_Para_Calculo, long lngNumRegisto_Origem_Para_Calculo,
                               const QString &strIdentifica_Origem_Para_Calculo, const QString &strTipo,
                               const QString &strNumero, const QString &strAno,
                               std::shared_ptr<Connection> *ConnLiga)
{
    Connection &conn = ligacao(ConnLiga);
    const std::optional<Entidade> entidade = lerEntidade(conn, strCliFor, strTerceiro, true);
    if (!entidade || entidade->codigos.isEmpty())
        return Money();
    const QList<Definicao> definicoes = lerDefinicoes(conn, strProduto, entidade->codigos);
    if (definicoes.isEmpty())
        return Money();
    const std::optional<QString> tabela = tabelaLinhas(strTabela_Origem_Para_Calculo);
    if (!tabela)
        return Money();
    const std::optional<Linha> linha = lerLinha(conn, *tabela, lngNumRegisto_Origem_Para_Calculo,
                                                strIdentifica_Origem_Para_Calculo, strProduto, strTipo, strNumero,
                                                strAno);
    if (!linha)
        return Money();

    // Every row is made and checked before the first is written.
    QList<QVariantList> registos;
    for (const Definicao &d : definicoes) {
        if (d.calculaPrecoZero == 0 && linha->preco.isZero())
            continue;
        const Calculo c = calcular(d, linha->quantidade, linha->valorIliq, linha->totalDesconto, linha->ivaTaxa);
        if (c.incidencia.isZero() && c.imposto.isZero())
            continue;

        QString processa;
        QString actUPC;
        if (strCliFor == kCliente) {
            processa = kSim;
            actUPC = kNao;
        } else if (const ImpostosLista::Entrada *entrada = entradaDe(*entidade, d.codigo)) {
            processa = entrada->cobra;
            actUPC = entrada->custo;
        }
        const bool sujeitoIVA = d.valorResulSujeitoIVA == 1;
        const auto arredonda = [&](Money valor) {
            return CurrencyRounding::round(valor, entidade->decIvaLin, entidade->arreIvaLin);
        };
        registos << QVariantList{linha->tipo,
                                 linha->numero,
                                 linha->ano,
                                 strCliFor,
                                 linha->terceiro,
                                 linha->codigo,
                                 linha->identifica,
                                 d.codigo,
                                 QVariant::fromValue(d.valorUnitario),
                                 QVariant::fromValue(c.factor1),
                                 QVariant::fromValue(c.factor2),
                                 QVariant::fromValue(c.factor3),
                                 QVariant::fromValue(c.incidencia),
                                 QVariant::fromValue(arredonda(c.imposto)),
                                 QVariant::fromValue(sujeitoIVA ? arredonda(c.iva) : Money()),
                                 QVariant::fromValue(sujeitoIVA ? linha->ivaTaxa : Money()),
                                 sujeitoIVA ? linha->ivaTabela : QString(),
                                 processa,
                                 actUPC,
                                 Session::instance().strCodigoUtilizador};
        verificaLarguras(registos.last());
    }

    const QString insert = insercaoImpostosMovProduto();
    for (QVariantList &valores : registos) {
        valores << Orbo::Get_DataSysServer(&conn);
        if (!conn.execute(insert, valores))
            throw DatabaseError(conn.lastError());
    }
    return Money();
}

void Impostos::CalculaImposto_Virtual(const QString &strCliFor, const QString &strTerceiro,
                                      const QString &strProduto, Money curQuantidade, Money curValorIliq,
                                      Money curTotalDesconto, Money curTaxaIVA, Money &curValorImposto,
                                      Money &curValorIva, Money &curValorImpostoNaoSujeitoIVA)
{
    curValorImposto = Money();
    curValorIva = Money();
    curValorImpostoNaoSujeitoIVA = Money();
    Connection &conn = ligacao(nullptr);
    const std::optional<Entidade> entidade = lerEntidade(conn, strCliFor, strTerceiro, false);
    if (!entidade || entidade->codigos.isEmpty())
        return;
    // Summed apart, so that a failure leaves the caller's results at 0.
    Money sujeito;
    Money iva;
    Money naoSujeito;
    for (const Definicao &d : lerDefinicoes(conn, strProduto, entidade->codigos)) {
        if (d.calculaPrecoZero == 0 && curValorIliq.isZero())
            continue;
        const Calculo c = calcular(d, curQuantidade, curValorIliq, curTotalDesconto, curTaxaIVA);
        if (c.imposto.isZero())
            continue;
        if (strCliFor == kFornecedor) {
            const ImpostosLista::Entrada *entrada = entradaDe(*entidade, d.codigo);
            if (entrada && entrada->cobra == kNao)
                continue;
        }
        if (d.valorResulSujeitoIVA == 1) {
            sujeito += c.imposto;
            iva += c.iva;
        } else {
            naoSujeito += c.imposto;
        }
    }
    curValorImposto = sujeito;
    curValorIva = iva;
    curValorImpostoNaoSujeitoIVA = naoSujeito;
}

Money Impostos::CalculaImposto_IRS_Integracao(const QString & /*strCliFor*/, const QString &strTerceiro,
                                              Money curValorIncidencia)
{
    std::shared_ptr<Connection> conn;
    if (!Orbo::Abre_Connexao_Local(conn, 120, 60, true, false))
        return Money();
    struct Fecha
    {
        std::shared_ptr<Connection> &conn;
        ~Fecha() { Orbo::Fecha_Conneccao(conn); }
    } fecha{conn};

    Money resultado;
    Recordset rs;
    if (!rs.open(*conn, kRetencao, {strTerceiro, QVariant::fromValue(Money())}))
        DatabaseError::raise(rs, *conn);
    if (!rs.isEOF())
        resultado = Percentagem::de(curValorIncidencia, rs.money(QStringLiteral("TaxaIRS_Integra")));
    rs.close();
    return resultado;
}

void Impostos::Delete_Produto_ImpostosMovProduto(long lngNumRegisto_MovProduto)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(conn, kChaveMovProduto, {qlonglong(lngNumRegisto_MovProduto)}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return;
    const QVariantList chave{rs.text(QStringLiteral("Codigo")),     rs.text(QStringLiteral("CliFor")),
                             rs.text(QStringLiteral("Terceiro")),   rs.text(QStringLiteral("Identifica")),
                             rs.text(QStringLiteral("Tipo")),       rs.text(QStringLiteral("Numero")),
                             rs.text(QStringLiteral("Ano"))};
    rs.close();
    if (!conn.execute(kEliminaPorProduto, chave))
        throw DatabaseError(conn.lastError());
}

void Impostos::Delete_Produto_ImpostosMovTerceiro(const QString &strCliFor, const QString &strTerceiro,
                                                  const QString &strTipo, const QString &strNumero,
                                                  const QString &strAno)
{
    Connection &conn = Orbo::connPrincipalAberta();
    if (!conn.execute(kEliminaMovTerceiro,
                      {strCliFor, strTerceiro, strTipo, strNumero, strAno}))
        throw DatabaseError(conn.lastError());
}

void Impostos::Actualiza_Produto_ImpostosMovProduto_HistoricoGuias(long lngNumRegisto_MovProduto)
{
    Connection &conn = Orbo::connPrincipalAberta();
    // The delete and the recompute are one: inside the caller's transaction
    // when one is open on connPrincipal, else in one of their own, so that a
    // failure never leaves the line without its tax rows.
    const bool propria = !conn.inTransaction();
    if (propria && !conn.beginTrans())
        throw DatabaseError(conn.lastError());
    try {
        Recordset rs;
        if (!rs.open(conn, kChaveHistoricoGuias, {qlonglong(lngNumRegisto_MovProduto)}))
            DatabaseError::raise(rs, conn);
        if (!rs.isEOF()) {
            const QString codigo = rs.text(QStringLiteral("Codigo"));
            const QString cliFor = rs.text(QStringLiteral("CliFor"));
            const QString terceiro = rs.text(QStringLiteral("Terceiro"));
            const QString identifica = rs.text(QStringLiteral("Identifica"));
            const QString tipo = rs.text(QStringLiteral("Tipo"));
            const QString numero = rs.text(QStringLiteral("Numero"));
            const QString ano = rs.text(QStringLiteral("Ano"));
            const long numRegisto = long(rs.toLong(QStringLiteral("NumRegisto")));
            rs.close();
            if (!conn.execute(kEliminaPorDocumento,
                              {tipo, numero, ano, codigo, cliFor, terceiro, identifica}))
                throw DatabaseError(conn.lastError());
            Impostos::instance().CalculaImposto(cliFor, terceiro, codigo, QStringLiteral("HistoricoGuias"),
                                                numRegisto, identifica, tipo, numero, ano);
        }
        rs.close();
        if (propria && !conn.commitTrans())
            throw DatabaseError(conn.lastError());
    } catch (...) {
        if (propria && conn.inTransaction())
            conn.rollbackTrans();
        throw;
    }
}

bool Impostos::Ver_Se_Tem_Impostos_Lancados(const QString &strProduto, const QString &strIdentifica,
                                            const QString &strCliFor, const QString &strTerceiro,
                                            const QString &strTipo, const QString &strNumero, const QString &strAno,
                                            const QString &strSQL_Extra, const QVariantList &valoresExtra,
                                            std::shared_ptr<Connection> *ConnLanc)
{
    Connection &conn = ConnLanc ? Orbo::ligacaoOuPrincipal(*ConnLanc) : *Orbo::connPrincipal();
    if (!conn.isOpen())
        return true;
    QVariantList params;
    QString sql = contagemSql(strProduto, strIdentifica, strCliFor, strTerceiro, strTipo, strNumero, strAno, &params);
    sql += strSQL_Extra;
    params += valoresExtra;
    // A failing count must leave the caller's transaction usable.
    bool ok = false;
    const QVariant contagem = conn.scalarQuietly(sql, params, &ok);
    if (!ok || !contagem.isValid())
        return true;
    bool numero = false;
    const qlonglong n = contagem.toLongLong(&numero);
    return !numero || n > 0;
}

} // namespace wk
