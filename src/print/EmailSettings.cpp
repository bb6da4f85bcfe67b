/*
 * Gathers what an e-mailed PDF needs from the database, signs the file and hands it to the mail
 * form. prepara() comes first, as it runs load() and then assinaPdf() on the same object;
 * smtpConfigurado() supplies the server data, and enviaPdf() uses both results. Failures in load()
 * and assinaPdf() come back as text, which prepara() shows, so those two can be called without a
 * dialog.
 */
#include "print/EmailSettings.h"

#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/PdfSigner.h"
#include "print/SmtpSettings.h"
#include "print/frmSendMail.h"

#include <QFileInfo>

namespace wk {

const QString EmailSettings::kSmtpPorConfigurar =
    QStringLiteral("Deve configurar o Servidor e email de Origem do SMTP (WQuimbo)");
const QString EmailSettings::kSemDireitoAssinar =
    QStringLiteral("O utilizador não pode assinar os documentos da empresa: o supervisor dá esse direito "
                   "(--admin grant-signing).");

bool EmailSettings::load(EmailSettings &settings, QString *error)
{
    // Values from an earlier load must not survive, since the paths below fill only some of the
    // members. When load() gives false the object may be partly filled and is not to be used.
    settings = EmailSettings();
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = QStringLiteral("Não foi possível ler as definições de e-mail da empresa.")
                     + (reason.isEmpty() ? QString() : u'\n' + reason);
        return false;
    };
    const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return fail(QString());
    Recordset rs;
    if (!rs.open(*principal, QStringLiteral("SELECT NumRegisto, EMail_CertificaPDF, EMail_FicheiroCertificadoNome, "
                                            "EMail_CertificadoRazao, EMail_CertificadoLocalidade, "
                                            "EMail_RecebeRecibo, EMail_Recibo, EMail_Assunto, "
                                            "EMail_CorpoMensagem FROM ParamGeral")))
        return fail(rs.lastError().description());
    // No row is not a failure: the defaults just set stand, so assina() is false and the PDF goes
    // unsigned.
    if (rs.isEOF())
        return true;

    // Kept before the recordset closes, because the certificate query below must read this same
    // row.
    const QVariant row = rs.value(QStringLiteral("NumRegisto"));
    settings.certificaPdf = rs.toInt(QStringLiteral("EMail_CertificaPDF")) == 1;
    if (settings.certificaPdf) {
        settings.certificadoNome = rs.text(QStringLiteral("EMail_FicheiroCertificadoNome"));
        settings.certificadoRazao = rs.text(QStringLiteral("EMail_CertificadoRazao"));
        settings.certificadoLocalidade = rs.text(QStringLiteral("EMail_CertificadoLocalidade"));
    }
    // The flag alone is not enough: with 1 and an address of only spaces, pedeRecibo stays false
    // and the mail asks for no receipt.
    if (rs.toInt(QStringLiteral("EMail_RecebeRecibo")) == 1) {
        settings.recibo = rs.text(QStringLiteral("EMail_Recibo"));
        settings.pedeRecibo = !settings.recibo.trimmed().isEmpty();
    }
    settings.assunto = rs.text(QStringLiteral("EMail_Assunto"));
    settings.corpoMensagem = rs.text(QStringLiteral("EMail_CorpoMensagem"));
    rs.close();

    // A second query, so that a login without the right to these two columns can still load
    // everything else when the company does not sign.
    if (settings.assina()) {
        // The certificate stays in memory: no file of it is written. It and
        // its password are read by the logins allowed to sign alone.
        Recordset certificado;
        if (!certificado.open(*principal,
                              QStringLiteral("SELECT EMail_FicheiroCertificado, EMail_CertificadoPassword "
                                             "FROM ParamGeral WHERE NumRegisto = ?"),
                              {row})) {
            // The recordset's own error is preferred, and the connection's serves when it has
            // none. A refused permission skips fail(), so the user sees only the message about the
            // signing right, without the general heading.
            const ErrorInfo cause = certificado.lastError() ? certificado.lastError() : principal->lastError();
            if (cause.number() == ErrorInfo::kProviderPermissionDenied) {
                if (error)
                    *error = kSemDireitoAssinar;
                return false;
            }
            return fail(cause.description());
        }
        // A missing row or an empty certificate still counts as loaded here; assinaPdf() reports
        // it when it finds no certificate bytes.
        if (!certificado.isEOF()) {
            settings.certificado = certificado.value(QStringLiteral("EMail_FicheiroCertificado")).toByteArray();
            settings.certificadoPassword =
                EDiv::instance().Decrypt(certificado.text(QStringLiteral("EMail_CertificadoPassword")));
        }
    }
    return true;
}

bool EmailSettings::assina() const
{
    return certificaPdf && !certificadoNome.trimmed().isEmpty();
}

bool EmailSettings::assinaPdf(const QString &pdfPath, QString *error) const
{
    // Nothing to sign is a success, so prepara() lets the unsigned PDF go on to the mail.
    if (!assina())
        return true;
    QString reason;
    if (certificado.isEmpty()) {
        reason = QStringLiteral("A empresa não tem o certificado guardado.");
    } else {
        PdfSigner signer(certificado, certificadoPassword);
        signer.setReason(certificadoRazao);
        signer.setLocation(certificadoLocalidade);
        if (signer.signFile(pdfPath))
            return true;
        reason = signer.errorText();
    }
    // The signer's own text, when there is one, goes on a second line under the certificate's
    // name.
    if (error)
        *error = QStringLiteral("Não foi possível assinar o PDF com o certificado ") + certificadoNome
                 + QStringLiteral(".") + (reason.isEmpty() ? QString() : u'\n' + reason);
    return false;
}

bool EmailSettings::prepara(const QString &pdfPath, EmailSettings &settings)
{
    QString error;
    // The order matters: assinaPdf() relies on what load() filled and is not reached when load()
    // fails. Both write to the same text, so the message shown is that of the step that failed.
    if (!load(settings, &error) || !settings.assinaPdf(pdfPath, &error)) {
        Dialogs::message(MessageIcon::Critical, error);
        return false;
    }
    return true;
}

bool EmailSettings::smtpConfigurado(SmtpSettings &smtp)
{
    smtp = SmtpSettings::load();
    // Only the server and the sender are required; a blank login or password is passed on as it
    // is. On false, `smtp` still holds what was loaded.
    if (smtp.server.trimmed().isEmpty() || smtp.from.trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical, kSmtpPorConfigurar);
        return false;
    }
    return true;
}

short EmailSettings::enviaPdf(const SmtpSettings &smtp, const QString &destinatarios, const QString &pdfPath,
                              const QString &nomeAnexo) const
{
    const QFileInfo pdf(pdfPath);
    frmSendMail *sender = frmSendMail::instance();
    // The attachment's name is set on the form before SendMail(), keyed by the PDF's own file
    // name. The recipient can thus see a readable name while the file on disk keeps its own.
    sender->nameAttachment(pdf.fileName(), nomeAnexo);
    // The path goes in two parts: "/tmp/a/x.pdf" is sent as the folder "/tmp/a" and the file
    // "x.pdf".
    const short result = sender->SendMail(smtp.server, destinatarios, smtp.from, assunto, corpoMensagem, {},
                                          pdf.absolutePath(), pdf.fileName(), smtp.login, smtp.password, pedeRecibo,
                                          recibo);
    // The result is already copied, so the form can go before it is returned.
    frmSendMail::Unload();
    return result;
}

} // namespace wk
