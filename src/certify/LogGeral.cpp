/*
 * Writes general log entries in two halves joined by a procedure name. RegistaLogGeral settles the
 * connection, asks LogActivo, gathers the values as named parameters and calls the procedure.
 * MeteNoLogGeral, which RegistaProcedimentos registers under that same name, takes the input
 * values by position and runs the insert. The order of the parameters, the positions read and the
 * columns of the insert therefore have to change together.
 */
#include "certify/LogGeral.h"

#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/db/Connection.h"

namespace wk {

namespace {

const QString kProcedimento = QStringLiteral("MeteNoLogGeral");

const QString kLogActivo = QStringLiteral("SELECT ActivaLogGeral FROM UtilConfGeral WHERE Utilizador = ?");
const QString kEntrada =
    QStringLiteral("INSERT INTO LogGeral (Utilizador, Modulo, Accao, Observa, Descricao, Valor, Tipo, Numero, "
                   "Ano, Produto, Terceiro, DataSys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

QStringList LogGeral::Instrucoes()
{
    return QStringList{kLogActivo, kEntrada} + InstrucoesEliminados();
}

bool LogGeral::LogActivo(Connection &connection, bool *lido)
{
    bool ok = false;
    const QVariant valor =
        connection.scalarQuietly(kLogActivo, {Session::instance().strCodigoUtilizador}, &ok);
    if (lido)
        *lido = ok;
    // A failed query ends here, so an invalid value further down can only mean that there is no
    // row.
    if (!ok)
        return false;
    // No row (an invalid value) or a Null: logged.
    if (!valor.isValid() || valor.isNull())
        return true;
    bool numero = false;
    const long long activa = valor.toLongLong(&numero);
    // A stored text that is not a number counts as switched on, like every number but 0.
    return !numero || activa != 0;
}

void LogGeral::RegistaLogGeral(const QString &Modulo, const QString &Accao, const QString &Tipo,
                               const QString &Numero, const QString &Ano, const QString &Produto,
                               const QString &Terceiro, const QString &Observa, const QString &Descricao,
                               const Money &Valor, const QString &strUtilizador, std::shared_ptr<Connection> *ConnLiga)
{
    std::shared_ptr<Connection> propria;
    // Without a caller's variable the reference binds to the empty local pointer, so the
    // connection chosen has somewhere to go.
    std::shared_ptr<Connection> &escolhida = ConnLiga ? *ConnLiga : propria;
    Connection &conn = Orbo::ligacaoOuPrincipal(escolhida);
    // The switch is read on the same connection that will take the entry.
    if (!conn.isOpen() || !LogActivo(conn))
        return;

    // The server's time; an entry whose time cannot be read goes without one.
    QVariant dataSys;
    try {
        const QDateTime agora = Orbo::Get_DataSysServer(&conn);
        if (agora.isValid())
            dataSys = DateText::toStorage(agora);
    } catch (const DatabaseError &) {
    }

    using P = StoredProcedures::Parameter;
    using D = StoredProcedures::Direction;
    // Blanks only decide whether the code counts as given; a given code is logged untrimmed.
    const QString utilizador =
        strUtilizador.trimmed().isEmpty() ? Session::instance().strCodigoUtilizador : strUtilizador;
    // After RETURN_VALUE come twelve inputs in the column order of kEntrada, from @Utilizador at 0
    // through @Valor at 5 to @DataSys at 11.
    StoredProcedures::Parameters params{
        P{QStringLiteral("RETURN_VALUE"), D::ReturnValue, {}},
        P{QStringLiteral("@Utilizador"), D::Input, utilizador},
        P{QStringLiteral("@Modulo"), D::Input, Modulo},
        P{QStringLiteral("@Accao"), D::Input, Accao},
        P{QStringLiteral("@Observa"), D::Input, Observa},
        P{QStringLiteral("@Descricao"), D::Input, Descricao},
        P{QStringLiteral("@Valor"), D::Input, QVariant::fromValue(Valor)},
        P{QStringLiteral("@Tipo"), D::Input, Tipo.trimmed()},
        P{QStringLiteral("@Numero"), D::Input, Numero},
        P{QStringLiteral("@Ano"), D::Input, Ano},
        P{QStringLiteral("@Produto"), D::Input, Produto},
        P{QStringLiteral("@Terceiro"), D::Input, Terceiro},
        P{QStringLiteral("@DataSys"), D::Input, dataSys},
    };
    // Whatever the procedure answers is discarded: the caller carries on.
    conn.callProcedure(kProcedimento, params);
}

bool LogGeral::MeteNoLogGeral(Connection &connection, StoredProcedures::Parameters &params,
                              StoredProcedures::Result *result)
{
    const QVariantList valores = StoredProcedures::inputValues(params);
    // Checked first, because the fixed positions up to 11 are read below without another test.
    if (valores.size() != 12) {
        result->error = ErrorInfo(ErrorInfo::kProviderSyntax,
                                  QStringLiteral("Procedure or function MeteNoLogGeral has too many arguments "
                                                 "specified."),
                                  QString());
        return false;
    }
    auto texto = [&valores](int i) { return valores.at(i).isNull() ? QString() : valores.at(i).toString(); };
    // A missing amount, or one that is no Money, is stored as zero and does not stop the entry.
    QVariant valor = valores.at(5);
    if (!valor.canConvert<Money>() || valor.isNull())
        valor = QVariant::fromValue(Money());
    // Stays Null when the text is blank or is no date, so the row is still written, without a
    // time.
    QVariant dataSys;
    const QString dataTexto = texto(11).trimmed();
    if (!dataTexto.isEmpty()) {
        const QDateTime data = DateText::fromStorageDateTime(dataTexto);
        if (data.isValid())
            dataSys = data;
    }
    // The values are bound in the order of the insert's question marks, with the amount sixth and
    // the time last.
    const bool ok = connection.execute(kEntrada, {texto(0), texto(1), texto(2), texto(3), texto(4), valor, texto(6),
                                                  texto(7), texto(8), texto(9), texto(10), dataSys});
    if (!ok)
        result->error = connection.lastError();
    return ok;
}

void LogGeral::RegistaProcedimentos()
{
    // Uses the constant that RegistaLogGeral calls by, so the two names cannot drift apart.
    StoredProcedures::add(kProcedimento, StoredProcedures::ParameterRoutine(&LogGeral::MeteNoLogGeral));
}

} // namespace wk
