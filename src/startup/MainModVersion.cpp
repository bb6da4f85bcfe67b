/*
 * Compares the version stored in the company database with the program's own and reports the
 * outcome as a bool and a result code. One entry point reads the version over a connection opened
 * for that call, the other over a connection kept in the session for repeated checks. Both pass
 * the text to ComparaVersaoBD, which sets the code and, unless silent, shows the dialogs. If no
 * connection can be opened, both return false before that step and leave the code as the caller
 * set it.
 */
#include "startup/MainMod.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"

#include <QStringList>

#include <memory>

namespace wk {

const QString MainMod::kVersaoDesactualizada = QStringLiteral("A Versão do Aplicativo Encontra-se Desactualizada!");
const QString MainMod::kVersaoRequerActualizacao =
    QStringLiteral("A Versão do Aplicativo Requer que seja efectuada a Actualização de Base de Dados!");

namespace {

const QString kTitleAtencao = QStringLiteral("Atenção:");
const QString kTitleInformacao = QStringLiteral("Informação:");

QString programVersionNote()
{
    // Each arg() fills the lowest-numbered marker still left, so the calls must stay in the order
    // major, minor, revision.
    return QStringLiteral("A Versão deste Aplicativo é [%1.%2.%3].\r\n"
                          "Pesquise na Gestão de Actualizações Automáticas (WKelmUpdates),\r\n"
                          "por Opções\\Actualizações do Serviço ou Reinicie o seu Computador.")
        .arg(ProgramInfo::major())
        .arg(ProgramInfo::minor())
        .arg(ProgramInfo::revision());
}

const QString kSelectVersao = QStringLiteral("Select Versao from Actualiza");

} // namespace

bool MainMod::VerificarVersaoBD(QString &strCodigo, bool blnModuloPrincipal, bool blnSilencioso,
                                int &intResultado)
{
    Session &session = Session::instance();
    // strCodigo works both ways: an empty one is filled from the session for the caller, and one
    // that is not blank becomes the session's company. This has to come before the connection is
    // opened, since Orbo gets no company code as an argument.
    if (strCodigo.isEmpty())
        strCodigo = session.strCodigoEmpresa;
    if (!strCodigo.trimmed().isEmpty())
        session.strCodigoEmpresa = strCodigo;

    QString versaoBD;
    {
        // The block ends the connection's life before the comparison, so it is not held while
        // dialogs are shown.
        std::shared_ptr<Connection> conn;
        if (!Orbo::Abre_Connexao_Local(conn, 15, 15, true, false))
            return false;
        versaoBD = Orbo::Select_Retorna_Campo_var(kSelectVersao, QStringLiteral("Versao"), conn.get()).toString();
        Orbo::Fecha_Conneccao(conn);
    }
    return ComparaVersaoBD(versaoBD, strCodigo, blnModuloPrincipal, blnSilencioso, intResultado);
}

bool MainMod::VigiaVersaoBD(int &intResultado)
{
    Session &session = Session::instance();
    std::shared_ptr<Connection> &conn = session.connVersao;
    // What the kept connection was opened for: another company, server or
    // login opens a new one.
    static QString abertaPara;
    // The parts are joined with a line break so that neighbours cannot run together: "ab" and "c"
    // give a different key from "a" and "bc".
    const QString para = QStringList{session.strServidorSQL, session.strLoginSQL, session.strTipoAutenticacao,
                                     ServerCatalog::companyDatabaseName(session.strCodigoEmpresa)}
                             .join(QLatin1Char('\n'));
    // After this close, the test at the top of the loop opens the connection for the new key.
    if (conn && para != abertaPara)
        Orbo::Fecha_Conneccao(conn);
    abertaPara = para;

    QString versaoBD;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        // Opens only when there is no usable connection, so repeated calls share one. A failed
        // open returns at once; the second attempt is just for a failed read.
        if ((!conn || !conn->isOpen()) && !Orbo::Abre_Connexao_Local(conn, 15, 15, true, false))
            return false;
        Recordset rs;
        if (rs.open(*conn, kSelectVersao)) {
            // A query that succeeds ends the loop even without a row, field or value; versaoBD
            // then stays empty and is reported as code 0.
            if (!rs.isEOF() && rs.hasField(QStringLiteral("Versao"))) {
                const QVariant value = rs.value(QStringLiteral("Versao"));
                if (value.isValid() && !value.isNull())
                    versaoBD = value.toString();
            }
            break;
        }
        // Read once more: a read that met the end of the link (the server
        // ended the session, or restarted) finds it opened again by the
        // connection; one that fails again leaves no version.
    }
    return ComparaVersaoBD(versaoBD, session.strCodigoEmpresa, false, true, intResultado);
}

// Sets intResultado on every path: 1 for equal versions, 0 for no stored version, -2 when the
// database's text sorts after the program's and -1 when it sorts before. Only 1 goes with true.
bool MainMod::ComparaVersaoBD(const QString &versaoBD, const QString &strCodigo, bool blnModuloPrincipal,
                              bool blnSilencioso, int &intResultado)
{
    Session &session = Session::instance();
    if (versaoBD.isEmpty()) {
        intResultado = 0;
        if (!blnSilencioso)
            Dialogs::message(MessageIcon::Exclamation, kVersaoRequerActualizacao, MessageButtons::Ok, kTitleAtencao);
        return false;
    }

    const int order = versaoBD.compare(ProgramInfo::versionText(), Qt::CaseSensitive);
    if (order == 0) {
        intResultado = 1;
        return true;
    }
    if (order > 0) {
        intResultado = -2;
        if (!blnSilencioso) {
            Dialogs::message(MessageIcon::Exclamation, kVersaoDesactualizada, MessageButtons::Ok, kTitleAtencao);
            Dialogs::message(MessageIcon::Information, programVersionNote(), MessageButtons::Ok, kTitleInformacao);
        }
        return false;
    }

    intResultado = -1;
    // Leaving here also spares silent checks the extra server login that ValidarLoginSysAdmin
    // makes below.
    if (blnSilencioso)
        return false;
    Dialogs::message(MessageIcon::Exclamation, kVersaoRequerActualizacao, MessageButtons::Ok, kTitleAtencao);
    const QString lugar = blnModuloPrincipal ? QStringLiteral(" do Módulo Principal") : QString();
    const QString conselho = QStringLiteral("Na Selecção de Empresas") + lugar
        + QStringLiteral(", Execute Utilitários -> Actualizar Todas as Empresas.");
    // The login decides the advice: one that administers the server is told how to update the
    // databases, any other is sent to the administrator.
    if (ValidarLoginSysAdmin(session.strLoginSQL, session.strPasswordSQL)) {
        if (!strCodigo.isEmpty())
            Dialogs::message(MessageIcon::Information,
                             QStringLiteral("Recomendamos que Actualize Todas as Bases de Dados:\r") + conselho,
                             MessageButtons::Ok, kTitleInformacao);
        else
            Dialogs::message(MessageIcon::Information, conselho, MessageButtons::Ok, kTitleAtencao);
    } else {
        Dialogs::message(MessageIcon::Information, QStringLiteral("Contacte o Administrador do Sistema antes de Operar."),
                         MessageButtons::Ok, kTitleAtencao);
    }
    return false;
}

bool MainMod::ValidarLoginSysAdmin(const QString &strLogin, const QString &strPassword)
{
    const Session &session = Session::instance();
    // A blank authentication type counts as "SQL".
    const QString type =
        session.strTipoAutenticacao.trimmed().isEmpty() ? QStringLiteral("SQL") : session.strTipoAutenticacao;
    ServerCatalog catalog;
    // The rights are asked for only after a successful open, so a failed login also gives false.
    return catalog.open(session.strServidorSQL, strLogin, strPassword, type, 15, 15) && catalog.administers();
}

} // namespace wk
