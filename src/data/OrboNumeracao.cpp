// Orbo: the numbering of movement types and the guards asked around the entry
// and saving of a document.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QLocale>

#include <array>

namespace wk {

namespace {

// The width ProximoNumTabTipoMov passes to EDiv::Zerar for a new number.
constexpr int kDigitosNumero = 8;

// The caller's connection, or connPrincipal (also in the caller's variable).
Connection &ligacao(std::shared_ptr<Connection> &ConnLiga)
{
    return Orbo::ligacaoOuPrincipal(ConnLiga);
}

// The same for the routines that leave failures to their caller: a closed
// connection throws.
Connection &ligacaoAberta(std::shared_ptr<Connection> &ConnLiga)
{
    Connection &conn = ligacao(ConnLiga);
    if (!conn.isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());
    return conn;
}

// A number kept as text (a document number), by its value; empty reads 0.
double valorNumero(const QString &texto)
{
    // Read by value, 00000010 and 10 are the same number and 9 is below both; ActTabTipoMov relies
    // on this to tell whether a number goes up.
    return NumberReader::toDouble(texto, true);
}

// The document table of a module code (already upper-cased); "" for any
// other code.
QString tabelaDoModulo(const QString &modulo)
{
    // Two codes may share one table. Only these fixed names ever reach the SQL text of
    // Ver_Compara_Numero_Data_bln, where a table name can't be a bound parameter.
    static const std::array<std::pair<const char16_t *, const char16_t *>, 9> tabelas{{
        {u"CL", u"MovCliente"},
        {u"FC", u"MovCliente"},
        {u"CA", u"MovCaixa"},
        {u"CX", u"MovCaixa"},
        {u"FO", u"MovFornece"},
        {u"FF", u"MovFornece"},
        {u"BA", u"MovBanco"},
        {u"BC", u"MovBanco"},
        {u"ST", u"MovProduto"},
    }};
    for (const auto &[codigo, tabela] : tabelas) {
        if (modulo == QStringView(codigo))
            return QString::fromUtf16(tabela);
    }
    return {};
}

// The flags of ConfirmacaoEncerramento, one character per module in this
// order.
const std::array<const char16_t *, 7> kModulosEncerramento{u"CL", u"FO", u"ST", u"FC", u"FF", u"CA", u"BA"};

// One setting of the current user's UtilConfGeral row ("" when none).
QString confUtilizador(const QString &campo, const QString &utilizador)
{
    std::shared_ptr<Connection> conn;
    return Orbo::SelectCampo_str(QStringLiteral("UtilConfGeral"), campo, QStringLiteral("Utilizador"), utilizador,
                                 {}, conn);
}

} // namespace

// Only reads. The row keeps its number until ActTabTipoMov stores a higher one, so two calls with
// no save between them give the same number. An unknown type gives an empty text; a failed read or
// a null number throws.
QString OrboRegras::ProximoNumTabTipoMov(const QString &strTipo, std::shared_ptr<Connection> &ConnLiga)
{
    Connection &conn = ligacaoAberta(ConnLiga);
    Recordset rs;
    if (!rs.open(conn, conn.dialect().firstRows(QStringLiteral("Select UltNumero from TabTipoMov where Codigo=?"), 1),
                 {strTipo}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return {};
    if (rs.isNull(QStringLiteral("UltNumero")))
        throw DatabaseError(ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null")));
    // With 00000041 stored this is 42. The 'f' format below writes it without an exponent and the
    // shortest precision adds no decimals, so Zerar receives plain digits.
    const double proximo = valorNumero(rs.text(QStringLiteral("UltNumero"))) + 1;
    rs.close();
    return EDiv::Zerar(QString::number(proximo, 'f', QLocale::FloatingPointShortest), int(kDigitosNumero));
}

QString OrboRegras::ProximoNumTabTipoMov(const QString &strTipo)
{
    // An empty pointer makes ligacao fall back to connPrincipal; the shorter overloads further
    // down do the same.
    std::shared_ptr<Connection> conn;
    return ProximoNumTabTipoMov(strTipo, conn);
}

// Stores Numero as the last one used and answers whether the row changed. A closed connection, a
// failed read and an unknown type all give false here, where ProximoNumTabTipoMov throws on the
// first two.
bool OrboRegras::ActTabTipoMov(const QString &Tipo, const QString &Numero, std::shared_ptr<Connection> &ConnLiga)
{
    Connection &conn = ligacao(ConnLiga);
    Recordset rs;
    if (!conn.isOpen()
        || !rs.open(conn,
                    conn.dialect().firstRows(QStringLiteral("Select UltNumero from TabTipoMov where Codigo=?"), 1),
                    {Tipo})
        || rs.isEOF())
        return false;
    // Kept as a QVariant because ActTabTipoMov_Grava must know a null from an empty text to find
    // the same row again.
    const QVariant lido = rs.value(QStringLiteral("UltNumero"));
    rs.close();
    // A stored number without a value is overwritten; the number never goes
    // down.
    if (!lido.isNull() && valorNumero(lido.toString()) >= valorNumero(Numero))
        return false;
    // With 00000041 read, 41 has already been refused and 42 gets here; with a null read, any
    // Numero does.
    return ActTabTipoMov_Grava(conn, Tipo, lido, Numero);
}

bool OrboRegras::ActTabTipoMov(const QString &Tipo, const QString &Numero)
{
    std::shared_ptr<Connection> conn;
    return ActTabTipoMov(Tipo, Numero, conn);
}

bool OrboRegras::ActTabTipoMov_Grava(Connection &Conn, const QString &Tipo, const QVariant &varUltNumeroLido,
                                     const QString &Numero)
{
    // Only where the row is still as read: a save that another writer
    // overtook changes nothing.
    QString sql = QStringLiteral("Update TabTipoMov set UltNumero=? where Codigo=? and ");
    // The values follow the order of the question marks: new number, type, then the number as read
    // when there was one.
    QVariantList params{Numero, Tipo};
    // In SQL a comparison with null is never true, so a row read as null needs its own test or it
    // would never be updated.
    if (varUltNumeroLido.isNull()) {
        sql += QStringLiteral("UltNumero is null");
    } else {
        sql += QStringLiteral("UltNumero=?");
        // Passed back as the text that was read, not as a number, so padding zeros still match the
        // stored value.
        params << varUltNumeroLido.toString();
    }
    qint64 gravadas = 0;
    // The statement can succeed and still touch no row, when the number changed after it was read;
    // the row count tells the two apart.
    return Conn.executeQuietly(sql, params, &gravadas) && gravadas > 0;
}

// True means the entry may go on. False comes only after the warning was shown; a setting other
// than 1, an unknown module, a closed connection or a failed read all let the document through.
bool OrboRegras::Ver_Compara_Numero_Data_bln(const QString &strModulo, const QString &strTipo, const QString &strNumero,
                                             const QString &strPData)
{
    const Session &session = Session::instance();
    if (confUtilizador(QStringLiteral("MensagemCompara_Numero_Data"), session.strCodigoUtilizador) != u"1")
        return true;

    // Any other module code has no table: there is nothing to compare.
    const QString tabela = tabelaDoModulo(strModulo.toUpper());
    if (tabela.isEmpty())
        return true;
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return true;
    Recordset rs;
    // Of the documents of this type dated after strPData, only one is looked at: the latest date
    // and, on that date, the highest number.
    if (!rs.open(*conn,
                 conn->dialect().firstRows(QStringLiteral("Select Tipo, Numero, Data from %1 where Tipo=? and Data>? "
                                                          "order by Data desc, Numero desc")
                                               .arg(tabela),
                                           1),
                 {strTipo, strPData})
        || rs.isEOF())
        return true;
    const QString numero = rs.text(QStringLiteral("Numero"));
    // Compared as text, not by value, so the order holds for numbers padded to the same width:
    // 00000010 comes after 00000009, but 10 would come before 9.
    if (QString::compare(strNumero, numero, Qt::CaseSensitive) <= 0)
        return true;

    Dialogs::message(MessageIcon::Exclamation,
                     QStringLiteral("Já Existem Documentos com Data Superior e Numeração Inferior!\r\rData  [ ")
                         + EDiv::GData(rs.text(QStringLiteral("Data"))) + QStringLiteral(" ]     Tipo  [ ")
                         + rs.text(QStringLiteral("Tipo")) + QStringLiteral(" ]     Nº  [ ") + numero
                         + QStringLiteral(" ]"),
                     MessageButtons::Ok, QStringLiteral(" A V I S O "));
    return false;
}

bool OrboRegras::ConfirmacaoEncerramento_bln(const QString &strModulo, const QString &strUtilizador)
{
    // The text is tested trimmed but indexed as stored, so a leading space takes up the place of
    // the first module.
    const QString flags = confUtilizador(QStringLiteral("ConfirmacaoEncerramento"), strUtilizador);
    if (flags.trimmed().isEmpty())
        return false;
    for (qsizetype i = 0; i < qsizetype(kModulosEncerramento.size()); ++i) {
        // The module's position picks its character: with flags 0100000 only FO answers true. With
        // a shorter text such as 01 the modules from ST on answer false. The code must come in
        // upper case, as nothing converts it here.
        if (strModulo == QStringView(kModulosEncerramento[i]))
            return i < flags.size() && flags.at(i) == u'1';
    }
    return false;
}

// Only informs: it returns nothing and stops nobody, and a closed connection or a failed read
// passes without a message.
void OrboRegras::VerDocFacAbertos(const QString &strCliFor, const QString &strTerceiro, const QString &strTipo,
                                  const QString &strUtilizador)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return;
    Recordset rs;
    // The user's own open lines are left out, and one line of anybody else is enough. If several
    // users have one open, the message names just the one in the row returned.
    if (!rs.open(*conn,
                 conn->dialect().firstRows(QStringLiteral("Select Utilizador from MovProduto where Fechado<>'S' and "
                                                          "CliFor=? and Terceiro=? and Tipo=? and Utilizador<>?"),
                                           1),
                 {strCliFor, strTerceiro, strTipo, strUtilizador})
        || rs.isEOF())
        return;
    const QString utilizador = rs.text(QStringLiteral("Utilizador"));
    // The user code has been copied out, so the recordset can close before the login is looked up
    // on the same connection.
    rs.close();

    QString entidade;
    if (strCliFor == u"C")
        entidade = QStringLiteral(" tem um documento em aberto para este Cliente");
    else if (strCliFor == u"F")
        entidade = QStringLiteral(" tem um documento em aberto para este Fornecedor");
    else
        return;
    const QString login = Orbo::SelectCampo_str(QStringLiteral("Utilizador"), QStringLiteral("Login"),
                                                QStringLiteral("Codigo"), utilizador, {}, conn);
    Dialogs::message(MessageIcon::Information, QStringLiteral("O Utilizador ") + login.toUpper() + entidade);
}

// Tells whether a line with strTabIva still fits in a document limited to four distinct IvaTabela
// values. With A, B, C and D present, C gives true and E gives false; with only A, B and C, E
// gives true. The caller's strTabIva is left in upper case.
bool OrboRegras::Ver_4_Ivas_MovProduto_bln(QString &strTabIva, const QString &strTipo, const QString &strNumero,
                                           const QString &strAno, const QString &strTerceiro, const QString &strCliFor,
                                           const QString &strUtilizador, std::shared_ptr<Connection> &ConnLiga)
{
    strTabIva = strTabIva.toUpper();
    Connection &conn = ligacaoAberta(ConnLiga);
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("Select distinct IvaTabela from MovProduto where Tipo=? and Numero=? and Ano=? and "
                                "Terceiro=? and CliFor=? and Utilizador=?"),
                 {strTipo, strNumero, strAno, strTerceiro, strCliFor.left(1), strUtilizador}))
        DatabaseError::raise(rs, conn);
    QStringList ivas;
    for (; !rs.isEOF(); rs.moveNext()) {
        // A fifth value means the limit is already broken, so the answer is false even for a blank
        // strTabIva.
        if (ivas.size() == 4)
            return false;
        ivas << rs.text(QStringLiteral("IvaTabela")).toUpper();
    }
    return strTabIva.trimmed().isEmpty() || ivas.size() < 4 || ivas.contains(strTabIva);
}

bool OrboRegras::Ver_4_Ivas_MovProduto_bln(QString &strTabIva, const QString &strTipo, const QString &strNumero,
                                           const QString &strAno, const QString &strTerceiro, const QString &strCliFor,
                                           const QString &strUtilizador)
{
    std::shared_ptr<Connection> conn;
    return Ver_4_Ivas_MovProduto_bln(strTabIva, strTipo, strNumero, strAno, strTerceiro, strCliFor, strUtilizador,
                                     conn);
}

// True when the lines stay within one zone or the control is off. Unlike
// Ver_4_Ivas_MovProduto_bln, it counts the document's lines whichever user they belong to.
bool OrboRegras::Ver_Zonas_IVA_MovProduto_bln(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                              const QString &strTerceiro, const QString &strCliFor,
                                              const QString & /*strUtilizador*/, std::shared_ptr<Connection> &ConnLiga)
{
    Connection &conn = ligacaoAberta(ConnLiga);
    Recordset parametros;
    if (!parametros.open(conn,
                         conn.dialect().firstRows(
                             QStringLiteral("Select ControlaIVA_FAF from ParamGeral order by NumRegisto"), 1)))
        DatabaseError::raise(parametros, conn);
    // The first ParamGeral row decides; with no row, or any value but 1, the zones are not
    // compared.
    if (parametros.isEOF() || parametros.text(QStringLiteral("ControlaIVA_FAF")) != u"1")
        return true;
    parametros.close();

    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("Select distinct TabIva.Zona from TabIva inner join MovProduto on "
                                "TabIva.Codigo=MovProduto.IvaTabela where MovProduto.Tipo=? and MovProduto.Numero=? "
                                "and MovProduto.Ano=? and MovProduto.Terceiro=? and MovProduto.CliFor=? "
                                "order by TabIva.Zona"),
                 {strTipo, strNumero, strAno, strTerceiro, strCliFor}))
        DatabaseError::raise(rs, conn);
    QString zona;
    for (; !rs.isEOF(); rs.moveNext()) {
        if (rs.isNull(QStringLiteral("Zona")))
            continue;
        const QString esta = rs.text(QStringLiteral("Zona"));
        // A null zone was skipped above and a blank one never clashes. Sorted zones of blank, 1
        // and 2 go past blank and 1, then stop at 2 because 1 is remembered.
        if (esta != zona && !zona.trimmed().isEmpty()) {
            // Closed before the dialog, which would otherwise keep the recordset open until the
            // user answers.
            rs.close();
            Dialogs::message(MessageIcon::Critical,
                             QStringLiteral("Estão a ser integrados Ivas de Zonas diferentes. Não pode continuar."));
            return false;
        }
        zona = esta;
    }
    return true;
}

bool OrboRegras::Ver_Zonas_IVA_MovProduto_bln(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                              const QString &strTerceiro, const QString &strCliFor,
                                              const QString &strUtilizador)
{
    std::shared_ptr<Connection> conn;
    return Ver_Zonas_IVA_MovProduto_bln(strTipo, strNumero, strAno, strTerceiro, strCliFor, strUtilizador, conn);
}

// Runs passos inside a transaction that begins by writing to LockCli. Databases hold such a write
// lock until the transaction ends, so another caller waits at the same update. The steps must use
// this same connection to be part of it.
void OrboRegras::SobNumerador(Connection &conn, const std::function<void()> &passos)
{
    // If the caller already has a transaction open, its commit or rollback stays with the caller,
    // and so does the end of the lock.
    const bool transaccaoPropria = !conn.inTransaction();
    // Outside the try: when the transaction never began there is nothing to roll back.
    if (transaccaoPropria && !conn.beginTrans())
        DatabaseError::raise(nullptr, &conn);
    try {
        // Must come before passos, or numbers could be read there before the lock is held.
        if (!conn.execute(QStringLiteral("UPDATE LockCli SET Tmp=1")))
            DatabaseError::raise(nullptr, &conn);
        passos();
        if (transaccaoPropria && !conn.commitTrans())
            DatabaseError::raise(nullptr, &conn);
    } catch (...) {
        // Asked again because a failed commit also lands here, perhaps with no transaction left
        // open.
        if (transaccaoPropria && conn.inTransaction())
            conn.rollbackTrans();
        // Passes on the original exception, so the caller sees why the steps failed.
        throw;
    }
}

} // namespace wk
