#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;

namespace wk {

// The program's one e-mail sender: a small modal status window that builds
// the message (recipients, sender, subject, text, the attachments of a folder
// that match a pattern, a read-receipt request), sends it to the SMTP server
// in one transfer and shows each stage. Port, security and CA file come from
// the SMTP settings (SmtpSettings); server, login and password from the
// caller. "Cancelar" stays live the whole run: before each attachment and
// during the transfer. One shared instance, loaded on first use; the caller
// unloads it after SendMail:
//
//     const short result = frmSendMail::instance()->SendMail(server, to, from, subject, text, ...);
//     frmSendMail::Unload();
class frmSendMail : public QDialog
{
    Q_OBJECT

public:
    static frmSendMail *instance();
    static bool isLoaded();
    // Closes and drops the shared window.
    static void Unload();

    // Keeps the arguments and shows the window modally; the run takes place
    // as it shows and hides it again. 0 when the message went to the server,
    // non-zero otherwise (no sender, an attachment or the message that
    // cannot be made, no connection, a refused send, a cancel, an unexpected
    // error). A read receipt goes to ReceiptAddress, or to the recipients
    // text when that is empty.
    short SendMail(const QString &mstrSMTPServer, const QString &mstrTO, const QString &mstrFrom,
                   const QString &mstrSubject, const QString &mstrText, const QString &mstrCC = {},
                   const QString &mstrAttachPath = {}, const QString &mstrAttachPattern = {},
                   const QString &uID = {}, const QString &Pwd = {}, bool RequestReceipt = false,
                   const QString &ReceiptAddress = {});

    // The name under which the attachment file `fileName` of the folder goes
    // out instead of its own (one no file could carry); for the next
    // SendMail only.
    void nameAttachment(const QString &fileName, const QString &name);

    // The files of `folder` whose names match `pattern` (names and the
    // wildcards * and ?, several patterns apart by ";", any case), in name
    // order; false when the folder cannot be listed.
    static bool listFiles(const QString &folder, const QString &pattern, QStringList *names);

    QLabel *lblInfo = nullptr;
    QProgressBar *prgBar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cmdCancelar_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes nothing: the run ends the window.
    void reject() override;

private:
    explicit frmSendMail(QWidget *parent = nullptr);

    void run();
    void status(const QString &text);
    void step();
    void critical(const QString &text);
    // The end of a run: run state 2, normal pointer, window hidden.
    void finish(short result);
    void cancelRun();

    enum RunState : short { RunDue = 1, RunOver = 2 };

    QString m_server;
    QString m_to;
    QString m_from;
    QString m_subject;
    QString m_text;
    QString m_cc;
    QString m_attachPath;
    QString m_attachPattern;
    QHash<QString, QString> m_attachmentNames;
    QString m_login;
    QString m_password;
    bool m_requestReceipt = false;
    QString m_receiptAddress;
    short m_runState = RunOver;
    bool m_cancel = false;
    bool m_running = false;
    short m_result = 1;
};

} // namespace wk
