#include "exchange/VerificacaoExportacao.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Connection.h"

#include <QRegularExpression>

namespace wk {

namespace {

const QString kEmpresa = QStringLiteral("SELECT Codigo FROM TarvoComNet_Config ORDER BY NumRegisto");
const QString kEstadoEncomenda =
    QStringLiteral("SELECT EnviarEstadoEncomendaEncoTCN FROM Clientes WHERE ID_TarvoComNet = ? ORDER BY NumRegisto");
const QString kPermissao = QStringLiteral(
    "SELECT TipoTransaccao FROM TarvoComNet_ConfigUtil WHERE Utilizador = ? AND TipoTransaccao = ?");
const QString kAfectaCli = QStringLiteral("SELECT AfectaCli FROM TabTipoMov WHERE Codigo = ?");

// The first column of the statement's first row as text; empty when there is
// no row, the value is Null or the read fails.
QString primeiro(Connection *conn, const QString &sql, const QString &coluna, const QVariantList &valores)
{
    return Orbo::Select_Retorna_Campo_var(sql, coluna, conn, false, valores).toString();
}

// True when the entity `codigo` of the kind ("C", "F" or "D") has no
// exchange code: none, blanks, or a read that fails. False for any other
// kind, which names no entity to check.
bool semCodigoTroca(const QString &cliFor, const QString &codigo)
{
    QString codigoTCN;
    try {
        if (!TarvoComNet::ReceptorEntidade(codigoTCN, codigo, cliFor))
            return false;
    } catch (const DatabaseError &) {
        return true;
    }
    return codigoTCN.trimmed().isEmpty();
}

bool umDe(const QString &codigo, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos) {
        if (codigo == QLatin1String(c))
            return true;
    }
    return false;
}

} // namespace

VerificacaoExportacao::Recusa VerificacaoExportacao::Verifica(const PrintExchange::Documento &documento,
                                                              const QString &strUtilizador)
{
    const QString &codigo = documento.strTipoTransac;
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroDigitos.match(codigo).hasMatch())
        return Recusa::CodigoInvalido;

    if (codigo != QLatin1String("9000")) {
        std::shared_ptr<Connection> local;
        if (!Orbo::Abre_Connexao_Local(local, 120, 60, false, false))
            return Recusa::LigacaoEmpresa;
        const QString empresa = primeiro(local.get(), kEmpresa, QStringLiteral("Codigo"), {});
        Orbo::Fecha_Conneccao(local);
        if (empresa.trimmed().isEmpty())
            return Recusa::SemCodigoEmpresa;
    }

    Connection *principal = Orbo::connPrincipal().get();
    if (!documento.strTipoDocumento.trimmed().isEmpty()
        && !TarvoComNet::VerCliente_Tipo_bln(documento.strCodigoEntidade, documento.strTipoDocumento))
        return Recusa::EntidadeExcluida;

    if (codigo == QLatin1String("5020")) {
        const QString estado = primeiro(principal, kEstadoEncomenda, QStringLiteral("EnviarEstadoEncomendaEncoTCN"),
                                        {documento.strCodigoEntidade});
        if (Orbo::TextoParaNumero(estado, QStringLiteral(","), QStringLiteral(".")) == 0)
            return Recusa::EstadoEncomendaRecusado;
    }

    if (umDe(codigo, {"0001", "0003", "0004", "0011"})
        && semCodigoTroca(QStringLiteral("F"), documento.strCodigoEntidade))
        return Recusa::FornecedorSemCodigo;
    if (codigo == QLatin1String("0002") && semCodigoTroca(QStringLiteral("C"), documento.strCodigoEntidade))
        return Recusa::ClienteSemCodigo;

    // A kind other than "C", "F" or "D" names no entity to check.
    if (umDe(codigo, {"0005", "0006", "1000", "1001", "1002", "1003", "1006", "4900"})
        && semCodigoTroca(documento.strCliFor, documento.strCodigoEntidade))
        return Recusa::EntidadeSemCodigo;

    if (codigo < QLatin1String("9000")
        && primeiro(principal, kPermissao, QStringLiteral("TipoTransaccao"), {strUtilizador, codigo}).isEmpty())
        return Recusa::UtilizadorSemPermissao;

    if (umDe(codigo, {"5001", "0002"})) {
        const QString afecta =
            primeiro(principal, kAfectaCli, QStringLiteral("AfectaCli"), {documento.strTipoDocumento}).trimmed();
        if (afecta != QLatin1String("S+") && afecta != QLatin1String("D+"))
            return Recusa::TipoDocumentoRecusado;
    }
    return Recusa::Nenhuma;
}

QStringList VerificacaoExportacao::Instrucoes()
{
    // The entities' exchange codes are read as the record builders read them
    // (TarvoComNet::Instrucoes).
    return {kEmpresa, kEstadoEncomenda, kPermissao, kAfectaCli};
}

} // namespace wk
