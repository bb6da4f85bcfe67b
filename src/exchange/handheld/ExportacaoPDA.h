#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class SqlDialect;
class TarvoComNet;

// The handheld export: the table file of a salesman's handheld. The
// salesman's job (the program's own job runner) fills the work tables
// PDA_*; the export requests it, waits for it with the windows live, writes
// the file of the transaction type's variant (ArquivoPDA) in the temporary
// folder and queues it to the client that stands for the handheld.
class ExportacaoPDA
{
public:
    ExportacaoPDA() = delete;

    // Queues the table file of the handheld that client strEntidadeDestino
    // stands for, to the client's exchange identity (through `tarvoComNet`'s
    // queue writer), as strTransaccaoDestino: "5014" (Tabelas_PDA.txt),
    // "5016" (Tabelas_PDA_REC.txt) or "5025" (Tabelas_PDA_VET.txt), compared
    // exactly (ArquivoPDA's variants). Refused (false, nothing shown): a
    // blank client, no exchange identity, no TarvoComNetTabelasEnviar row
    // whose key is "PDA", anything, and the client's code (the first such
    // row's Automatico "N" refuses an automatic request), no salesman
    // (Clientes.Vendedor), or no PDA_Config row of the salesman. Then the job
    // TarefaPDA_str of the company and salesman is requested through
    // JobRunner::start: one of it pending or running refuses (false, nothing
    // shown); a job the company lacks goes to the error box. Accepted, the
    // progress window shows while the job is waited for (JobRunner::wait,
    // the windows live); a job that failed or did not end in time shows
    // kTarefaPDATerminouComErro or kTarefaPDASemFim, and no file is made.
    // Then the variant's kinds are read (the main window's bar counting each
    // kind's rows), the file is written in one piece as Windows-1252 bytes
    // in the temporary folder (replacing one of that name) and queued with
    // the variant's queue text; the result is the queue's answer. Any other
    // transaction type: the job runs, no file, false. A database failure or
    // a value too long for its field (CampoRegistoError, naming table,
    // column and row) shows the error box ("TarvoComNet", "Enviar Tabela
    // para TARVO") and makes no file.
    static bool Enviar_Tabela_Para_TARVO_PDA_bln(TarvoComNet &tarvoComNet, const QString &strEntidadeDestino,
                                                 const QString &strTransaccaoDestino, bool blnPedidoAutomatico);
    // The salesman's job: "KelmGest" + company + " - Export to PDA - (Vendedor
    // " + salesman + ")".
    static QString TarefaPDA_str(const QString &strCodigoEmpresa, const QString &strVendedor);
    static const QString kTarefaPDATerminouComErro; // %1 the job, %2 its error
    static const QString kTarefaPDASemFim;          // %1 the job, %2 the minutes waited
    static const QString kTarefaPDADesconhecida;    // %1 the job
    static const QString kFicheiroPDANaoGravado;    // %1 the file's path
    static QStringList InstrucoesTabelaPDA(const SqlDialect &dialect);
};

} // namespace wk
