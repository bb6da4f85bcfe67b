// PrintDoc_2004: the print driver (Imprime) and the numbering of a print.
#include "print/layout/PrintDoc_2004.h"

#include "platform/db/Connection.h"
#include "print/cPrinter.h"

namespace wk {

PrintDoc_2004::PrintDoc_2004() = default;
PrintDoc_2004::~PrintDoc_2004() = default;

void PrintDoc_2004::setConn(std::shared_ptr<Connection> conn)
{
    m_conn = std::move(conn);
}

void PrintDoc_2004::Imprime(const QString &Config, const CondicaoImpressao &sWhere, bool blnEcran,
                            const QString &Cambio, const QString &strMainTable, const QString &strTipoTransac,
                            const QString &strCodigoEntidade, const QString &strCodigoEntidade_TCN,
                            const QString &strTipoDOC, const QString &strNumeroDOC, const QString &strAnoDoc,
                            const QString &strPDataDoc, const QString &strNomeFicheiroGerar,
                            const QString &strEmailDestino, bool blnApenasEMail, int intCopias)
{
    Q_UNUSED(Config) Q_UNUSED(sWhere) Q_UNUSED(blnEcran) Q_UNUSED(Cambio) Q_UNUSED(strMainTable)
    Q_UNUSED(strTipoTransac) Q_UNUSED(strCodigoEntidade) Q_UNUSED(strCodigoEntidade_TCN) Q_UNUSED(strTipoDOC)
    Q_UNUSED(strNumeroDOC) Q_UNUSED(strAnoDoc) Q_UNUSED(strPDataDoc) Q_UNUSED(strNomeFicheiroGerar)
    Q_UNUSED(strEmailDestino) Q_UNUSED(blnApenasEMail) Q_UNUSED(intCopias)
}

} // namespace wk
