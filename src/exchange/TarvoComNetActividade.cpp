// TarvoComNet: the exchange service's activity shown in its alert window.
#include "exchange/LigacaoTCN.h"
#include "exchange/TarvoComNet.h"
#include "exchange/frmComNet_ALERT.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QLabel>

namespace wk {

const QString TarvoComNet::kAlertaActividade = QStringLiteral("Favor de verificar o sistema TCN");
const QString TarvoComNet::kInstrucaoActividade =
    QStringLiteral("SELECT Erro_Comunicacao_Descricao FROM Actividade WHERE Erro_Comunicacao = ? ORDER BY NumRegisto");

void TarvoComNet::Actividade()
{
    // The company's exchange code; a blank one leaves the alert as it is.
    QString strCodigo;
    {
        const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
        if (!principal || !principal->isOpen())
            return;
        Recordset rs;
        if (!rs.open(*principal, principal->dialect().firstRows(kInstrucaoIdentidade, 1)))
            return;
        if (!rs.isEOF())
            strCodigo = rs.text(0);
    }
    if (strCodigo.trimmed().isEmpty())
        return;

    LigacaoTCN ligacao;
    if (!ligacao.abre(false))
        return;
    bool erro = false;
    QString strDescricao;
    {
        Recordset rs;
        // A service whose state cannot be read says nothing either way.
        if (!rs.open(*ligacao.conn, kInstrucaoActividade, {1}))
            return;
        erro = !rs.isEOF();
        if (erro)
            strDescricao = rs.text(0);
    }
    if (!erro) {
        frmComNet_ALERT::Descarrega();
        return;
    }
    if (frmComNet_ALERT *alerta = frmComNet_ALERT::Mostra()) {
        alerta->lblAlerta()->setText(kAlertaActividade);
        alerta->lblMensagem()->setText(strDescricao);
    }
}

} // namespace wk
