#include "startup/MainMod.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"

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
    return QStringLiteral("A Versão deste Aplicativo é [%1.%2.%3].\r\n"
                          "Pesquise na Gestão de Actualizações Automáticas (WKelmUpdates),\r\n"
                          "por Opções\\Actualizações do Serviço ou Reinicie o seu Computador.")
        .arg(ProgramInfo::major())
        .arg(ProgramInfo::minor())
        .arg(ProgramInfo::revision());
}

} // namespace

bool MainMod::VerificarVersaoBD(QString &strCodigo, bool blnModuloPrincipal, bool blnSilencioso,
                                int &intResultado)
{
    Session &session = Session::instance();
    if (strCodigo.isEmpty())
        strCodigo = session.strCodigoEmpresa;
    if (!strCodigo.trimmed().isEmpty())
        session.strCodigoEmpresa = strCodigo;

    QString versaoBD;
    {
        std::shared_ptr<Connection> conn;
        if (!Orbo::Abre_Connexao_Local(conn, 15, 15, true, false))
            return false;
        versaoBD = Orbo::Select_Retorna_Campo_var(QStringLiteral("Select Versao from Actualiza"),
                                                  QStringLiteral("Versao"), conn.get())
                       .toString();
        Orbo::Fecha_Conneccao(conn);
    }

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
    if (blnSilencioso)
        return false;
    Dialogs::message(MessageIcon::Exclamation, kVersaoRequerActualizacao, MessageButtons::Ok, kTitleAtencao);
    const QString lugar = blnModuloPrincipal ? QStringLiteral(" do Módulo Principal") : QString();
    const QString conselho = QStringLiteral("Na Selecção de Empresas") + lugar
        + QStringLiteral(", Execute Utilitários -> Actualizar Todas as Empresas.");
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
    const QString type =
        session.strTipoAutenticacao.trimmed().isEmpty() ? QStringLiteral("SQL") : session.strTipoAutenticacao;
    ServerCatalog catalog;
    return catalog.open(session.strServidorSQL, strLogin, strPassword, type, 15, 15) && catalog.administers();
}

} // namespace wk
