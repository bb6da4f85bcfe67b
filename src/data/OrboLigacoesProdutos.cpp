// Orbo: connections to the databases of the family's other products whose
// whereabouts the company database records: the accounting product's
// (ParamGeral), the used-vehicles and vehicles products' (ParamGeral's
// WBrenta_ and WSolvik_ columns) and the vehicle-maintenance product's (the
// table WDorvex).
// Passwords travel to the open only; they are never shown or kept.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "platform/Dialogs.h"
#include "data/PresentColumns.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// A column the recordset lacks reads as empty. This matches a select built from just the columns
// the table has.
QString fieldText(const Recordset &rs, const QString &name)
{
    return rs.hasField(name) ? rs.text(name) : QString();
}

// Returns false in both cases, so a caller can show the reason and leave in one statement.
bool refuse(bool show, const QString &text)
{
    if (show)
        Dialogs::message(MessageIcon::Critical, text);
    return false;
}

} // namespace

const QString Orbo::kBaseConfigContabilidade = QStringLiteral("KelmPocConfig");
// Put before the company to name its database: company "01" gives "Dorvo01".
const QString Orbo::kPrefixoBaseWDorvex = QStringLiteral("Dorvo");
const QString Orbo::kBaseConfigWDorvex = QStringLiteral("DorvoConfig");
const QString Orbo::kBaseConfigWBrenta = QStringLiteral("BrentaConfig");
const QString Orbo::kBaseConfigWSolvik = QStringLiteral("SolvikConfig");

// Reads the connection settings of one accounting set from the first row found. A failure fills
// erro and returns false; an empty table returns false as well but leaves erro untouched, which is
// how a caller can tell them apart. The definitions are written only once a row is there.
bool Orbo::LeDefinicoesContabilidade(Connection &ConnLiga, bool blnSNC, DefinicoesLigacao &definicoes,
                                     ErrorInfo *erro)
{
    // The caller may pass no erro, so each failure goes through here instead of writing to it
    // directly.
    const auto failed = [erro](const ErrorInfo &cause) {
        if (erro)
            *erro = cause;
        return false;
    };
    if (!ConnLiga.isOpen())
        return failed(ErrorInfo::objectClosed());
    // The suffix selects the second set of columns: "Server" becomes "ServerSNC", and likewise for
    // the other four.
    const QString set = blnSNC ? QStringLiteral("SNC") : QString();
    // The set's columns the table has.
    QStringList wanted;
    for (const char *name : {"Server", "empresa", "Login", "Password", "ContabAutenticaSQL"})
        wanted << QLatin1String(name) + set;
    const QString select = PresentColumns::select(ConnLiga, QStringLiteral("ParamGeral"), wanted);
    Recordset rs;
    // An empty select is not sent to the database. The recordset then has no error of its own, so
    // the connection's is reported.
    if (select.isEmpty() || !rs.open(ConnLiga, select, Recordset::Cursor::ForwardOnly))
        return failed(rs.lastError() ? rs.lastError() : ConnLiga.lastError());
    if (rs.isEOF())
        return false;
    definicoes.servidor = fieldText(rs, QStringLiteral("Server") + set);
    definicoes.empresa = fieldText(rs, QStringLiteral("empresa") + set);
    definicoes.login = fieldText(rs, QStringLiteral("Login") + set);
    definicoes.password = fieldText(rs, QStringLiteral("Password") + set);
    definicoes.autenticacao = fieldText(rs, QStringLiteral("ContabAutenticaSQL") + set);
    // One check after the five reads covers them together.
    if (rs.lastError())
        return failed(rs.lastError());
    return true;
}

// Reads the settings, refuses if the server, company or login is blank, and then opens the
// connection. A blank password is not refused here.
bool Orbo::Abre_Connexao_Contabilidade(std::shared_ptr<Connection> &Connecxao, bool blnConfig, int intConnTimeOut,
                                       bool blnSNC, bool blnMostraMensagem,
                                       std::shared_ptr<Connection> *ConnLigaParamGeral, bool blnMostraFalhaAbertura)
{
    Connection &settings = ligacaoOuPrincipal(ConnLigaParamGeral);
    // Closed before the settings are read, so the settings must come from another connection;
    // otherwise the read would find its own connection closed.
    if (Connecxao && Connecxao->isOpen())
        Connecxao->close();

    DefinicoesLigacao found;
    // Settings that cannot be read, or an empty table, end here without a message, even when
    // blnMostraMensagem is set.
    if (!LeDefinicoesContabilidade(settings, blnSNC, found))
        return false;
    const QString set = blnSNC ? QStringLiteral("(SNC)") : QStringLiteral("(POC)");
    if (found.servidor.trimmed().isEmpty())
        return refuse(blnMostraMensagem,
                      QStringLiteral("Não tem definido o Servidor da Contabilidade %1 [Parâmetros Gerais]").arg(set));
    if (found.empresa.trimmed().isEmpty())
        return refuse(blnMostraMensagem,
                      QStringLiteral("Não tem definida a Empresa da Contabilidade %1 [Parâmetros Gerais]").arg(set));
    if (found.login.trimmed().isEmpty())
        return refuse(blnMostraMensagem,
                      QStringLiteral("Não tem definido o Utilizador da Contabilidade %1 [Parâmetros Gerais]").arg(set));

    // The configuration database has a fixed name; otherwise the company field itself is the name
    // of the database.
    const QString database = blnConfig ? kBaseConfigContabilidade : found.empresa;
    // The last argument is true only when both message flags are off; either of them is enough to
    // clear it.
    return Abre_Connexao(Connecxao, found.servidor, database, found.login, found.password, QString(),
                         found.autenticacao, 0, intConnTimeOut, !(blnMostraMensagem || blnMostraFalhaAbertura));
}

// Needs a Connection object from the caller, which is closed if it was open. Refusals leave that
// object closed but in place, while unreadable settings take it away.
bool Orbo::Abre_Connexao_WDorvex(std::shared_ptr<Connection> &Connecxao, bool blnConfig, int intConnTimeOut)
{
    if (!Connecxao)
        return false;
    if (Connecxao->isOpen())
        Connecxao->close();

    // A settings table that cannot be read gives up the caller's connection
    // without a word.
    const auto giveUp = [&Connecxao] {
        // Connecxao is captured by reference, so this empties the caller's own pointer. A later
        // call returns false at once until the caller supplies a new object.
        Connecxao.reset();
        return false;
    };
    std::shared_ptr<Connection> &principal = connPrincipal();
    Recordset rs;
    if (!principal->isOpen()
        || !rs.open(*principal, QStringLiteral("SELECT * FROM WDorvex"), Recordset::Cursor::ForwardOnly))
        return giveUp();
    if (rs.isEOF())
        return refuse(true, QStringLiteral("Não definiu a ligação ao WDorvex"));
    const QString kServer = QStringLiteral("Servidor");
    const QString kCompany = QStringLiteral("Empresa");
    const QString kLogin = QStringLiteral("Utilizador");
    const QString kPassword = QStringLiteral("Password");
    // The select takes whatever columns the table has, so each name is checked before it is read.
    for (const QString &name : {kServer, kCompany, kLogin, kPassword}) {
        if (!rs.hasField(name))
            return giveUp();
    }
    const QString server = rs.text(kServer);
    const QString company = rs.text(kCompany);
    const QString login = rs.text(kLogin);
    // A blank server: the product is not linked. A server holding no value
    // at all is a link left unfinished.
    if (!rs.isNull(kServer) && server.trimmed().isEmpty())
        return false;
    // Blank text gets this far only when the field is null, since an empty but present value has
    // already returned without a message.
    if (server.trimmed().isEmpty())
        return refuse(true, QStringLiteral("Não definiu o Servidor na Ligação ao WDorvex"));
    if (company.trimmed().isEmpty())
        return refuse(true, QStringLiteral("Não definiu a Empresa na Ligação ao WDorvex"));
    if (login.trimmed().isEmpty())
        return refuse(true, QStringLiteral("Não definiu o Utilizador na Ligação ao WDorvex"));
    // A null password counts as unreadable settings, not as an empty password. The error check
    // here also covers the reads above.
    if (rs.isNull(kPassword) || rs.lastError())
        return giveUp();
    QString password = EDiv::instance().Decrypt(rs.text(kPassword));
    // The row is no longer needed, so the main connection's recordset is closed before the other
    // database is opened.
    rs.close();

    const QString database = blnConfig ? kBaseConfigWDorvex : kPrefixoBaseWDorvex + company;
    QString sqlAuthentication; // blank: SQL Server authentication
    const bool opened = Abre_Connexao(Connecxao, server, database, login, password, QString(), sqlAuthentication, 0,
                                      intConnTimeOut, false);
    // The result is kept in a variable so that the clear text can be overwritten before returning,
    // whether the open succeeded or not.
    password.fill(u'\0');
    return opened;
}

namespace {

// The used-vehicles and vehicles products: server, database, login and
// scrambled password in ParamGeral's columns named after the product.
bool abreProdutoParamGeral(std::shared_ptr<Connection> &Connecxao, bool blnConfig, int intConnTimeOut,
                           const QString &produto, const QString &baseConfig)
{
    // As with WDorvex, the caller must bring an object, even a closed one; null is refused without
    // a message.
    if (!Connecxao)
        return false;
    if (Connecxao->isOpen())
        Connecxao->close();

    // Settings that cannot be read give up the caller's connection without
    // a word.
    const auto giveUp = [&Connecxao] {
        Connecxao.reset();
        return false;
    };
    // The product's name is the prefix of the columns: "WBrenta" reads WBrenta_Server,
    // WBrenta_Empresa, WBrenta_Login and WBrenta_Password. The same text appears in the messages,
    // so changing it alters both.
    const QString kServer = produto + QStringLiteral("_Server");
    const QString kCompany = produto + QStringLiteral("_Empresa");
    const QString kLogin = produto + QStringLiteral("_Login");
    const QString kPassword = produto + QStringLiteral("_Password");
    std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    Recordset rs;
    // The columns are named in the select, so a missing one makes the open fail and ends in
    // giveUp. That is why no separate check for them follows.
    if (!principal->isOpen()
        || !rs.open(*principal,
                    QStringLiteral("SELECT %1,%2,%3,%4 FROM ParamGeral").arg(kServer, kCompany, kLogin, kPassword),
                    Recordset::Cursor::ForwardOnly))
        return giveUp();
    if (rs.isEOF())
        return refuse(true, QStringLiteral("Não Criou os Parâmetros Gerais"));
    const QString server = rs.text(kServer);
    const QString company = rs.text(kCompany);
    const QString login = rs.text(kLogin);
    // A blank server: the product is not linked. A server holding no value
    // at all is a link left unfinished.
    if (!rs.isNull(kServer) && server.trimmed().isEmpty())
        return false;
    const QString onde = QStringLiteral(" do ") + produto + QStringLiteral(" [Parâmetros Gerais]");
    if (server.trimmed().isEmpty())
        return refuse(true, QStringLiteral("Não tem definido o Servidor") + onde);
    if (company.trimmed().isEmpty())
        return refuse(true, QStringLiteral("Não tem definida a Empresa") + onde);
    if (login.trimmed().isEmpty())
        return refuse(true, QStringLiteral("Não tem definido o Utilizador") + onde);
    // Tested after the blank fields, so a missing server, company or login is reported to the user
    // before a null password gives up without a message.
    if (rs.isNull(kPassword) || rs.lastError())
        return giveUp();
    QString password = EDiv::instance().Decrypt(rs.text(kPassword));
    rs.close();

    // The company is used as the database name as it stands, with no prefix as WDorvex has.
    const QString database = blnConfig ? baseConfig : company;
    QString sqlAuthentication; // blank: SQL Server authentication
    const bool opened = Orbo::Abre_Connexao(Connecxao, server, database, login, password, QString(),
                                            sqlAuthentication, 0, intConnTimeOut, false);
    password.fill(u'\0');
    return opened;
}

} // namespace

// Differs from Abre_Connexao_WSolvik only in the column prefix and the configuration database.
bool Orbo::Abre_Connexao_WBrenta(std::shared_ptr<Connection> &Connecxao, bool blnConfig, int intConnTimeOut)
{
    return abreProdutoParamGeral(Connecxao, blnConfig, intConnTimeOut, QStringLiteral("WBrenta"),
                                 kBaseConfigWBrenta);
}

bool Orbo::Abre_Connexao_WSolvik(std::shared_ptr<Connection> &Connecxao, bool blnConfig, int intConnTimeOut)
{
    return abreProdutoParamGeral(Connecxao, blnConfig, intConnTimeOut, QStringLiteral("WSolvik"),
                                 kBaseConfigWSolvik);
}

} // namespace wk
