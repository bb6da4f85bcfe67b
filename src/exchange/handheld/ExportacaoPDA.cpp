// The table file of a salesman's handheld. The salesman's job
// (the program's own job runner) fills the work tables PDA_*; the export
// requests it, waits for it with the windows live, writes the file of the
// transaction type's variant (ArquivoPDA) in the temporary folder and queues
// it to the client that stands for the handheld.
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/JobRunner.h"
#include "data/Orbo.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/FilaTCN.h"
#include "exchange/ProgressoEnvioTCN.h"
#include "exchange/handheld/ArquivoPDA.h"
#include "exchange/handheld/ExportacaoPDA.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/PrivateFiles.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlLike.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace wk {

namespace {

const QString kTitulo = QStringLiteral("TarvoComNet");
const QString kOperacao = QStringLiteral("Enviar Tabela para TARVO");
// The longest variant, 5014, has 11 counted kinds: A shows 1, the others 2 to 12, the sending step
// 13, and the end jumps to 16. A variant can have up to 14 counted kinds before the sending step
// passes the maximum.
constexpr int kMaximoBarra = 16;

// The first row of the client's handheld keys: "PDA" and anything, then the
// client's code as it is.
const QString kSqlAutomaticoPDA = QStringLiteral("SELECT Automatico FROM TarvoComNetTabelasEnviar WHERE Chave LIKE ?")
                                  + SqlLike::escapeClause() + QStringLiteral(" ORDER BY NumRegisto");

// A failure of the export that is not the database's: the error box shows it
// as it shows the database's.
struct FalhaExportacao
{
    ErrorInfo erro;
};

} // namespace

const QString ExportacaoPDA::kTarefaPDATerminouComErro =
    QStringLiteral("A tarefa \"%1\" terminou com erro:\n%2\nO ficheiro para o PDA não foi criado.");
const QString ExportacaoPDA::kTarefaPDASemFim = QStringLiteral(
    "A tarefa \"%1\" não terminou no tempo de espera (%2 minutos).\nO ficheiro para o PDA não foi criado.");
const QString ExportacaoPDA::kTarefaPDADesconhecida =
    QStringLiteral("A tarefa \"%1\" não está definida nesta empresa.");
const QString ExportacaoPDA::kFicheiroPDANaoGravado = QStringLiteral("Não foi possível gravar o ficheiro %1.");

// The name must equal the defined job's name character for character, or the start answers
// Unknown. For company "01" and salesman "7" it ends in "01 - Export to PDA - (Vendedor 7)".
// Neither code is trimmed.
QString ExportacaoPDA::TarefaPDA_str(const QString &strCodigoEmpresa, const QString &strVendedor)
{
    return QStringLiteral("KelmGest") + strCodigoEmpresa + QStringLiteral(" - Export to PDA - (Vendedor ") + strVendedor
           + u')';
}

// True only when the queue accepted the file. A client that does not qualify, or a job still busy,
// gives false without a message; a failed job, a timeout, a database error, an overflowing field
// or an unwritten file gives false after telling the user.
bool ExportacaoPDA::Enviar_Tabela_Para_TARVO_PDA_bln(TarvoComNet &tarvoComNet, const QString &strEntidadeDestino,
                                                     const QString &strTransaccaoDestino, bool blnPedidoAutomatico)
{
    if (strEntidadeDestino.trimmed().isEmpty())
        return false;
    bool resultado = false;
    QString legenda;
    // The progress window's bar; every change is shown at once.
    int valor = 0;
    // Keeps the step shown in valor, so that the kinds can ask for valor + 1 without knowing their
    // own position.
    const auto mostra = [&](const QString &texto, int novoValor) {
        valor = novoValor;
        ProgressoEnvioTCN::MostraProgressoEnvio(legenda, texto, valor, kMaximoBarra);
    };
    // A filled legenda means the progress window is in use. Clearing it here lets the closing call
    // go out once only, however often this runs.
    const auto fecha = [&] {
        if (!legenda.isEmpty()) {
            ProgressoEnvioTCN::MostraProgressoEnvio(legenda, QString(), -1, kMaximoBarra);
            legenda.clear();
        }
        QCoreApplication::processEvents();
        Orbo::prgMenu(false, 0);
    };

    std::optional<WaitCursor> ampulheta;
    try {
        std::shared_ptr<Connection> principal = Orbo::connPrincipal();
        const QString identidade = Orbo::SelectCampo_str(QStringLiteral("Clientes"), QStringLiteral("ID_TarvoComNet"),
                                                         QStringLiteral("Codigo"), strEntidadeDestino, {}, principal);
        // The checks from here to the start of the job return directly: no progress has been shown
        // yet, so there is nothing to close.
        if (identidade.trimmed().isEmpty())
            return false;

        Connection &conn = Orbo::connPrincipalAberta();
        Recordset rs;
        // The literal form keeps a % or _ in the client's code from acting as a wildcard and
        // relies on the statement's escape clause. With several matching keys, the one with the
        // lowest NumRegisto decides.
        if (!rs.open(conn, conn.dialect().firstRows(kSqlAutomaticoPDA, 1),
                     {QStringLiteral("PDA%") + SqlLike::literal(strEntidadeDestino)}))
            DatabaseError::raise(rs, conn);
        if (rs.isEOF())
            return false;
        const QVariant automatico = rs.value(0);
        rs.close();
        // "N" stops automatic requests only; one made by hand goes on. A Null or any other text,
        // even "n", lets both through.
        if (!automatico.isNull() && automatico.toString() == u"N" && blnPedidoAutomatico) {
            fecha();
            return false;
        }

        const QString vendedor = Orbo::SelectCampo_str(QStringLiteral("Clientes"), QStringLiteral("Vendedor"),
                                                       QStringLiteral("Codigo"), strEntidadeDestino, {}, principal);
        if (vendedor.trimmed().isEmpty())
            return false;
        // Tested before the job is requested, so a salesman without a configuration row never sets
        // it off.
        if (Orbo::SelectCampo_str(QStringLiteral("PDA_Config"), QStringLiteral("Vendedor"), QStringLiteral("Vendedor"),
                                  vendedor, {}, principal)
                .trimmed()
                .isEmpty())
            return false;

        // The salesman's job: refused while one of it is pending or running,
        // so two exports of a salesman never fill the tables at once.
        const QString tarefa = TarefaPDA_str(Session::instance().strCodigoEmpresa, vendedor);
        const JobRunner::Request pedido = JobRunner::start(tarefa);
        // Busy ends quietly because the other export is already at work. Unknown and Failed are
        // thrown, so they reach the error box through the handlers below.
        switch (pedido.outcome) {
        case JobRunner::Outcome::Accepted:
            break;
        case JobRunner::Outcome::Busy:
            return false;
        case JobRunner::Outcome::Unknown:
            throw FalhaExportacao{ErrorInfo(ErrorInfo::kItemNotFound, kTarefaPDADesconhecida.arg(tarefa))};
        case JobRunner::Outcome::Failed:
            throw FalhaExportacao{ErrorInfo(ErrorInfo::kProviderUnspecified, pedido.error)};
        }

        ampulheta.emplace();
        legenda = QStringLiteral("Enviando dados para PDA via TCN (Vendedor->") + vendedor + u')';
        mostra(QStringLiteral("Preparando Informação (Job)"), 0);
        // The work tables may be read only after this returns Finished; before that they could
        // hold the previous or a half-written set of rows.
        const JobRunner::WaitResult fim = JobRunner::wait(conn, pedido.id);
        if (fim.outcome != JobRunner::WaitOutcome::Finished) {
            // The texts are filled with the two-argument arg, which replaces both marks in one
            // pass, so a "%1" inside the job's error stays as it is. The wait is given in minutes
            // with a decimal comma: 90 seconds reads "1,5".
            const QString mensagem =
                fim.outcome == JobRunner::WaitOutcome::Failed
                    ? kTarefaPDATerminouComErro.arg(tarefa, fim.error)
                    : kTarefaPDASemFim.arg(tarefa, QString::number(JobRunner::maximumWait() / 60.0, 'g', 6).replace(u'.', u','));
            // The progress and the hourglass go first, since the message waits for the user.
            fecha();
            ampulheta.reset();
            Dialogs::message(MessageIcon::Critical, mensagem);
            return false;
        }

        mostra(QStringLiteral("Tabela de Configurações"), 1);
        const ArquivoPDA::Variante *variante = ArquivoPDA::DaTransaccao(strTransaccaoDestino);
        // A transaction type outside the three variants writes and queues nothing; the result
        // stays false and no message appears.
        if (variante) {
            // The whole text is gathered before the file is opened, so a failed read or an
            // overflowing field leaves no partial file and queues nothing.
            QString conteudo;
            const auto porLinha = [] { Orbo::prgMenu_Value(); };
            for (const ArquivoPDA::Tipo &tipo : variante->tipos) {
                if (tipo.umaLinha) {
                    conteudo += ArquivoPDA::Texto_str(conn, tipo, vendedor);
                    continue;
                }
                // The count comes before the reading because it sets the length of the menu's bar,
                // which porLinha then advances once per row.
                const long contagem = ArquivoPDA::Conta_lng(tipo, vendedor, &conn);
                mostra(ArquivoPDA::Legenda_str(tipo, contagem), valor + 1);
                Orbo::prgMenu(true, contagem);
                conteudo += ArquivoPDA::Texto_str(conn, tipo, vendedor, porLinha);
            }
            mostra(QStringLiteral("Enviando Ficheiros"), valor + 1);
            // Every line starts with its letter, so the text is blank only when no kind returned a
            // row.
            if (!conteudo.trimmed().isEmpty()) {
                const QString caminho = QDir(PrivateFiles::temporaryFolder()).filePath(variante->ficheiro);
                // The bytes go to a temporary file that replaces the target at commit, so a failed
                // write leaves an earlier file as it was. It is not opened in text mode, as the
                // lines already end in CR LF.
                QSaveFile ficheiro(caminho);
                if (!ficheiro.open(QIODevice::WriteOnly) || ficheiro.write(ArquivoPDA::Bytes(conteudo)) < 0
                    || !ficheiro.commit())
                    throw FalhaExportacao{
                        ErrorInfo(ErrorInfo::kPathFileAccess,
                                  kFicheiroPDANaoGravado.arg(QDir::toNativeSeparators(caminho)))};
                if (QFileInfo::exists(caminho)) {
                    FilaTCN::DadosFicheiro dados;
                    dados.strTipoTrans = strTransaccaoDestino;
                    dados.strTexto = variante->textoFila;
                    // The queue gets the client's ID_TarvoComNet, not the code the caller passed.
                    dados.strCodigoEntidade = identidade;
                    dados.strCliFor = QStringLiteral("C");
                    dados.blnModuloVendedores = false;
                    const FilaTCN::AnexosFicheiro anexos{caminho, variante->ficheiro, {}, {}};
                    // The queue's answer: a file the queue refused was not sent.
                    resultado = FilaTCN::Gera_Ficheiro_bln(tarvoComNet, dados, anexos, nullptr);
                }
            }
            mostra(QStringLiteral("Fim de Envio"), kMaximoBarra);
        }
    } catch (const DatabaseError &erro) {
        ErrorReporter::report(erro.error(), kTitulo, kOperacao);
    } catch (const CampoRegistoError &erro) {
        ErrorReporter::report(ErrorInfo(ErrorInfo::kProviderUnspecified, erro.mensagem()), kTitulo, kOperacao);
    } catch (const FalhaExportacao &falha) {
        ErrorReporter::report(falha.erro, kTitulo, kOperacao);
    }
    // Reached after a full run and after each handled error. An exception leaves resultado false,
    // as it is set only by the queue's answer.
    fecha();
    return resultado;
}

// Applies the same row limit as the export does, so the statement listed is the one that runs on
// this dialect.
QStringList ExportacaoPDA::InstrucoesTabelaPDA(const SqlDialect &dialect)
{
    return {dialect.firstRows(kSqlAutomaticoPDA, 1)};
}

} // namespace wk
