/*
 * Runs three confirmed commands on company databases: detaching one, importing one from a folder
 * and attaching a detached one again. Each opens its own catalogue connection, reports progress
 * through a signal and, on success, shows a message and calls the list refresher if one was given.
 * Import and reopening share the manual chooser and the name check, whereas deactivation builds
 * the name from the selected row's code. Deactivation copies an identity into the server's master
 * before detaching, and import copies it back out after attaching. Pending events are processed in
 * mid-command, so other handlers can run before a command returns.
 */
#include "session/UtilitariosEmpresas.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/db/ServerCatalog.h"
#include "session/ServerList.h"
#include "session/frmCaminho.h"
#include "session/frmEmpresaManual.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantList>

#include <exception>

namespace wk {

const QString UtilitariosEmpresas::kSeccaoPasta = QStringLiteral("PathVendedores");
const QString UtilitariosEmpresas::kChavePasta = QStringLiteral("Campo1");

namespace {

const QVariantList kNaoSim{QStringLiteral("Não"), QStringLiteral("Sim")};
// The answer is compared as a 1-based position in kNaoSim: "Não" is 1 and "Sim" is 2. Any answer
// other than 2 counts as a refusal.
constexpr int kSim = 2;

// The confirmation of a command, kept in the session as every confirmation is.
bool confirma(const QString &pergunta)
{
    Session &s = Session::instance();
    s.intRespostaAlert = EDiv::instance().Alert(pergunta, kNaoSim);
    return s.intRespostaAlert == kSim;
}

void mensagensPendentes()
{
    // The commands hold the calling thread, so without this the status label could not repaint
    // until they ended. It also delivers queued user input, so code after a call cannot assume
    // that nothing else has run.
    QCoreApplication::processEvents();
}

// A failure raised inside the identity's copy, as its caller reports it.
QString descricaoDe(const std::exception &erro)
{
    // A database error carries its own description; any other exception offers only what(), read
    // in the local 8-bit encoding.
    if (const auto *db = dynamic_cast<const DatabaseError *>(&erro))
        return db->error().description();
    return QString::fromLocal8Bit(erro.what());
}

// Copies the company's data-exchange identity into (true) or out of (false)
// the server's master; the description of a failure it passes on, or none.
std::optional<QString> copiaIdentidade(bool paraMaster, const QString &servidor, const QString &login,
                                       const QString &password, const QString &passwordGuardada,
                                       const QString &codigo)
{
    try {
        // Failure arrives as an exception and leaves as a value. Callers must test whether the
        // optional holds something, not whether the text is empty, because an empty description is
        // still a failure.
        Orbo::instance().TCN_Rasto(paraMaster, servidor, login, password, passwordGuardada, codigo);
    } catch (const std::exception &erro) {
        return descricaoDe(erro);
    }
    return std::nullopt;
}

} // namespace

// The window is also the QObject parent, so a non-null window deletes this object along with
// itself.
UtilitariosEmpresas::UtilitariosEmpresas(QWidget *janela, std::function<void()> actualizarLista)
    : QObject(janela), m_janela(janela), m_actualizarLista(std::move(actualizarLista))
{
}

bool UtilitariosEmpresas::abreCatalogo(ServerCatalog &master, const QString &servidor, const QString &login,
                                       const QString &password, const QString &tipo, int connectionTimeout)
{
    if (master.open(servidor, login, password, tipo, 0, connectionTimeout))
        return true;
    // The refusal is shown here, so callers simply stop or try again without adding their own
    // failure box.
    Orbo::ReportaFalhaLigacao(master.lastError(), servidor);
    return false;
}

std::optional<QString> UtilitariosEmpresas::nomeRecusado(const QString &baseDados)
{
    // No value means the name is accepted. This sense lets the commands store a refusal directly
    // as their failure text.
    if (ServerCatalog::isCompanyDatabaseName(baseDados))
        return std::nullopt;
    return QStringLiteral("invalid database name \"%1\"").arg(baseDados);
}

// ---- deactivation -----------------------------------------------------------

bool UtilitariosEmpresas::Desactivar(const std::optional<Linha> &linha)
{
    if (!confirma(QStringLiteral("Confirma a Desactivação da Empresa?")))
        return false;
    // The confirmation comes first, so having no selected row is reported only after the user has
    // agreed, as a failure without detail.
    if (!linha) {
        falhaDesactivar({});
        return false;
    }
    Session &s = Session::instance();
    const QString nome = ServerCatalog::companyDatabaseName(linha->codigo);
    s.strCodigoEmpresa = linha->codigo;
    // Always with the server's own logins, whatever the entry's type.
    const QString sql = QStringLiteral("SQL");
    const QString password = ServerList::decipher(linha->password);

    ServerCatalog master;
    {
        const WaitCursor busy;
        if (!abreCatalogo(master, linha->servidor, linha->login, password, sql, 60))
            return false;
    }
    // Has to come before the detach, after which the company's database can no longer be read. The
    // row's password is passed in its stored form with the plain one left empty; Importar() does
    // the reverse with the chooser's password.
    if (const std::optional<QString> falha =
            copiaIdentidade(true, linha->servidor, linha->login, QString(), linha->password, linha->codigo)) {
        master.close();
        falhaDesactivar(*falha);
        return false;
    }

    // Ends in one of three ways: a successful detach, an error other than "in use", or the
    // twentieth try. With 5 seconds of waiting in each, a database that stays in use takes at
    // least 100 seconds to be given up.
    for (int tentativa = 1;; ++tentativa) {
        {
            const WaitCursor busy;
            // A connection into the database keeps it in use, so the session's connections are
            // closed on every try and not just the first: events processed between tries may have
            // opened them again.
            s.FechaLigacoes();
            mensagensPendentes();
            emit estado(QString::number(tentativa) + QStringLiteral("ª Tentativa"));
            mensagensPendentes();
            // The catalogue's connection is dropped for the wait and opened afresh afterwards,
            // this time with 30 seconds to connect instead of 60.
            master.close();
            EDiv::Espera(kEsperaTentativa);
            // A refused connection has shown the error box; the tries go on.
            if (abreCatalogo(master, linha->servidor, linha->login, password, sql, 30)) {
                if (Orbo::instance().Sp_Detach_Db(master, nome)) {
                    emit estado(QString());
                    master.close();
                    break;
                }
                // Only a database in use is worth another try.
                if (master.lastError().number() != ErrorInfo::kDatabaseInUse) {
                    // Copied before close(), so the message does not depend on what closing does
                    // to the catalogue's last error.
                    const QString descricao = master.lastError().description();
                    master.close();
                    falhaDesactivar(descricao);
                    return false;
                }
            }
        }
        // Stands outside the block above so that the wait cursor is gone before the box appears.
        // Reached after a database in use and after a refused connection alike, and reported
        // without detail.
        if (tentativa == kTentativas) {
            master.close();
            falhaDesactivar({});
            return false;
        }
    }
    Dialogs::message(MessageIcon::Information, QStringLiteral("A empresa já está Desactivada"));
    mensagensPendentes();
    if (m_actualizarLista)
        m_actualizarLista();
    return true;
}

void UtilitariosEmpresas::falhaDesactivar(const QString &descricao)
{
    Dialogs::message(MessageIcon::Critical, QStringLiteral("Não foi possível Desactivar a empresa\r\nTente Novamente\r")
                                                + descricao);
    emit estado(QString());
}

// ---- import -------------------------------------------------------------------

bool UtilitariosEmpresas::Importar()
{
    if (!confirma(QStringLiteral("Confirma a Importação da Empresa?")))
        return false;
    // Offers the folder remembered from the last successful import as the starting value.
    QString pasta = frmCaminho::Pedir(SettingsStore::value(SettingsStore::kProgramArea, kSeccaoPasta, kChavePasta),
                                      m_janela);
    mensagensPendentes();
    if (pasta.trimmed().isEmpty()) {
        falhaReabrir({});
        emit estado(QString());
        return false;
    }
    // Makes the folder end in a slash before it goes to the import: "/dados" becomes "/dados/",
    // and "/dados/" stays as it is.
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    mensagensPendentes();

    QString baseDados, servidor, login, password;
    ServerCatalog master;
    if (!escolheEmpresa(master, baseDados, servidor, login, password))
        return false;

    std::optional<QString> falha;
    {
        const WaitCursor busy;
        baseDados = baseDados.trimmed();
        // The company code is the last four characters of the trimmed name, so a name ending in
        // 0012 gives "0012". It is used only in the last branch below, once the name has been
        // accepted and the files imported.
        const QString codigo = baseDados.right(4);
        // The name is checked before anything is sent to the server; a refused name skips the
        // import and the clean-up that goes with it.
        if (const std::optional<QString> recusa = nomeRecusado(baseDados)) {
            falha = recusa;
        } else if (!master.importDatabase(baseDados, pasta, [this](const QString &ficheiro) {
                       emit estado(QStringLiteral("Copiando ") + QFileInfo(ficheiro).fileName());
                       mensagensPendentes();
                   })) {
            // Never over a company the server has; what a failed import made
            // it has removed itself.
            falha = master.lastError().description();
        } else {
            emit estado(QStringLiteral("Efectuando Attach da ") + baseDados);
            emit estado(QStringLiteral("Crianto Estatísticas"));
            emit estado(QStringLiteral("Actualizando Estatísticas"));
            if (!master.updateStatistics(baseDados)) {
                // Taken before the drop further down, which works on the same catalogue and could
                // leave an error of its own.
                falha = master.lastError().description();
            } else {
                emit estado(QStringLiteral("Actualizando TCN"));
                // No value back leaves falha empty, which marks the import as complete; a
                // description leads to the drop below.
                falha = copiaIdentidade(false, servidor, login, password, QString(), codigo);
            }
            // A half-made import leaves nothing on the server: its files are
            // still in the folder.
            if (falha)
                master.dropCompanyDatabase(codigo);
        }
        if (!falha)
            emit estado(QString());
    }
    // The program goes on after a failed import.
    if (falha) {
        // The wait cursor's block has ended by now, so the box is shown with the normal pointer.
        falhaReabrir(*falha);
        emit estado(QString());
        master.close();
        return false;
    }
    master.close();
    Dialogs::message(MessageIcon::Information, QStringLiteral("Importação efectuada"));
    mensagensPendentes();
    if (m_actualizarLista)
        m_actualizarLista();
    // Saved only at the end of a successful import, so a failed one leaves the earlier folder as
    // the next suggestion.
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoPasta, kChavePasta, pasta);
    return true;
}

bool UtilitariosEmpresas::escolheEmpresa(ServerCatalog &master, QString &baseDados, QString &servidor,
                                         QString &login, QString &password)
{
    QString tipo;
    frmEmpresaManual::SeleccionarEmpresa_MANUAL(baseDados, tipo, servidor, login, password, m_janela);
    // The chooser answers through its reference arguments, and a blank server means that nothing
    // was chosen. The command then ends without a message.
    if (servidor.trimmed().isEmpty())
        return false;
    const WaitCursor busy;
    return abreCatalogo(master, servidor, login, password, tipo, 10);
}

// ---- reopening ----------------------------------------------------------------

bool UtilitariosEmpresas::Reabrir()
{
    if (!confirma(QStringLiteral("Confirma a reabertura da Empresa?")))
        return false;
    QString baseDados, servidor, login, password;
    ServerCatalog master;
    if (!escolheEmpresa(master, baseDados, servidor, login, password))
        return false;

    std::optional<QString> falha;
    {
        const WaitCursor busy;
        baseDados = baseDados.trimmed();
        // The order matters: a refused name never reaches reattachDatabase().
        if (const std::optional<QString> recusa = nomeRecusado(baseDados)) {
            falha = recusa;
        } else if (!master.reattachDatabase(baseDados)) {
            falha = master.lastError().description();
        } else {
            emit estado(QStringLiteral("Passo 1/5"));
            emit estado(QStringLiteral("Passo 2/5"));
            // When ISDesign() is true the statistics are skipped and the command still counts as
            // successful.
            if (!EDiv::ISDesign()) {
                emit estado(QStringLiteral("Passo 3/5"));
                // The reopened database is whole: a failure here keeps it.
                if (!master.updateStatistics(baseDados))
                    falha = master.lastError().description();
                else
                    emit estado(QStringLiteral("Passo 4/5"));
            }
        }
    }
    // The failure text has already been copied, so one close serves both outcomes.
    master.close();
    if (falha) {
        falhaReabrir(*falha);
        return false;
    }
    emit estado(QString());
    Dialogs::message(MessageIcon::Information,
                     QStringLiteral("Em condições normais, a empresa já está Operacional\r"));
    mensagensPendentes();
    if (m_actualizarLista)
        m_actualizarLista();
    return true;
}

void UtilitariosEmpresas::falhaReabrir(const QString &descricao)
{
    // Also used by Importar(). An empty description leaves just the fixed sentence.
    Dialogs::message(MessageIcon::Critical, QStringLiteral("Não foi possivel reabrir a empresa\r") + descricao);
}

} // namespace wk
