/*
 * Sends one e-mail over SMTP behind a modal progress window. SendMail stores its arguments, marks
 * a run as due and opens the dialog; showing it queues run, which lists the attachments, builds
 * the message and hands it to SmtpMailSender. Each way out of a started run goes through finish,
 * which closes the dialog and leaves 0 for sent or 1 for anything else as SendMail's return value.
 * The work holds the window's own thread, so run processes events between steps, and the Cancel
 * button just raises m_cancel for run to notice.
 */
#include "print/frmSendMail.h"

#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Twips.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "print/SmtpMailMessage.h"
#include "print/SmtpMailSender.h"
#include "print/SmtpSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace wk {

namespace {

constexpr int kBarMaximum = 10;

QPointer<frmSendMail> &shared()
{
    static QPointer<frmSendMail> window;
    return window;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

// A file pattern as a whole-name expression: only * and ? are wildcards.
QRegularExpression patternExpression(const QString &pattern)
{
    // Each other character is escaped, so "*.pdf" becomes ".*\.pdf": anchored and ignoring case,
    // it accepts "Fatura.PDF" but not "fatura.pdf.bak".
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

frmSendMail::frmSendMail(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSendMail"));
    setWindowTitle(QStringLiteral("Tarvo - SMTP"));

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setFrameShape(QFrame::Box);
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    QPalette blue = lblInfo->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblInfo->setPalette(blue);
    place(lblInfo, 120, 120, 5415, 495);

    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->setRange(0, kBarMaximum);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);
    place(prgBar, 120, 720, 5415, 255);

    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    place(cmdCancelar, 2040, 1080, 1575, 375);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmSendMail::cmdCancelar_Click);

    setFixedSize(Twips::toPixels(5655), Twips::toPixels(1575));
}

frmSendMail *frmSendMail::instance()
{
    QPointer<frmSendMail> &window = shared();
    // A live pointer is not enough: the window must also still be listed in LoadedForms, otherwise
    // a new one takes its place.
    if (!window || !LoadedForms::all().contains(window.data()))
        window = new frmSendMail;
    return window;
}

bool frmSendMail::isLoaded()
{
    const QPointer<frmSendMail> &window = shared();
    return window && LoadedForms::all().contains(window.data());
}

void frmSendMail::Unload()
{
    if (isLoaded())
        LoadedForms::unload(shared().data());
    shared().clear();
}

short frmSendMail::SendMail(const QString &mstrSMTPServer, const QString &mstrTO, const QString &mstrFrom,
                            const QString &mstrSubject, const QString &mstrText, const QString &mstrCC,
                            const QString &mstrAttachPath, const QString &mstrAttachPattern, const QString &uID,
                            const QString &Pwd, bool RequestReceipt, const QString &ReceiptAddress)
{
    m_server = mstrSMTPServer;
    m_to = mstrTO;
    m_from = mstrFrom;
    m_subject = mstrSubject;
    m_text = mstrText;
    m_cc = mstrCC;
    m_attachPath = mstrAttachPath;
    m_attachPattern = mstrAttachPattern;
    m_login = uID;
    m_password = Pwd;
    m_requestReceipt = RequestReceipt;
    m_receiptAddress = ReceiptAddress;
    // Failure is the starting value, so a window that closes before finish runs reports 1. The run
    // must be marked due before exec, because showEvent tests that state.
    m_result = 1;
    m_runState = RunDue;
    Dialogs::exec(*this);
    // A window closed before its run began sends nothing later.
    m_runState = RunOver;
    // The display names serve a single send, so nameAttachment has to be called again before each
    // SendMail that needs them.
    m_attachmentNames.clear();
    return m_result;
}

void frmSendMail::nameAttachment(const QString &fileName, const QString &name)
{
    // The key is the bare file name as listFiles returns it, without the folder; a file with no
    // entry yields an empty name when it is attached.
    m_attachmentNames.insert(fileName, name);
}

// Returns false only when the folder is empty, missing or unreadable; a folder without matches
// returns true with an empty list. Patterns are separated by semicolons and trimmed, so "*.pdf;
// *.xml" gives two, and a pattern of only blanks or semicolons matches nothing.
bool frmSendMail::listFiles(const QString &folder, const QString &pattern, QStringList *names)
{
    names->clear();
    const QDir dir(folder);
    // An empty path is refused explicitly because QDir would take it as the current directory.
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    QList<QRegularExpression> expressions;
    for (const QString &part : pattern.split(u';', Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            expressions.append(patternExpression(part.trimmed()));
    }
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        for (const QRegularExpression &expression : std::as_const(expressions)) {
            if (expression.match(entry).hasMatch()) {
                names->append(entry);
                // Stops at the first matching pattern, so a file that fits two of them is listed
                // once.
                break;
            }
        }
    }
    return true;
}

void frmSendMail::cmdCancelar_Click()
{
    m_cancel = true;
}

void frmSendMail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The run is queued rather than called here: exec shows the window before it enters its event
    // loop, and the done() that ends the run has to happen inside that loop. If the window is
    // shown twice, run checks the same state again and starts once.
    if (m_runState == RunDue && !m_running)
        QTimer::singleShot(0, this, &frmSendMail::run);
}

void frmSendMail::closeEvent(QCloseEvent *event)
{
    // While run is on the stack the window has to stay, since run goes on using its members after
    // processing events.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmSendMail::reject()
{
    // Escape is also ignored between the request and the start of the run, when m_running is not
    // yet set.
    if (!m_running && m_runState != RunDue)
        QDialog::reject();
}

void frmSendMail::status(const QString &text)
{
    lblInfo->setText(text);
    // Paints at once, because the steps that follow can block the event loop before a normal
    // update is drawn.
    lblInfo->repaint();
}

void frmSendMail::step()
{
    // Capped at the maximum, as each attachment adds a step. Three steps come before the first
    // file, so the bar is full at the seventh, and further files leave it there.
    prgBar->setValue(std::min(prgBar->value() + 1, kBarMaximum));
}

void frmSendMail::critical(const QString &text)
{
    Dialogs::message(MessageIcon::Critical, text);
}

void frmSendMail::finish(short result)
{
    // The state is settled before done(), so the guards in closeEvent and reject no longer hold
    // the window open.
    m_result = result;
    m_runState = RunOver;
    unsetCursor();
    m_running = false;
    done(result == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Failures end here too, after their message, so the caller gets 1 both for an error and for a
// cancelled send.
void frmSendMail::cancelRun()
{
    m_runState = RunOver;
    status(QStringLiteral("Cancelando Mensagem.."));
    step();
    finish(1);
}

void frmSendMail::run()
{
    if (m_runState != RunDue || m_running)
        return;
    m_running = true;
    EDiv::CenterForm(this);
    setCursor(Qt::WaitCursor);
    // The button keeps the normal pointer under the window's wait cursor, as it can still be
    // clicked during the run.
    cmdCancelar->setCursor(Qt::ArrowCursor);
    m_cancel = false;
    setWindowTitle(QStringLiteral("Tarvo - SMTP (") + m_server + u')');
    lblInfo->setFrameShape(QFrame::NoFrame);
    prgBar->setRange(0, kBarMaximum);
    // The instance can serve several sends, so the bar restarts from zero each time.
    prgBar->setValue(0);
    step();

    QStringList files;
    // A blank pattern means no attachments, and the folder is then not examined at all. Otherwise
    // the folder is checked before any message is built.
    if (!m_attachPattern.trimmed().isEmpty() && !listFiles(m_attachPath, m_attachPattern, &files)) {
        m_runState = RunOver;
        unsetCursor();
        critical(QString::number(ErrorInfo::kPathNotFound) + u'\r'
                 + PesquisaTabelas::TextoErros(ErrorInfo::kPathNotFound) + QStringLiteral(": ") + m_attachPath);
        finish(1);
        return;
    }
    QCoreApplication::processEvents();
    repaint();
    step();

    status(QStringLiteral("Inicializando Mensagem.."));
    // The stored settings supply whatever the call does not: server, login and password are
    // replaced by SendMail's arguments.
    SmtpSettings settings = SmtpSettings::load();
    settings.server = m_server;
    settings.login = m_login;
    settings.password = m_password;
    SmtpMailMessage message;
    message.setTo(m_to);
    message.setCc(m_cc);

    if (m_from.trimmed().isEmpty()) {
        critical(QStringLiteral("Tem que introduzir um email origem!."));
        cancelRun();
        return;
    }
    message.setFrom(m_from.trimmed());
    if (!m_subject.trimmed().isEmpty())
        message.setSubject(m_subject.trimmed());
    // Blankness is judged on the trimmed text, but the body is passed untrimmed, so its own
    // leading and trailing line breaks survive; the subject is trimmed.
    if (!m_text.trimmed().isEmpty())
        message.setText(m_text);

    if (!m_attachPattern.trimmed().isEmpty()) {
        status(QStringLiteral("Inserindo anexos..."));
        step();
        const QDir folder(m_attachPath);
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (m_cancel) {
                cancelRun();
                return;
            }
            status(QStringLiteral("Enviando Ficheiro(s) (%1/%2) %3").arg(i + 1).arg(files.size()).arg(files.at(i)));
            step();
            // A click on Cancel is delivered here, hence the second test of m_cancel before the
            // file is read. The test at the top of the loop catches clicks delivered earlier.
            QCoreApplication::processEvents();
            const QString path = folder.filePath(files.at(i));
            if (m_cancel) {
                cancelRun();
                return;
            }
            // A file that has disappeared since the listing is passed over; one that exists but
            // cannot be attached ends the run.
            if (QFileInfo::exists(path) && !message.attachFile(path, m_attachmentNames.value(files.at(i)))) {
                critical(QStringLiteral("Não foi possível anexar o ficheiro ") + path);
                cancelRun();
                return;
            }
        }
    }

    status(QStringLiteral("Codificando Mensagem..."));
    QCoreApplication::processEvents();
    if (m_requestReceipt)
        message.requestReceipt(m_receiptAddress.isEmpty() ? m_to : m_receiptAddress);

    status(QStringLiteral("Efetuando a Ligação..."));
    step();
    bool sending = false;
    SmtpMailSender sender(settings);
    // The sender calls this back during the transfer. The sending flag lets the status and the bar
    // change once, at the first upload report, however many follow. Processing events lets a click
    // on Cancel arrive, and the callback then returns false to stop the sender.
    const SmtpMailSender::Outcome outcome = sender.send(message, [this, &sending](bool uploading) {
        if (uploading && !sending) {
            sending = true;
            status(QStringLiteral("Enviando Mensagem..."));
            step();
        }
        QCoreApplication::processEvents();
        return !m_cancel;
    });
    switch (outcome) {
    case SmtpMailSender::Outcome::Sent:
        break;
    case SmtpMailSender::Outcome::ConnectFailed:
        critical(QStringLiteral("Não foi possível conectar ao servidor!"));
        cancelRun();
        return;
    case SmtpMailSender::Outcome::EncodeFailed:
        critical(QStringLiteral("Erro ao codificar a mensagem!"));
        cancelRun();
        return;
    case SmtpMailSender::Outcome::SendFailed:
        critical(QStringLiteral("Não foi possível enviar a mensagem!"));
        cancelRun();
        return;
    case SmtpMailSender::Outcome::Cancelled:
        cancelRun();
        return;
    }
    status(QStringLiteral("Desligando..."));
    // Fills the bar whatever the count so far: with three attachments it has reached 8 of 10 once
    // uploading is reported.
    prgBar->setValue(kBarMaximum);
    finish(0);
}

} // namespace wk
