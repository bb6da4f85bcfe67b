/*
 * Puts a chosen company into the session and runs the checks that decide whether it may be
 * entered. Escolher fills the session and hands over to Verificar, which reads everything from
 * there, so the session must be complete before Verificar is called. Updates come first, then the
 * main connection, the conversion flag and the final version check; the first refusal ends the
 * sequence.
 */
#include "session/CompanyChoice.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/ServerCatalog.h"
#include "session/ServerList.h"
#include "startup/MainMod.h"
#include "startup/Updates.h"

namespace wk {

const QString CompanyChoice::kNaoConvertida =
    QStringLiteral("Não pode entrar nesta Empresa porque ainda não foi convertida!");
const QString CompanyChoice::kModoInterpretado = QStringLiteral("Está em modo Interpretado - por isso entra");

CompanyChoice::Outcome CompanyChoice::Escolher(const Row &row, const QIcon &icon)
{
    Session &s = Session::instance();
    s.strCodigoEmpresa = row.codigo;
    s.strNomeEmpresa = row.nome;
    s.strNomeEmpresaListagens = row.nome;
    s.strServidorSQL = row.servidor;
    s.strLoginSQL = row.login;
    // The session holds the plain password, since Verificar passes it to the opener as it stands.
    s.strPasswordSQL = ServerList::decipher(row.password);
    s.strTipoAutenticacao = row.tipoAutenticacao;
    s.imgIconeAplicacao = icon;
    return Verificar();
}

CompanyChoice::Outcome CompanyChoice::Verificar()
{
    Session &s = Session::instance();
    int resultado = 0;
    QString codigo = s.strCodigoEmpresa;
    // The update with true is tried only when the version check fails; the one with false follows
    // whenever the program has not ended here.
    if (!MainMod::VerificarVersaoBD(codigo, false, true, resultado) && Updates::ActualizaAplicacao(true))
        return Outcome::ProgramEnds;
    if (Updates::ActualizaAplicacao(false))
        return Outcome::ProgramEnds;

    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (!Orbo::Abre_Connexao(conn, s.strServidorSQL, ServerCatalog::companyDatabaseName(s.strCodigoEmpresa),
                             s.strLoginSQL, s.strPasswordSQL, QString(), s.strTipoAutenticacao, 120, 60)) {
        Orbo::Fecha_Conneccao(s.connPrincipal);
        return Outcome::ConnectionFailed;
    }

    const QString convertida = MainMod::SelectCampo_str(QStringLiteral("ParamGeral"),
                                                        QStringLiteral("ConverteuNVARCHAR"), {}, {});
    // A text without digits reads as 0 and so counts as not converted.
    if (NumberReader::toDouble(convertida, false) == 0) {
        Orbo::Fecha_Conneccao(s.connPrincipal);
        Dialogs::message(MessageIcon::Critical, kNaoConvertida);
        return Outcome::NotConverted;
    }

    codigo = s.strCodigoEmpresa;
    if (!MainMod::VerificarVersaoBD(codigo, true, false, resultado)) {
        // In design mode a version difference only shows a message and entry goes on.
        if (!EDiv::ISDesign())
            return Outcome::VersionDiffers;
        Dialogs::message(MessageIcon::Critical, kModoInterpretado);
    }
    return Outcome::Entered;
}

} // namespace wk
