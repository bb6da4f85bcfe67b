// cPrinter: the hand-over of a printed document to the data-exchange export
// and its e-mail as a PDF.
#include "print/cPrinter.h"

#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "print/EmailSettings.h"
#include "print/PrintControl.h"
#include "print/PrintExchange.h"
#include "print/SmtpSettings.h"
#include "print/WVSExportPDF.h"

namespace wk {

// Sends nothing: it only stores the document's data and marks the hand-over as wanted.
// EnviaListagemTCN reads these members later, so this must be called first, and a second call
// replaces the data of the first.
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
    // Only the pointer is kept, not the rows, so the widget has to live until EnviaListagemTCN has
    // run.
    m_tcnLista = LVW_Lista;
    m_tcnCodigoEntidadeTCN = strCodigoEntidade_TCN;
    m_tcnMostraFormExporta = blnMostaFormExporta;
    m_entregaTCN = true;
}

// Writes the printed document to a temporary PDF and passes it on with the data stored by
// ListagemToTCN. Gives 0 when the export accepts it, and -1 when the PDF could not be written or
// the export reports failure.
qint32 cPrinter::EnviaListagemTCN(const QString &nomeDocumento)
{
    const QString nomeFicheiro = EDiv::CheckFileName(nomeDocumento) + QStringLiteral(".pdf");
    const QString path = WVSExportPDF::EscrevePdfTemporario(mvPrinter.data(), nomeFicheiro);
    if (path.isEmpty())
        return -1;

    PrintExchange::Documento documento;
    documento.strTipoTransac = m_tcnTipoTransac;
    documento.strCodigoEntidade = m_tcnCodigoEntidade;
    documento.strTipoDocumento = m_tcnTipoDocumento;
    documento.strNumDocumento = m_tcnNumDocumento;
    documento.strGDataDocumento = m_tcnGDataDocumento;
    documento.strTexto = m_tcnTexto;
    documento.strCliFor = m_tcnCliFor;
    documento.blnModuloVendedores = m_tcnModuloVendedores;
    documento.LVW_Lista = m_tcnLista;
    // The attachment goes as two values: the path of the temporary file and the plain name with
    // its extension.
    documento.strAnexo1 = path;
    documento.strNomeFicheiro1 = nomeFicheiro;
    documento.strCodigoEntidade_TCN = m_tcnCodigoEntidadeTCN;
    documento.blnMostraFORM = m_tcnMostraFormExporta;
    const bool entregue = PrintExchange::Exporta_Documento(documento);

    // The file goes whether or not the export succeeded, so Exporta_Documento must have finished
    // with it on return.
    EDiv::DeleteTempFile(path);
    return entregue ? 0 : -1;
}

// Same course as EnviaListagemTCN, but the accents are taken out of the name before it is checked
// and the PDF goes to destino by e-mail.
qint32 cPrinter::EnviaListagemEmail(const QString &destino, const QString &nomeFicheiro)
{
    QString nome = nomeFicheiro;
    const QString nomeAnexo = EDiv::CheckFileName(Orbo::TiraAcentos(nome)) + QStringLiteral(".pdf");
    const QString path = WVSExportPDF::EscrevePdfTemporario(mvPrinter.data(), nomeAnexo);
    if (path.isEmpty())
        return -1;

    // The main connection stays open throughout.
    short result = -1;
    EmailSettings email;
    SmtpSettings smtp;
    // The SMTP settings are asked for only once the e-mail is prepared. If either step says no,
    // this method shows no message and just returns -1; its own message is for a failed sending.
    if (EmailSettings::prepara(path, email) && EmailSettings::smtpConfigurado(smtp)) {
        result = email.enviaPdf(smtp, destino, path, nomeAnexo);
        if (result != 0)
            Dialogs::message(MessageIcon::Critical, QStringLiteral("Não foi possível enviar o email!"));
    }
    EDiv::DeleteTempFile(path);
    // Any other code from enviaPdf is reduced to -1, so callers need only test for 0.
    return result == 0 ? 0 : -1;
}

} // namespace wk
