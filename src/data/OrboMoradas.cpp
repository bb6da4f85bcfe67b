// Orbo: which address of a client or supplier a document or a listing uses.
#include "data/Orbo.h"

#include "data/DatabaseError.h"
#include "data/MoradasPicker.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <optional>

namespace wk {

namespace {

// Code that stands for the address on the client's or supplier's own record. The functions below
// fall back on it whenever no other address is chosen.
const QString kMoradaDaFicha = QStringLiteral("000");

// The further addresses of one kind of entity: their table and the column
// naming the owner.
struct Moradas
{
    // Both names are placed in the SQL text with arg, since tables and columns cannot be bound as
    // parameters. They must therefore come from the literals in moradasDe, not from input.
    QString tabela;
    QString dono;
};

// "C" clients, "F" suppliers; nothing for another kind.
std::optional<Moradas> moradasDe(const QString &kind)
{
    // Only upper-case letters match, so callers convert the kind first.
    if (kind == u"C")
        return Moradas{QStringLiteral("ClientesMoradas"), QStringLiteral("Cliente")};
    if (kind == u"F")
        return Moradas{QStringLiteral("ForneceMoradas"), QStringLiteral("Fornece")};
    return std::nullopt;
}

// Opens the rows of a statement; a failure throws DatabaseError.
void abre(Recordset &rs, Connection &conn, const QString &sql, const QVariantList &params)
{
    // Forward only is enough, as the callers read at most one row and do not go back.
    if (!rs.open(conn, sql, params, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
}

// Whether strTerceiro has at least one further address.
bool temOutrasMoradas(const Moradas &moradas, const QString &strTerceiro)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    abre(rs, conn,
         conn.dialect().firstRows(
             QStringLiteral("Select NumRegisto from %1 where %2=?").arg(moradas.tabela, moradas.dono), 1),
         {strTerceiro});
    return !rs.isEOF();
}

} // namespace

// Asks the picker for an address only when the client or supplier has further ones. An unknown
// kind, no further address or a blank answer from the picker all give "000". The kind is
// upper-cased but not trimmed, so "c" counts as a client and " C" does not.
QString OrboRegras::Ver_se_Existe_Outras_Moradas_STR(const QString &strCliFor, const QString &strTerceiro)
{
    const QString kind = strCliFor.toUpper();
    QString resultado = kMoradaDaFicha;
    if (const std::optional<Moradas> moradas = moradasDe(kind); moradas && temOutrasMoradas(*moradas, strTerceiro)) {
        resultado = kind == u"C" ? MoradasPicker::Cliente(strTerceiro, false)
                                 : MoradasPicker::Fornecedor(strTerceiro, false);
    }
    if (resultado.trimmed().isEmpty())
        resultado = kMoradaDaFicha;
    return resultado;
}

// Replaces the address texts with those of the further address named by strCodigoMorada. The
// caller fills them beforehand, normally from the record: they stay as passed when the code is
// "000", the kind is unknown or the address is not found. A failed read throws. A blank code comes
// back as "000".
void OrboRegras::Morada_Terceiro(const QString &CliFor, const QString &strTerceiro, QString &strDeferencia,
                                 QString &strCodigoMorada, QString &strMorada, QString &strLocal, QString &strCodPostal,
                                 QString &strTelefone, QString &strFax)
{
    if (strCodigoMorada.trimmed().isEmpty())
        strCodigoMorada = kMoradaDaFicha;
    if (strCodigoMorada.trimmed() == kMoradaDaFicha)
        return;
    const std::optional<Moradas> moradas = moradasDe(CliFor.trimmed().toUpper());
    if (!moradas)
        return;

    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    abre(rs, conn,
         conn.dialect().firstRows(QStringLiteral("Select deferencia, morada, local, codpost, Telefone, Fax from %1 "
                                                 "where %2=? and Codigo=?")
                                      .arg(moradas->tabela, moradas->dono),
                                  1),
         {strTerceiro, strCodigoMorada});
    if (rs.isEOF())
        return;
    // The six texts are replaced together, so the result does not mix two addresses: a field left
    // empty in the further address also replaces the caller's text.
    strDeferencia = rs.text(QStringLiteral("deferencia"));
    strMorada = rs.text(QStringLiteral("morada"));
    strLocal = rs.text(QStringLiteral("local"));
    strCodPostal = rs.text(QStringLiteral("codpost"));
    strTelefone = rs.text(QStringLiteral("Telefone"));
    strFax = rs.text(QStringLiteral("Fax"));
}

// For callers without telephone and fax: the two values go into local strings and are dropped.
void OrboRegras::Morada_Terceiro(const QString &CliFor, const QString &strTerceiro, QString &strDeferencia,
                                 QString &strCodigoMorada, QString &strMorada, QString &strLocal, QString &strCodPostal)
{
    QString strTelefone;
    QString strFax;
    Morada_Terceiro(CliFor, strTerceiro, strDeferencia, strCodigoMorada, strMorada, strLocal, strCodPostal,
                    strTelefone, strFax);
}

// Gives the address code set for one listing of a client or supplier. Unlike Morada_Terceiro it
// does not throw on a closed connection or a failed read, but answers "000".
QString OrboRegras::Morada_Listagem_str(const QString &strCliFor, const QString &strTerceiro,
                                        const QString &strCodigoListagem)
{
    const QString kind = strCliFor.toUpper();
    QString tabela;
    QString dono;
    if (kind == u"C") {
        tabela = QStringLiteral("ClientesMoradasListagens");
        dono = QStringLiteral("Cliente");
    } else if (kind == u"F") {
        // The owner column is "Fornecedor" here and "Fornece" in ForneceMoradas, so moradasDe
        // cannot serve for these tables.
        tabela = QStringLiteral("ForneceMoradasListagens");
        dono = QStringLiteral("Fornecedor");
    }

    QString resultado;
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (!tabela.isEmpty() && conn && conn->isOpen()) {
        // A failed read is skipped: the listing then uses the record's own address.
        Recordset rs;
        if (rs.open(*conn,
                    conn->dialect().firstRows(
                        QStringLiteral("Select CodigoMorada from %1 where %2=? and CodigoListagem=?").arg(tabela, dono), 1),
                    {strTerceiro, strCodigoListagem})
            && !rs.isEOF())
            resultado = rs.text(QStringLiteral("CodigoMorada"));
    }
    // Covers an unknown kind, a skipped or failed read, no row and a blank code alike.
    if (resultado.trimmed().isEmpty())
        resultado = kMoradaDaFicha;
    return resultado;
}

// Only "004" depends on the kind: it has a name for clients and gives "" for suppliers. An unknown
// code gives "" too.
QString OrboRegras::NomeListagem(const QString &strCodigoListagem, const QString &strCliFor)
{
    if (strCodigoListagem == u"001")
        return QStringLiteral("Extracto de Conta");
    if (strCodigoListagem == u"002")
        return QStringLiteral("Carta para Confirmação de Saldos");
    if (strCodigoListagem == u"003")
        return QStringLiteral("Carta para Confirmação de Notas Débito/Crédito");
    if (strCodigoListagem == u"004" && strCliFor.toUpper() == u"C")
        return QStringLiteral("Avisos de Vencimento");
    return {};
}

// Finds the TabPostal row for a postal code. With two or more rows the picker decides; with one,
// its NumRegisto is returned directly.
long OrboRegras::CodigoPostalRuas_lng(const QString &strCodigoPostal)
{
    Connection *conn = Orbo::connPrincipal().get();
    QString contador = QStringLiteral("NumRegisto");
    const long ruas = Orbo::ContaRegistos_lng(QStringLiteral("TabPostal"), contador, QStringLiteral(" and Codigo=?"), conn,
                                              {}, false, {strCodigoPostal});
    if (ruas > 1)
        return MoradasPicker::Ruas(strCodigoPostal);
    // Ordering by NumRegisto keeps the choice of row stable. An answer that does not convert to a
    // number becomes 0.
    return static_cast<long>(Orbo::Select_Retorna_Campo_var(QStringLiteral("Select NumRegisto from TabPostal where Codigo=? "
                                                                           "order by NumRegisto"),
                                                            QStringLiteral("NumRegisto"), conn, true, {strCodigoPostal})
                                       .toLongLong());
}

} // namespace wk
