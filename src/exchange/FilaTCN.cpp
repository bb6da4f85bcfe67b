// The queue writer: one exchange record, enciphered, as one new row of
// FicheirosEnviar in the exchange database.
#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/FileFieldError.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/AnexoFicheiro.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/ConstrutoresTCN.h"
#include "exchange/FilaTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "exchange/LigacaoFilaTCN.h"
#include "exchange/RelatorioExportacao.h"
#include "platform/DateText.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>

namespace wk {

// Ordering by NumRegisto makes "the first row" the same one on each read, should the table hold
// several.
const QString FilaTCN::kInstrucaoIdentidade =
    QStringLiteral("SELECT Codigo, Contribuinte FROM TarvoComNet_Config ORDER BY NumRegisto");
const QString FilaTCN::kInstrucaoDescricaoEnvia =
    QStringLiteral("SELECT DescricaoEnvia FROM TarvoComNet_TiposTransaccoes WHERE Codigo = ? ORDER BY NumRegisto");
const QString FilaTCN::kAbrindoConfiguracoes = QStringLiteral("Abrindo Configurações ...");
const QString FilaTCN::kConfiguracoesInvalidas = QStringLiteral("Configurações Gerais da TarvoComNet Inválidas!");
const QString FilaTCN::kCarregandoDados = QStringLiteral("Carregando Dados...");
const QString FilaTCN::kFimCarregamento = QStringLiteral("Fim de Carregamento de Dados...");
const QString FilaTCN::kLigacaoBaseDados = QStringLiteral("Ligação à Base de Dados TarvoComNet ...");
const QString FilaTCN::kProcessoConcluido = QStringLiteral("Processo concluido.");
const QString FilaTCN::kRegistoSemDados = QStringLiteral("Processo não concluido. Registo sem Dados");

namespace {

// The types whose receiver is the entity's code before the builder runs.
bool receptorDaEntidade(const QString &codigo)
{
    // For a code outside this list the receiver starts empty, so the builder has to set it or the
    // record is refused as having no data.
    static const QStringList codigos{QStringLiteral("5014"), QStringLiteral("5016"), QStringLiteral("5019"),
                                     QStringLiteral("5020"), QStringLiteral("5025")};
    return codigos.contains(codigo);
}

// The company's exchange identity: the first row of TarvoComNet_Config.
// False when there is none or its Codigo is Null; a failing read throws.
bool leIdentidade(QString &codigo, QString &contribuinte)
{
    Connection &principal = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(principal, FilaTCN::kInstrucaoIdentidade, QVariantList{}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, principal);
    // Only a Null Codigo is caught here. An empty one passes and is stopped later, when the writer
    // finds the trimmed sender empty.
    if (rs.isEOF() || rs.isNull(QStringLiteral("Codigo")))
        return false;
    codigo = rs.text(QStringLiteral("Codigo"));
    contribuinte = rs.text(QStringLiteral("Contribuinte"));
    return true;
}

// The INSERT of one queue row, with the attachment columns that are sent.
QString instrucaoFila(bool anexo1, bool anexo2)
{
    // The order of these 19 names is a contract with the value list in Gera_Ficheiro_bln: values
    // are bound by position, so a column added or moved here must be added or moved there too.
    QStringList colunas{QStringLiteral("Emissor"),      QStringLiteral("Contribuinte"),
                        QStringLiteral("Receptor"),     QStringLiteral("Data"),
                        QStringLiteral("NumDocumento"), QStringLiteral("Tipo"),
                        QStringLiteral("Conteudo"),     QStringLiteral("Enviada"),
                        QStringLiteral("EnviadaData"),  QStringLiteral("EnviadaNomeFicheiro"),
                        QStringLiteral("Modulo"),       QStringLiteral("DataEntrega"),
                        QStringLiteral("HoraEntrega"),  QStringLiteral("Utilizador"),
                        QStringLiteral("Resposta"),     QStringLiteral("DataSys"),
                        QStringLiteral("Tentativas"),   QStringLiteral("NomeFicheiro1"),
                        QStringLiteral("NomeFicheiro2")};
    if (anexo1)
        colunas << QStringLiteral("Anexo1");
    if (anexo2)
        colunas << QStringLiteral("Anexo2");
    // The marks are counted from the columns, so they follow the optional attachments: 19 without
    // any, 20 with one, 21 with both.
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO FicheirosEnviar (%1) VALUES (%2)")
        .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

} // namespace

// Works in a fixed order: identity, builder, checks, connection, attachments, INSERT. The exchange
// database is not opened until the record is known to have content, and the INSERT comes last, so
// an earlier failure leaves no row behind. `dados` is changed in place and keeps the sender,
// description, receiver and the builder's changes even when the result is false.
bool FilaTCN::Gera_Ficheiro_bln(TarvoComNet &tarvoComNet, DadosFicheiro &dados, const AnexosFicheiro &anexos,
                                RelatorioExportacao *relatorio)
{
    // Stands in when the caller gives no report, so the steps below can write to `r` without
    // testing for null.
    RelatorioExportacao silencioso;
    RelatorioExportacao &r = relatorio ? *relatorio : silencioso;
    WaitCursor ocupado;
    // Declared outside the try block because the failure path after the handlers still needs it.
    LigacaoFilaTCN fila;
    try {
        r.start(kAbrindoConfiguracoes);
        QString contribuinte;
        if (!leIdentidade(dados.strEmissor, contribuinte)) {
            r.append(kConfiguracoesInvalidas);
            return false;
        }

        r.record(QString());
        r.append(kCarregandoDados);
        dados.strDescricao = LeituraEmpresaTCN::PrimeiroValor_str(kInstrucaoDescricaoEnvia, {dados.strTipoTrans});
        // `dados` belongs to the caller and may carry a receiver from before. Clearing it keeps
        // that value from addressing this record.
        dados.strReceptor.clear();
        if (receptorDaEntidade(dados.strTipoTrans))
            dados.strReceptor = dados.strCodigoEntidade;
        QString registo;
        // A code without a builder leaves `registo` empty, which ends in the same refusal as a
        // builder that wrote nothing.
        if (const ConstrutoresTCN::Construtor construtor = ConstrutoresTCN::ConstrutorDe(dados.strTipoTrans))
            registo = construtor(tarvoComNet, dados);
        // The record is reported before it is checked, so the report shows it even when it is then
        // refused.
        r.record(registo);

        // These trimmed copies serve the checks only; the queue row takes the fields as the
        // builder laid them out, padding included.
        const QString emissor = dados.strEmissor.trimmed();
        const QString receptor = dados.strReceptor.trimmed();
        // A company may not send to itself except with type 9000. Sender "ABC" padded to ten
        // characters and receiver "abc" count as equal, since padding and case are ignored. Type
        // 9000 still needs a sender and a receiver. Emptying the record sends each of these cases
        // through the one refusal below.
        if ((dados.strTipoTrans != QLatin1String("9000") && receptor.compare(emissor, Qt::CaseInsensitive) == 0)
            || emissor.isEmpty() || receptor.isEmpty() || dados.strTipoTrans.trimmed().isEmpty())
            registo.clear();
        if (registo.trimmed().isEmpty()) {
            r.append(kRegistoSemDados);
            r.red();
            return false;
        }

        r.append(kFimCarregamento);
        r.append(kLigacaoBaseDados);
        // The session keeps the exchange connection between records.
        if (!fila.abre())
            return false;

        // Same order as the columns in instrucaoFila, counted from 0: Emissor is 0, Conteudo 6,
        // Utilizador 13. The content is enciphered here, after the checks, which need the plain
        // text.
        QVariantList valores{dados.strEmissor,
                             contribuinte,
                             dados.strReceptor,
                             DateText::toStorage(Clock::today()),
                             dados.strNumeroDOC,
                             dados.strTipoTrans,
                             EDiv::instance().Encrypt_Novo(registo),
                             QStringLiteral("N"),
                             QString(),
                             QString(),
                             2,
                             QString(),
                             QString(),
                             Session::instance().strCodigoUtilizador,
                             0,
                             QVariant(),
                             0,
                             anexos.strNomeFicheiro1,
                             anexos.strNomeFicheiro2};
        // Position of DataSys in the list above, where a null QVariant holds its place. It must
        // move with the column if anything is inserted before it.
        constexpr int kDataSys = 15;
        // An empty path adds no value, just as its flag below adds no column. With only the second
        // file given, its bytes land at position 19, where instrucaoFila then puts Anexo2. The
        // file names are bound in either case.
        for (const QString &caminho : {anexos.strAnexo1, anexos.strAnexo2}) {
            if (caminho.isEmpty())
                continue;
            AnexoFicheiro anexo;
            EDiv::FileToBlob(caminho, anexo, EDiv::kBlobThreshold);
            valores << anexo.bytes();
        }
        const QString instrucao = instrucaoFila(!anexos.strAnexo1.isEmpty(), !anexos.strAnexo2.isEmpty());
        if (!fila.grava(instrucao, valores, kDataSys))
            return false;

        r.append(kProcessoConcluido);
        return true;
    } catch (const DatabaseError &e) {
        // Each handler reports its reason and falls through to the release below. The early
        // returns above bypass it, so a record refused for lack of data does not drop the
        // session's exchange connection, while a builder that throws does.
        r.failure(e.error());
    } catch (const FileFieldError &e) {
        r.failure(e.error());
    } catch (const CampoRegistoError &e) {
        r.failure(ErrorInfo(0, e.mensagem()));
    } catch (const std::exception &e) {
        // The general handler stands last so that the specific ones are tried first. It has only
        // the what() text to give, with error number 0.
        r.failure(ErrorInfo(0, QString::fromLocal8Bit(e.what())));
    }
    // A connection that failed is not kept.
    fila.larga();
    return false;
}

} // namespace wk
