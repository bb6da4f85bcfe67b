/*
 * Keeps one replaceable receiver for each kind of hand-over and passes calls on to it. A true
 * result means only that a receiver was called: the receivers return nothing, so their outcome is
 * not known here.
 */
#include "print/PrintExchange.h"

#include "platform/Dialogs.h"

namespace wk {

namespace {

PrintExchange::DocumentExport &documentExport()
{
    // Made on first use, so a receiver can be installed even during static initialisation.
    static PrintExchange::DocumentExport receiver;
    return receiver;
}

PrintExchange::FileSender &fileSender()
{
    static PrintExchange::FileSender receiver;
    return receiver;
}

} // namespace

const QString PrintExchange::kExportaIndisponivel =
    QStringLiteral("A exportação de documentos por TCN (Exporta_Documento) não está disponível.");
const QString PrintExchange::kMandaFicheirosIndisponivel =
    QStringLiteral("O envio de ficheiros por TCN (frmComNetMandaFicheiros) não está disponível.");

void PrintExchange::setDocumentExport(DocumentExport receiver)
{
    documentExport() = std::move(receiver);
}

void PrintExchange::setFileSender(FileSender receiver)
{
    fileSender() = std::move(receiver);
}

bool PrintExchange::Exporta_Documento(const Documento &documento)
{
    // A copy, so the running receiver stays alive if it installs another or uninstalls itself.
    const DocumentExport receiver = documentExport();
    if (!receiver) {
        Dialogs::message(MessageIcon::Critical, kExportaIndisponivel);
        return false;
    }
    receiver(documento);
    return true;
}

bool PrintExchange::MandaFicheiro(const QString &path)
{
    const FileSender receiver = fileSender();
    if (!receiver) {
        Dialogs::message(MessageIcon::Critical, kMandaFicheirosIndisponivel);
        return false;
    }
    receiver(path);
    return true;
}

} // namespace wk
