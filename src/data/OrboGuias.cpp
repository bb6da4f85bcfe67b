// Orbo: delivery notes (guias) checked against the returns and the client
// documents that satisfy them.
#include "data/Orbo.h"

#include "data/DatabaseError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <vector>

namespace wk {

namespace {

// Whether the select finds a row.
bool existe(Connection &conn, const QString &select, const QVariantList &params)
{
    Recordset rs;
    // One row is enough to answer, so the dialect limits the select. A failed open is raised, so
    // that it cannot pass for "no row".
    if (!rs.open(conn, conn.dialect().firstRows(select, 1), params))
        DatabaseError::raise(rs, conn);
    return !rs.isEOF();
}

// The sum of QuantNormal over the rows of `tabela` that meet `condicao`;
// nothing when no row does.
std::optional<Money> soma(Connection &conn, const QString &tabela, const QString &condicao,
                          const QVariantList &params)
{
    Recordset rs;
    // The sum is given the name Quantidade so that it can be read back by it. Table and condition
    // become part of the text, while the values stay bound.
    const QString sql = QStringLiteral("Select %1 as Quantidade from %2 where %3")
                            .arg(conn.dialect().sumMoney(QStringLiteral("QuantNormal")), tabela, condicao);
    if (!rs.open(conn, sql, params))
        DatabaseError::raise(rs, conn);
    // An SQL sum over no rows still returns one row, holding null. Testing for null keeps "no
    // rows" apart from a sum of 0, a difference the callers use.
    if (rs.isEOF() || rs.isNull(QStringLiteral("Quantidade")))
        return std::nullopt;
    return rs.money(QStringLiteral("Quantidade"));
}

// The quantity ordered on the note: all lines of the document whose type,
// number and date are the note's.
std::optional<Money> quantidadeEncomendada(Connection &conn, const QString &strTipoGuia,
                                           const QString &strNumeroGuia, const QString &strPDataGuia)
{
    return soma(conn, QStringLiteral("MovProduto"), QStringLiteral("Tipo=? and Numero=? and Data=?"),
                {strTipoGuia, strNumeroGuia, strPDataGuia});
}

// The quantity client documents satisfied of the note, or of one of its
// lines (product and order number).
std::optional<Money> quantidadeSatisfeita(Connection &conn, const QString &strTipoGuia,
                                          const QString &strNumeroGuia, const QString &strPDataGuia,
                                          const QString *strProduto = nullptr,
                                          const QString *strNumOrdemGuias = nullptr)
{
    // The placeholders are filled by position, so the condition and the list of values must grow
    // in the same order.
    QString condicao = QStringLiteral("TipoGuia=? and NumGuia=? and DataGuia=?");
    QVariantList params{strTipoGuia, strNumeroGuia, strPDataGuia};
    // The two pointers go together: the order number is read whenever a product is given, so
    // passing a product alone would dereference null.
    if (strProduto) {
        condicao += QStringLiteral(" and Codigo=? and NumOrdemGuias=?");
        params << *strProduto << *strNumOrdemGuias;
    }
    return soma(conn, QStringLiteral("MovClienteGuias"), condicao, params);
}

bool dado(const QString &valor)
{
    return !valor.trimmed().isEmpty();
}

} // namespace

// A note is active while at least one of its closed stock lines has no return. With three lines of
// which two are returned, the result is true. It is false when each line has its return, and also
// when the select finds no line.
bool OrboRegras::Ver_se_Guia_Activa_bln(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                        const QString &strProduto)
{
    Connection &conn = Orbo::connPrincipalAberta();

    struct Linha
    {
        QString codigo, numOrdem, tipo, numero, data;
    };
    // The lines are collected first, and the recordset ends with its block, so it is no longer
    // open when the loop below runs its own queries on the same connection.
    std::vector<Linha> linhas;
    {
        QString sql = QStringLiteral(
            "Select Codigo, NumOrdemGuias, Tipo, Numero, Data from MovProduto "
            "where Tipo=? and Numero=? and Ano=? and Fechado='S' and Aplic in ('FC','FF') "
            "and AfectaStk in ('S+','E+') and NumOrdemGuias<>''");
        QVariantList params{strTipo, strNumero, strAno};
        // A blank product means the whole note; otherwise just the lines of that product are
        // looked at.
        if (dado(strProduto)) {
            sql += QStringLiteral(" and Codigo=?");
            params << strProduto;
        }
        sql += QStringLiteral(" order by NumRegisto");
        Recordset rs;
        if (!rs.open(conn, sql, params))
            DatabaseError::raise(rs, conn);
        for (; !rs.isEOF(); rs.moveNext()) {
            linhas.push_back({rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("NumOrdemGuias")),
                              rs.text(QStringLiteral("Tipo")), rs.text(QStringLiteral("Numero")),
                              rs.text(QStringLiteral("Data"))});
        }
        // A read that breaks off may end the loop as the last row does. Checking afterwards keeps
        // a partial list from being taken as the whole note.
        if (rs.lastError())
            DatabaseError::raise(rs, conn);
    }

    for (const Linha &l : linhas) {
        // The first line without a return settles the answer, so the rest are not queried.
        if (!Ver_se_ExisteDevolv_Guia_bln(l.codigo, l.numOrdem, l.tipo, l.numero, l.data))
            return true;
    }
    return false;
}

// Looks for the opposite movement, S- or E- against the S+ and E+ of the note's lines, that names
// the note by type, number and date and has the same product and order number. Quantities are not
// compared, so a return of part of a line counts as a return.
bool OrboRegras::Ver_se_ExisteDevolv_Guia_bln(const QString &strProdutoDAguia, const QString &strNumOrdemGuias,
                                       const QString &strTipoGuia, const QString &strNumGuia,
                                       const QString &strP_DataGuia)
{
    Connection &conn = Orbo::connPrincipalAberta();
    return existe(conn,
                  QStringLiteral("Select NumRegisto from MovProduto where AfectaStk in ('S-','E-') and Codigo=? "
                                 "and NumOrdemGuias=? and TipoGuia=? and NumGuia=? and DataGuia=?"),
                  {strProdutoDAguia, strNumOrdemGuias, strTipoGuia, strNumGuia, strP_DataGuia});
}

// Gives the quantity of a note, or of one product line, that is still available to the module.
// With a product, curQtyBase is the quantity to start from and is left unchanged. Without one the
// quantity is summed from the note itself, and in the CL case it is also handed back through
// curQtyBase. A module other than "CL" or "FC" gives zero without a query.
Money OrboRegras::Ver_se_Guia_Mov_CL_cur(const QString &strModulo, Money &curQtyBase, const QString &strProduto,
                                         const QString &strNumOrdemGuias, const QString &strTipoGuia,
                                         const QString &strNumeroGuia, const QString &strPDataGuia, bool blnExcepcao)
{
    const bool comProduto = dado(strProduto);

    if (strModulo == u"CL") {
        Connection &conn = Orbo::connPrincipalAberta();
        // A note that any later line already names is no longer available.
        if (existe(conn,
                   QStringLiteral("Select NumRegisto from MovProduto where TipoGuia=? and NumGuia=? and DataGuia=?"),
                   {strTipoGuia, strNumeroGuia, strPDataGuia}))
            return Money();
        std::optional<Money> satisfeita;
        if (comProduto) {
            satisfeita = quantidadeSatisfeita(conn, strTipoGuia, strNumeroGuia, strPDataGuia, &strProduto,
                                              &strNumOrdemGuias);
        } else {
            // The caller gets the ordered quantity here, even if client documents have since used
            // part of it. A note without lines gives zero.
            curQtyBase = quantidadeEncomendada(conn, strTipoGuia, strNumeroGuia, strPDataGuia).value_or(Money());
            satisfeita = quantidadeSatisfeita(conn, strTipoGuia, strNumeroGuia, strPDataGuia);
        }
        // With 10 ordered and 4 satisfied the result is 6; with no client documents it is the full
        // 10. Nothing stops it at zero: 12 satisfied would give -2.
        return satisfeita ? curQtyBase - *satisfeita : curQtyBase;
    }

    if (strModulo == u"FC") {
        Connection &conn = Orbo::connPrincipalAberta();
        Money resposta;
        if (comProduto) {
            resposta = curQtyBase;
            // The exception returns what is left of this one line and skips the test on the whole
            // note below. Without client documents for the line, that test still decides.
            if (blnExcepcao) {
                const std::optional<Money> daLinha = quantidadeSatisfeita(conn, strTipoGuia, strNumeroGuia,
                                                                          strPDataGuia, &strProduto, &strNumOrdemGuias);
                if (daLinha)
                    return curQtyBase - *daLinha;
            }
        } else {
            resposta = quantidadeEncomendada(conn, strTipoGuia, strNumeroGuia, strPDataGuia).value_or(Money());
        }
        // Here any client document on the note uses it up entirely, whatever the quantity. It is
        // the presence of a sum that is tested, so a sum of 0 counts too.
        if (quantidadeSatisfeita(conn, strTipoGuia, strNumeroGuia, strPDataGuia))
            return Money();
        return resposta;
    }

    return Money();
}

} // namespace wk
