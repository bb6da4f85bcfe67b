#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

class SmtpSettings;

// The company's e-mail settings, the one row of ParamGeral, with the signing
// of an e-mailed PDF; and the two preparation steps of every e-mail of a
// printed document (the export dialog's and cPrinter::Show's): the e-mail
// settings and signing of a PDF, and the SMTP settings. This program only
// reads these settings.
//
//   EMail_CertificaPDF            1: sign the PDF before sending
//   EMail_FicheiroCertificadoNome the certificate's file name
//   EMail_FicheiroCertificado     the certificate (PKCS#12), read into memory only
//   EMail_CertificadoPassword     its password, stored as EDiv::Encrypt leaves it
//   EMail_CertificadoRazao        reason written with the signature
//   EMail_CertificadoLocalidade   location written with the signature
//   EMail_RecebeRecibo            1: ask for a read receipt ...
//   EMail_Recibo                  ... to this address (none when blank)
//   EMail_Assunto                 subject of every e-mailed document
//   EMail_CorpoMensagem           its text
class EmailSettings
{
public:
    bool certificaPdf = false;
    QString certificadoNome;
    QByteArray certificado;
    QString certificadoPassword; // plain
    QString certificadoRazao;
    QString certificadoLocalidade;
    // A read receipt is asked for (to `recibo`, never blank then).
    bool pedeRecibo = false;
    QString recibo;
    QString assunto;
    QString corpoMensagem;

    // Reads ParamGeral's row on the main connection; the certificate and its
    // password only when the company signs. With no row, nothing is signed
    // and there is no read receipt, subject or text. False, with the reason
    // in `error`, when the table cannot be read (kSemDireitoAssinar when the
    // login may not read the certificate).
    static bool load(EmailSettings &settings, QString *error = nullptr);

    // Whether the PDF is to be signed: asked for, with a certificate named (a
    // blank name sends the PDF unsigned).
    bool assina() const;
    // Signs the PDF in place with the certificate held in memory when assina();
    // true when signed or nothing is to be signed, false with the reason.
    bool assinaPdf(const QString &pdfPath, QString *error = nullptr) const;

    // The e-mail settings and signing step: load() and assinaPdf(). A failure
    // is shown (critical) and gives false: the e-mail does not go.
    static bool prepara(const QString &pdfPath, EmailSettings &settings);
    // The SMTP settings step: the stored settings; when the server or the
    // sender is blank after trimming, "Deve configurar o Servidor e email de
    // Origem do SMTP (WQuimbo)" (critical) and false.
    static bool smtpConfigurado(SmtpSettings &smtp);

    // Mails the PDF at pdfPath to the recipients through frmSendMail, under
    // the attachment name nomeAnexo, with this subject, text and read
    // receipt; the mail sender is unloaded afterwards. Its result: 0 sent.
    short enviaPdf(const SmtpSettings &smtp, const QString &destinatarios, const QString &pdfPath,
                   const QString &nomeAnexo) const;

    static const QString kSmtpPorConfigurar;
    // The login may not read the certificate (on PostgreSQL the supervisor
    // gives it ServerCatalog::kPostgresSignerRole): nothing is signed or sent.
    static const QString kSemDireitoAssinar;
};

} // namespace wk
