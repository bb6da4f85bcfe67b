/*
 * Asks where a print goes, to a PDF on disk or by e-mail, and carries out the choice. ShowExport()
 * builds the dialog, fills path and recipients from the settings store, runs it modally and
 * deletes it. cmdExportar_Click() checks the chosen destination's field and hands over to
 * exportaDisco() or exportaMail(). Both write through EscrevePdf(), which reports its own
 * failures; the mail path uses a temporary file and deletes it afterwards. Once an export has been
 * tried the dialog closes, whether it worked or not.
 */
#include "print/WVSExportPDF.h"

#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "data/Orbo.h"
#include "platform/FileDialogColumns.h"
#include "platform/Dialogs.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "print/EmailSettings.h"
#include "print/PrintControl.h"
#include "print/PrintExchange.h"
#include "print/SmtpSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace wk {

namespace {

// A PDF that could not be written: its name and, on the next line, why.
void mostraPdfNaoCriado(const QString &nome, const QString &reason)
{
    Dialogs::message(MessageIcon::Critical, QStringLiteral("Não foi possível criar o ficheiro PDF ") + nome
                                                + QStringLiteral(".") + (reason.isEmpty() ? QString() : u'\n' + reason));
}

const QString kSeccaoPasta = QStringLiteral("Exporta");
const QString kValorPasta = QStringLiteral("ExportaPDF");
const QString kSeccaoMail = QStringLiteral("WVSExportPDF");
const QString kValorMail = QStringLiteral("Mail");

void tag(QWidget *control)
{
    control->setProperty("Tag", QStringLiteral("1"));
}

// The folder part of a path, up to and including its last separator.
QString pastaDe(const QString &path)
{
    // "/home/a/b.pdf" gives "/home/a/", and a bare "b.pdf" gives an empty string. The separator is
    // kept because ShowExport() appends the file name directly to the stored folder.
    const qsizetype last = path.lastIndexOf(u'/');
    return last < 0 ? QString() : path.left(last + 1);
}

} // namespace

const QString WVSExportPDF::kSemLocalizacao =
    QStringLiteral("Não pode exportar sem indicar a localização do ficheiro!");
const QString WVSExportPDF::kSemDestinatario = QStringLiteral("Não pode Exportar Sem Indicar o Destinatário!");
const QString WVSExportPDF::kTerminada = QStringLiteral("Exportação Terminada!");

WVSExportPDF::WVSExportPDF(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WVSExportPDF"));
    setWindowTitle(QStringLiteral("Selecione o Destino :"));
    new KeyPreview(this);

    optDisco = new QRadioButton(QStringLiteral("&Localização em Disco"), this);
    optDisco->setObjectName(QStringLiteral("optDisco"));
    tag(optDisco);
    fraDisco = new QFrame(this);
    fraDisco->setObjectName(QStringLiteral("fraDisco"));
    fraDisco->setFrameShape(QFrame::StyledPanel);
    lblPath = new QLabel(fraDisco);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setFrameShape(QFrame::Box);
    // With automatic text detection, a path holding something like "<b>" could be shown as markup
    // instead of as it is.
    lblPath->setTextFormat(Qt::PlainText);
    lblPath->setMinimumWidth(360);
    // A long path goes on to further lines (at its blanks) rather than
    // widening the form past the screen.
    lblPath->setWordWrap(true);
    cmdPath = new QPushButton(QStringLiteral("..."), fraDisco);
    cmdPath->setObjectName(QStringLiteral("cmdPath"));
    chkEnviarTCN = new QCheckBox(QStringLiteral("Enviar por TCN"), fraDisco);
    chkEnviarTCN->setObjectName(QStringLiteral("chkEnviarTCN"));
    tag(chkEnviarTCN);
    auto *disco = new QGridLayout(fraDisco);
    disco->addWidget(lblPath, 0, 0);
    disco->addWidget(cmdPath, 0, 1);
    disco->addWidget(chkEnviarTCN, 1, 0, 1, 2);

    optMail = new QRadioButton(QStringLiteral("&E-mail"), this);
    optMail->setObjectName(QStringLiteral("optMail"));
    tag(optMail);
    fraMail = new QFrame(this);
    fraMail->setObjectName(QStringLiteral("fraMail"));
    fraMail->setFrameShape(QFrame::StyledPanel);
    txtMail = new QLineEdit(fraMail);
    txtMail->setObjectName(QStringLiteral("txtMail"));
    tag(txtMail);
    cmdPM = new QPushButton(QStringLiteral("..."), fraMail);
    cmdPM->setObjectName(QStringLiteral("cmdPM"));
    cmdPM->setToolTip(QStringLiteral("Mails definidos nos contactos do OutLook"));
    cmdMailKelmGest = new QPushButton(QStringLiteral("&X"), fraMail);
    cmdMailKelmGest->setObjectName(QStringLiteral("cmdMailKelmGest"));
    cmdMailKelmGest->setToolTip(QStringLiteral("Mails das contas de Clientes / Fornecedores"));
    auto *mail = new QHBoxLayout(fraMail);
    mail->addWidget(txtMail, 1);
    mail->addWidget(cmdPM);
    mail->addWidget(cmdMailKelmGest);

    cmdExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    cmdExportar->setObjectName(QStringLiteral("cmdExportar"));
    tag(cmdExportar);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    tag(cmdCancelar);
    // Otherwise Enter in the address box could press one of these buttons, since push buttons in a
    // QDialog are auto-default by themselves.
    for (QPushButton *button : {cmdPath, cmdPM, cmdMailKelmGest, cmdExportar, cmdCancelar})
        button->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdExportar);
    botoes->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(optDisco);
    layout->addWidget(fraDisco);
    layout->addWidget(optMail);
    layout->addWidget(fraMail);
    layout->addLayout(botoes);
    // The window follows the size its layout asks for and cannot be resized by hand, so a longer
    // path or a changed width limit is what alters it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Escape on the disk option does nothing.
    optDisco->installEventFilter(this);

    // Switching the destination toggles both buttons, so the slot runs twice. It reads the state
    // of optDisco instead of the signal's argument, so the second run just settles the same
    // result.
    connect(optDisco, &QRadioButton::toggled, this, &WVSExportPDF::escolheDestino);
    connect(optMail, &QRadioButton::toggled, this, &WVSExportPDF::escolheDestino);
    connect(cmdPath, &QPushButton::clicked, this, &WVSExportPDF::cmdPath_Click);
    // The two buttons differ only in the source: false opens the picker on the contacts, true on
    // the clients and suppliers.
    connect(cmdPM, &QPushButton::clicked, this, [this] { escolheDestinatarios(false); });
    connect(cmdMailKelmGest, &QPushButton::clicked, this, [this] { escolheDestinatarios(true); });
    connect(cmdExportar, &QPushButton::clicked, this, &WVSExportPDF::cmdExportar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &WVSExportPDF::cmdCancelar_Click);

    // Form_Load: the file-sending option only for a company on the data-exchange service.
    std::shared_ptr<Connection> conn;
    const QString codigoTcn = Orbo::SelectCampo_str(QStringLiteral("TarvoComNet_Config"), QStringLiteral("Codigo"),
                                                    QString(), QString(), {}, conn);
    // A blank or missing code hides the box. It starts unticked and cannot then be ticked by the
    // user, so exportaDisco() takes the branch without sending.
    chkEnviarTCN->setVisible(!codigoTcn.trimmed().isEmpty());
    optDisco->setChecked(true);
    escolheDestino();
    adjustSize();
    EDiv::CenterForm(this);
}

WVSExportPDF::~WVSExportPDF() = default;

void WVSExportPDF::ShowExport(PrintControl *VsPrinterCTL)
{
    // The program-wide instance: loaded here, released when it has closed
    // (or at once when something unloads it meanwhile).
    QPointer<WVSExportPDF> dialog = new WVSExportPDF(VsPrinterCTL ? VsPrinterCTL->window() : nullptr);
    dialog->m_vp = VsPrinterCTL;

    const QString nome = NomeFicheiro(VsPrinterCTL, QStringLiteral(".pdf"));
    const QString pasta = SettingsStore::value(SettingsStore::kProgramArea, kSeccaoPasta, kValorPasta);
    // A blank setting, as on first use, gives the documents folder. Both sources end in "/", so
    // the name can follow directly: "/home/a/" and "x.pdf" make "/home/a/x.pdf".
    dialog->m_pastaDialogo = pasta.trimmed().isEmpty() ? PastaDocumentos() : pasta;
    dialog->lblPath->setText(dialog->m_pastaDialogo + nome);
    dialog->txtMail->setText(SettingsStore::value(SettingsStore::kProgramArea, kSeccaoMail, kValorMail));
    // Runs after the path is set, because the width the form needs depends on that text.
    dialog->ajustaAoCaminho();
    Dialogs::exec(*dialog);
    delete dialog.data();
}

QString WVSExportPDF::LimpaNomeFicheiro(const QString &nome)
{
    return EDiv::CheckFileName(nome);
}

QString WVSExportPDF::NomeFicheiro(const PrintControl *vp, const QString &extensao)
{
    // The name is cleaned before the extension is added, so the cleaning cannot touch the
    // extension.
    return LimpaNomeFicheiro(nomeDocumento(vp)) + extensao;
}

QString WVSExportPDF::PastaDocumentos()
{
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist, or none; the home folder takes
    // its place then. The "/" added below is what callers count on when they append a name.
    if (documentos.isEmpty() || !QFileInfo(documentos).isDir())
        documentos = QDir::homePath();
    if (!documentos.endsWith(u'/'))
        documentos += u'/';
    return documentos;
}

bool WVSExportPDF::EscrevePdf(PrintControl *vp, const QString &path, const QString &nome)
{
    // A null control counts as a failure and gives the message without a reason. `nome` serves
    // only that message: the disk export passes the full path, the mail export the attachment's
    // name.
    if (vp && vp->writePdf(path))
        return true;
    mostraPdfNaoCriado(nome, vp ? vp->lastError() : QString());
    return false;
}

QString WVSExportPDF::EscrevePdfTemporario(PrintControl *vp, const QString &nome)
{
    const QString pasta = PrivateFiles::temporaryFolder();
    QString reason;
    if (pasta.isEmpty()) {
        reason = QStringLiteral("A pasta temporária do utilizador não pode ser usada.");
    } else {
        // QTemporaryFile replaces the XXXXXX with characters that make the name unique in that
        // folder, so two exports at once do not share a file.
        QTemporaryFile ficheiro(QDir(pasta).filePath(QStringLiteral("envio-XXXXXX.pdf")));
        // The file has to outlive this object. From here on its removal is up to this function
        // when writing fails, and to the caller when a path is returned.
        ficheiro.setAutoRemove(false);
        if (ficheiro.open()) {
            const QString path = ficheiro.fileName();
            // Closed before the PDF is written, because writePdf() opens the file by its path. The
            // empty file stays in place and keeps the name taken.
            ficheiro.close();
            if (EscrevePdf(vp, path, nome))
                return path;
            // EscrevePdf() has already shown the error, so this way out removes what was written
            // and skips the message at the end of the function.
            EDiv::DeleteTempFile(path);
            return {};
        }
        reason = ficheiro.errorString();
    }
    mostraPdfNaoCriado(nome, reason);
    return {};
}

QString WVSExportPDF::nomeDocumento(const PrintControl *vp)
{
    if (!vp)
        return {};
    const QWidget *janela = vp->window();
    // window() returns the control itself when it has no window around it. Only a real surrounding
    // window lends its title; otherwise the document's own name is used.
    return janela && janela != vp ? janela->windowTitle() : vp->docName();
}

void WVSExportPDF::escolheDestino()
{
    const bool disco = optDisco->isChecked();
    // Exactly one of the two frames is usable at a time, the one that belongs to the marked
    // option.
    EDiv::EnableFrame(this, fraDisco, disco);
    EDiv::EnableFrame(this, fraMail, !disco);
}

void WVSExportPDF::escolheDestinatarios(bool blnTabelaCliFor)
{
    // The picker's answer replaces the whole text of the box; it is not added to addresses typed
    // before.
    txtMail->setText(EDiv::BrowseForOutLookContacts(blnTabelaCliFor));
    txtMail->setFocus();
}

void WVSExportPDF::cmdPath_Click()
{
    QFileDialog digFiles(this, QStringLiteral("Indique o Ficheiro a Exportar:"), m_pastaDialogo);
    digFiles.setObjectName(QStringLiteral("digFiles"));
    digFiles.setOption(QFileDialog::DontUseNativeDialog);
    digFiles.setOption(QFileDialog::DontConfirmOverwrite);
    digFiles.setAcceptMode(QFileDialog::AcceptSave);
    digFiles.setFileMode(QFileDialog::AnyFile);
    digFiles.setNameFilter(QStringLiteral("Adobe Acrobat (*.pdf)"));
    // Each opening proposes the document's name in the folder set by ShowExport(), not the path
    // chosen in an earlier round.
    digFiles.selectFile(NomeFicheiro(m_vp, QStringLiteral(".pdf")));
    FileDialogColumns::fit(digFiles);
    // A cancelled choice keeps the path in hand.
    if (Dialogs::exec(digFiles) == QDialog::Accepted && !digFiles.selectedFiles().value(0).isEmpty())
        lblPath->setText(digFiles.selectedFiles().value(0));
    ajustaAoCaminho();
    cmdExportar->setFocus();
}

void WVSExportPDF::ajustaAoCaminho()
{
    const QScreen *ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = ecra->availableGeometry();
    // The form's width beside the path box, and the frame the window
    // manager puts around it once shown: the path box takes what is left
    // of the screen at most.
    lblPath->setMaximumWidth(QWIDGETSIZE_MAX);
    // Measured first without a width limit, so that a limit left from an earlier path does not
    // affect the sizes taken below.
    adjustSize();
    // Everything that is not the path box: with a form 460 wide, a box of 360 and 10 of window
    // frame this is 110, so on a screen 1024 wide the box may take 914. Before the window is shown
    // the frame part is 0.
    const int resto = width() - lblPath->width() + (frameGeometry().width() - width());
    // On a very narrow screen the subtraction could fall below the box's minimum of 360; the
    // larger of the two keeps the limits consistent.
    lblPath->setMaximumWidth(std::max(lblPath->minimumWidth(), area.width() - resto));
    // The form is laid out again under the new limit, where a long path wraps, and is centred only
    // once that size is known.
    adjustSize();
    EDiv::CenterForm(this);
}

void WVSExportPDF::cmdExportar_Click()
{
    // The recipients are stored before any check and for both destinations, so they are back in
    // the box next time even if this export stops.
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoMail, kValorMail, txtMail->text());
    if (optDisco->isChecked()) {
        const QString path = lblPath->text().trimmed();
        if (path.isEmpty()) {
            Dialogs::message(MessageIcon::Exclamation, kSemLocalizacao);
            // Leaves without accept(), so the form stays open and the path can still be given.
            return;
        }
        exportaDisco(path);
    } else {
        const QString destinatarios = txtMail->text().trimmed();
        if (destinatarios.isEmpty()) {
            Dialogs::message(MessageIcon::Exclamation, kSemDestinatario, MessageButtons::Ok,
                             QStringLiteral("Atenção:"));
            txtMail->setFocus();
            return;
        }
        exportaMail(destinatarios);
    }
    accept();
}

void WVSExportPDF::exportaDisco(const QString &path)
{
    {
        // The cursor lasts only while the PDF is written; the block ends before the sending or the
        // closing message, which may wait for the user.
        const WaitCursor wait;
        if (!EscrevePdf(m_vp, path, path))
            return;
    }
    // The closing message belongs to the plain disk export; with the box ticked the written file
    // is handed on instead.
    if (chkEnviarTCN->isChecked())
        PrintExchange::MandaFicheiro(path);
    else
        Dialogs::message(MessageIcon::Information, kTerminada);
}

void WVSExportPDF::exportaMail(const QString &destinatarios)
{
    QString nome = nomeDocumento(m_vp);
    // This name is for the attachment and for error messages. The file on disk gets a generated
    // name from EscrevePdfTemporario(), so the title does not go through LimpaNomeFicheiro() here.
    const QString nomeAnexo = Orbo::TiraAcentos(nome) + QStringLiteral(".pdf");
    // Held in an optional so that it can end in the middle of the function, just before the
    // sending; on the other ways out it ends with the function.
    std::optional<WaitCursor> wait(std::in_place);
    const QString path = EscrevePdfTemporario(m_vp, nomeAnexo);
    if (path.isEmpty())
        return;
    // Starts as "not sent", so missing SMTP settings or a failed preparation skip the closing
    // message. Only a 0 from enviaPdf() brings it up.
    short result = 1;
    SmtpSettings smtp;
    EmailSettings email;
    // The order matters: the message is prepared only when SMTP is configured, and both calls fill
    // the objects that enviaPdf() then uses.
    if (EmailSettings::smtpConfigurado(smtp) && EmailSettings::prepara(path, email)) {
        wait.reset();
        result = email.enviaPdf(smtp, destinatarios, path, nomeAnexo);
    }
    // Reached whether the mail was sent, failed or was not tried, so no copy is left behind.
    // enviaPdf() must therefore be finished with the file when it returns.
    EDiv::DeleteTempFile(path);
    if (result == 0)
        Dialogs::message(MessageIcon::Information, kTerminada);
}

void WVSExportPDF::cmdCancelar_Click()
{
    reject();
}

void WVSExportPDF::done(int result)
{
    // accept(), reject() and the window's close button all end in done(), so one write here covers
    // them. The folder stored is that of the path on display, also after a cancel.
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoPasta, kValorPasta, pastaDe(lblPath->text()));
    QDialog::done(result);
}

void WVSExportPDF::keyPressEvent(QKeyEvent *event)
{
    // Escape closes nothing: it moves between the tagged controls.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would call reject() on Escape; returning before it is what keeps
        // the form open.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool WVSExportPDF::eventFilter(QObject *watched, QEvent *event)
{
    // Only the key press on this one button is swallowed; its other events, and Escape elsewhere,
    // take their usual way.
    if (watched == optDisco && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace wk
