// PesquisaTabelas: the program-wide error box.
#include "lookup/PesquisaTabelas.h"

#include "common/Clock.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "platform/DateText.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"

namespace wk {

namespace {

// Turns an error number and its description into the text and title of a message box, and undoes
// the session's transaction around showing it. Erros is the centre: it calls DesfazTransaccao,
// builds the body with MensagemErros, which asks TextoErros for a known wording, and the title
// with TituloErros, shows the box and then calls DesfazTransaccao again. InstalaRelatorioErros
// routes the reports of ErrorReporter into that same method. The shared state lies in Session: the
// flag blnEmTransaccao and the connection connPrincipal.
const QChar kCR(13);

} // namespace

QString PesquisaTabelas::TextoErros(long lngNumeroERRO)
{
    // The hexadecimal labels are cast to int because they have to match negative numbers:
    // 0x80020005u becomes -2147352571, and the positive 2147614725 would miss it where long has 64
    // bits. Two labels of equal value do not compile, so a new literal must also differ from the
    // ErrorInfo constants.
    switch (lngNumeroERRO) {
    case ErrorInfo::kFileNotFound: return QStringLiteral("Ficheiro Não Encontrado");
    case ErrorInfo::kPathFileAccess: return QStringLiteral("Acesso negado ao Ficheiro");
    case ErrorInfo::kPathNotFound: return QStringLiteral("Caminho Inválido");
    case 91: return QStringLiteral("SetFocus/Variavel não está bem definida");
    case ErrorInfo::kInvalidUseOfNull: return QStringLiteral("Campo com conteúdo Nulo");
    case 1002: return QStringLiteral("Falha de Cálculo, Verifique a sintaxe");
    case ErrorInfo::kNoCurrentRecord:
        return QStringLiteral("Fim de Ficheiro e o registo não foi encontrado ou foi eliminado");
    case 3219: return QStringLiteral("Adicionar Novo Registo sem efectuar Update ");
    case ErrorInfo::kItemNotFound: return QStringLiteral("Campo Inexistente na Tabela ");
    case 3704: return QStringLiteral("Fecho de um objecto já Fechado");
    case 3705: return QStringLiteral("Abertura de um objecto já Aberto");
    case ErrorInfo::kObjectClosed: return QStringLiteral("Falha na Ligação à Base de Dados / Tabela ");
    case static_cast<int>(0x80020005u): return QStringLiteral("Conteúdo Não Suportado");
    case ErrorInfo::kProviderUnspecified:
        return QStringLiteral("Falha na Ligação ao Servidor ou não pode abrir mais Ligações na Transacção");
    case ErrorInfo::kProviderNoObject: return QStringLiteral("Tabela Inexistente ou Base de Dados");
    case static_cast<int>(0x80040E21u):
        return QStringLiteral("O Campo não Suporta este Formato (Tamanho,Tipo de Campo,...");
    case ErrorInfo::kProviderLoginFailed: return QStringLiteral("O Utilizador(Login) ou Password é Inválido!");
    case static_cast<int>(0x8004D013u): return QStringLiteral("Não pode abrir novamente a mesma transacção");
    case static_cast<int>(0x80040E07u):
        return QStringLiteral("Conteúdo não compatível com o campo [") + DateText::toScreen(Clock::today())
            + QStringLiteral("]");
    case ErrorInfo::kProviderTimeout: return QStringLiteral("Expirou o tempo da ligação/Execução");
    case ErrorInfo::kProviderSyntax: return QStringLiteral("Campo Inexistente na Tabela");
    // The empty string tells MensagemErros that the number has no wording of its own.
    default: return {};
    }
}

// Chooses between three layouts. A number with a wording shows that wording and leaves the number
// out; another nonzero number is printed, so 12345 with the description x ends in [ 12345 -> x ];
// zero shows the description alone.
QString PesquisaTabelas::MensagemErros(long lngNumeroERRO, const QString &strDescricaoERRO)
{
    const QString texto = TextoErros(lngNumeroERRO);
    const QString twoBreaks = QString(2, kCR);
    const QString fourBreaks = QString(4, kCR);
    if (!texto.trimmed().isEmpty())
        return QStringLiteral("Processo/Validação não Executado") + twoBreaks + texto + twoBreaks
            + QStringLiteral("[ ") + strDescricaoERRO + QStringLiteral(" ]");
    if (lngNumeroERRO != 0)
        return QStringLiteral("Ocorreu uma Falha no Sistema") + fourBreaks + QStringLiteral("[ ")
            + QString::number(lngNumeroERRO) + QStringLiteral(" -> ") + strDescricaoERRO + QStringLiteral(" ]");
    return QStringLiteral("Não foi possivel terminar o Processo") + fourBreaks + QStringLiteral("[ ")
        + strDescricaoERRO + QStringLiteral(" ]");
}

QString PesquisaTabelas::TituloErros(const QString &strCaptionForm, const QString &strOpcao)
{
    // An option of blanks counts as none. Caption Clientes with option Gravar gives Clientes ->
    // Gravar.
    if (strOpcao.trimmed().isEmpty())
        return strCaptionForm;
    return strCaptionForm + QStringLiteral(" -> ") + strOpcao;
}

void PesquisaTabelas::DesfazTransaccao()
{
    Session &session = Session::instance();
    if (!session.blnEmTransaccao)
        return;
    // Only a transaction that is really open is rolled back: the flag may be
    // set while the main connection is closed or has none.
    const std::shared_ptr<Connection> conn = session.connPrincipal;
    // The local shared_ptr keeps the connection alive through these calls, and its null test has
    // to come first.
    if (conn && conn->isOpen() && conn->inTransaction())
        conn->rollbackTrans();
    // Cleared even when nothing was rolled back, so the next call returns at once unless the flag
    // has been set again.
    session.blnEmTransaccao = false;
}

void PesquisaTabelas::Erros(long lngNumeroERRO, const QString &strDescricaoERRO, const QString &strCaptionForm,
                            const QString &strOpcao)
{
    // The failed transaction's locks go before the user reads the message.
    DesfazTransaccao();
    frmMsgINFORMA::Informacao(MensagemErros(lngNumeroERRO, strDescricaoERRO), QStringLiteral("C"),
                              TituloErros(strCaptionForm, strOpcao), QStringLiteral("MS Sans Serif"), false);
    // A transaction marked while the box was up (the timers keep running).
    DesfazTransaccao();
}

void PesquisaTabelas::Erros(const ErrorInfo &erro, const QString &strCaptionForm, const QString &strOpcao)
{
    Erros(erro.number(), erro.description(), strCaptionForm, strOpcao);
}

void PesquisaTabelas::InstalaRelatorioErros()
{
    // The instance is looked up at each report, not at installation. The strings arrive as
    // changeable references, but Erros takes them as const and leaves them as they were.
    ErrorReporter::install([](long number, QString &description, QString &caption, QString &option) {
        instance().Erros(number, description, caption, option);
    });
}

} // namespace wk
