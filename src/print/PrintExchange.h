#pragma once

#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <functional>

namespace wk {

// What the printing layer hands to the data-exchange area, which sits above
// it: the export of a printed document with its attachments
// (frmTarvoComNet_Exporta.Exporta_Documento) and the form that sends one file
// (frmComNetMandaFicheiros). The exchange area installs a receiver for each;
// until it has, a hand-over is reported as not available (critical box) and
// the caller keeps what it had.
class PrintExchange
{
public:
    // The arguments of Exporta_Documento, in its order.
    struct Documento
    {
        QString strTipoTransac;
        QString strCodigoEntidade;
        QString strTipoDocumento;
        QString strNumDocumento;
        QString strGDataDocumento;
        QString strTexto;
        QString strCliFor;
        bool blnModuloVendedores = false;
        QPointer<QTreeWidget> LVW_Lista;
        // Path and name of up to two attachments.
        QString strAnexo1;
        QString strNomeFicheiro1;
        QString strAnexo2;
        QString strNomeFicheiro2;
        QString strCodigoEntidade_TCN;
        bool blnMostraFORM = true;
    };

    // Exports the document; when it returns, the attachments have been read
    // into the queue or the export was abandoned, so they may be deleted.
    using DocumentExport = std::function<void(const Documento &documento)>;
    // Opens frmComNetMandaFicheiros modally on the file, its path box
    // (txtCaminho) holding the path and its path frame (fraCaminho) disabled.
    using FileSender = std::function<void(const QString &path)>;

    // An empty function uninstalls.
    static void setDocumentExport(DocumentExport receiver);
    static void setFileSender(FileSender receiver);

    // Hands over to the installed receiver; false, after the critical box,
    // when there is none.
    static bool Exporta_Documento(const Documento &documento);
    static bool MandaFicheiro(const QString &path);

    static const QString kExportaIndisponivel;
    static const QString kMandaFicheirosIndisponivel;
};

} // namespace wk
