// cPrinter: the hand-over of a printed document to the data-exchange export
// and its e-mail as a PDF.
#include "print/cPrinter.h"

namespace wk {

void cPrinter::ListagemToTCN(const QString &strTipoTransac, const QString &strCodigoEntidade,
                             const QString &strTipoDocumento, const QString &strNumDocumento,
                             const QString &strGDataDocumento, const QString &strTexto, const QString &strCliFor,
                             bool blnModuloVendedores, QTreeWidget *LVW_Lista, const QString &strCodigoEntidade_TCN,
                             bool blnMostaFormExporta)
{
    m_tcnTipoTransac = strTipoTransac;
    m_tcnCodigoEntidade = strCodigoEntidade;
    m_tcnTipoDocumento = strTipoDocumento;
    m_tcnNumDocumento = strNumDocumento;
    m_tcnGDataDocumento = strGDataDocumento;
    m_tcnTexto = strTexto;
    m_tcnCliFor = strCliFor;
    m_tcnModuloVendedores = blnModuloVendedores;
    m_tcnLista = LVW_Lista;
    m_tcnCodigoEntidadeTCN = strCodigoEntidade_TCN;
    m_tcnMostraFormExporta = blnMostaFormExporta;
    m_entregaTCN = true;
}

qint32 cPrinter::EntregaTCN(const QString &nomeDocumento)
{
    // The hand-over to the data-exchange export is not available yet.
    Q_UNUSED(nomeDocumento);
    return -1;
}

qint32 cPrinter::EnviaEmailPDF(const QString &destino, const QString &nomeFicheiro)
{
    // Mailing the document is not available yet.
    Q_UNUSED(destino);
    Q_UNUSED(nomeFicheiro);
    return -1;
}

} // namespace wk
