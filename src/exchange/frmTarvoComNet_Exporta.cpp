/*
 * Takes one document through checking, display and export in a single form that is held by a
 * static pointer while loaded. Exporta_Documento obtains the form, has the document checked,
 * copies its values into visible and hidden controls, and then either runs the form modally or
 * triggers its buttons itself. cmdExportar_Click reads the values back from those controls and
 * gives them to TarvoComNet, passing the form as the report that receives progress, the written
 * record and failures. Events can run during that work, so the form may close midway; the code
 * therefore watches it through QPointer and defers unloading after a close.
 */
#include "exchange/frmTarvoComNet_Exporta.h"

#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ErrorReporter.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "common/Clock.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace wk {

const QString frmTarvoComNet_Exporta::kCaption = QStringLiteral("Exportação de Ficheiros (TarvoComNet)");
const QString frmTarvoComNet_Exporta::kSeccaoDefinicoes = QStringLiteral("frmTarvoComNet_Exporta");
const QString frmTarvoComNet_Exporta::kChaveFechaJanela = QStringLiteral("FechaJanela");
const QString frmTarvoComNet_Exporta::kPaginaGeral = QStringLiteral("Geral");
const QString frmTarvoComNet_Exporta::kPaginaRegisto = QStringLiteral("Registo");

namespace {

// Being a QPointer, it turns null by itself if the form is destroyed elsewhere, so isLoaded does
// not depend on Unload having been called.
QPointer<frmTarvoComNet_Exporta> &carregada()
{
    static QPointer<frmTarvoComNet_Exporta> janela;
    return janela;
}

QFont courier()
{
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setPointSizeF(8.25);
    fonte.setStyleHint(QFont::TypeWriter);
    return fonte;
}

QLabel *valor(QWidget *pai, const char *nome, int left, int top, int width)
{
    return ControlosTwips::descricao(pai, nome, left, top, width, 285, QFrame::Panel | QFrame::Sunken);
}

} // namespace

frmTarvoComNet_Exporta::frmTarvoComNet_Exporta(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTarvoComNet_Exporta"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(7950), Twips::toPixels(4320));

    tabPagina = new QTabWidget(this);
    tabPagina->setObjectName(QStringLiteral("tabPagina"));
    ControlosTwips::coloca(tabPagina, 0, 0, 7950, 4320);
    auto *geral = new QWidget;
    auto *paginaRegisto = new QWidget;
    tabPagina->addTab(geral, kPaginaGeral);
    tabPagina->addTab(paginaRegisto, kPaginaRegisto);

    ControlosTwips::rotulo(geral, QStringLiteral("Tipo Transacção"), 120, 150, 1500, Qt::PlainText);
    cmbTipo = new QComboBox(geral);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The user cannot change the type; Exporta_Documento selects it from the document.
    cmbTipo->setEnabled(false);
    ControlosTwips::coloca(cmbTipo, 1680, 105, 6000, 315);
    ControlosTwips::rotulo(geral, QStringLiteral("Tipo e Número Doc."), 120, 540, 1500, Qt::PlainText);
    lblTipoDoc = valor(geral, "lblTipoDoc", 1680, 510, 1200);
    lblNumero = valor(geral, "lblNumero", 2940, 510, 2000);
    ControlosTwips::rotulo(geral, QStringLiteral("Data Documento"), 120, 900, 1500, Qt::PlainText);
    lblData = valor(geral, "lblData", 1680, 870, 1400);

    lblCabecalho = ControlosTwips::descricao(geral, "lblCabecalho", 120, 1260, 7560, 1950,
                                             QFrame::Panel | QFrame::Sunken);
    lblCabecalho->setFont(courier());
    lblCabecalho->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCabecalho->setText(QStringLiteral("Relatório"));

    cmdExportar = ControlosTwips::botao(geral, "cmdExportar", QStringLiteral("&Exportar"), false, false);
    ControlosTwips::coloca(cmdExportar, 120, 3300, 1500, 375);
    chkFechaJanela = new QCheckBox(QStringLiteral("Fechar janela após Exportar"), geral);
    chkFechaJanela->setObjectName(QStringLiteral("chkFechaJanela"));
    ControlosTwips::coloca(chkFechaJanela, 1740, 3360, 3300, 255);
    cmdFechar = ControlosTwips::botao(geral, "cmdFechar", QStringLiteral("&Fechar"), false, false);
    ControlosTwips::coloca(cmdFechar, 6180, 3300, 1500, 375);

    rtfFicheiro = new QTextEdit(paginaRegisto);
    rtfFicheiro->setObjectName(QStringLiteral("rtfFicheiro"));
    rtfFicheiro->setReadOnly(true);
    rtfFicheiro->setAcceptRichText(false);
    rtfFicheiro->setLineWrapMode(QTextEdit::NoWrap);
    rtfFicheiro->setFont(courier());
    ControlosTwips::coloca(rtfFicheiro, 60, 60, 7740, 3720);

    // Below the visible area: the carriers the method fills.
    rtfTextoGeralApoio = new QTextEdit(this);
    rtfTextoGeralApoio->setObjectName(QStringLiteral("rtfTextoGeralApoio"));
    rtfTextoGeralApoio->setAcceptRichText(false);
    rtfTextoGeralApoio->hide();
    lvwListaTMP = new QTreeWidget(this);
    lvwListaTMP->setObjectName(QStringLiteral("lvwListaTMP"));
    ListView::prepare(lvwListaTMP);
    // No column until a list is copied in.
    lvwListaTMP->setColumnCount(0);
    lvwListaTMP->hide();
    lblCodigoEntidade = new QLabel(this);
    lblCodigoEntidade->setObjectName(QStringLiteral("lblCodigoEntidade"));
    lblCodigoEntidade->hide();
    lblCodigoEntidade_TCN = new QLabel(this);
    lblCodigoEntidade_TCN->setObjectName(QStringLiteral("lblCodigoEntidade_TCN"));
    lblCodigoEntidade_TCN->hide();

    setTabOrder(cmdExportar, chkFechaJanela);
    setTabOrder(chkFechaJanela, cmdFechar);

    connect(cmdExportar, &QPushButton::clicked, this, &frmTarvoComNet_Exporta::cmdExportar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmTarvoComNet_Exporta::cmdFechar_Click);
}

frmTarvoComNet_Exporta &frmTarvoComNet_Exporta::instance()
{
    if (!carregada()) {
        // The pointer is stored before Form_Load runs, so a nested call to instance during loading
        // gets this same form instead of creating a second one.
        carregada() = new frmTarvoComNet_Exporta;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmTarvoComNet_Exporta::isLoaded()
{
    return !carregada().isNull();
}

void frmTarvoComNet_Exporta::Unload()
{
    if (frmTarvoComNet_Exporta *janela = carregada().data()) {
        // Cleared before the unload so that, should unloading close the form, closeEvent no longer
        // finds it registered and does not schedule another unload.
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmTarvoComNet_Exporta::Form_Load()
{
    // While this flag is set, loading ends here: the form is not centred, the stored check box
    // choice is not read and the type list stays empty.
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    // Only a stored "1", with surrounding blanks ignored, ticks the box; a missing setting counts
    // as "0".
    chkFechaJanela->setChecked(
        SettingsStore::value(SettingsStore::kProgramArea, kSeccaoDefinicoes, kChaveFechaJanela, QStringLiteral("0"))
            .trimmed()
        == QLatin1String("1"));
    TarvoComNet::Tipos_Transaccoes_str(*cmbTipo);
    // A combo box selects its first item when filled. Clearing the selection keeps the current
    // text empty until a document picks its type, and cmdExportar_Click relies on that.
    cmbTipo->setCurrentIndex(-1);
}

// The result tells only which check refused the document. Once the checks pass it is Nenhuma, even
// if the export was not queued or the user closed the form without exporting.
VerificacaoExportacao::Recusa frmTarvoComNet_Exporta::Exporta_Documento(const PrintExchange::Documento &documento)
{
    QPointer<frmTarvoComNet_Exporta> janela(&instance());
    janela->strCliFor = documento.strCliFor;
    janela->blnModuloVendedores = documento.blnModuloVendedores;
    janela->anexos = {documento.strAnexo1, documento.strNomeFicheiro1, documento.strAnexo2,
                      documento.strNomeFicheiro2};

    VerificacaoExportacao::Recusa recusa;
    {
        WaitCursor ocupado;
        recusa = VerificacaoExportacao::Verifica(documento, Session::instance().strCodigoUtilizador);
    }
    // The checks run before any control is filled or shown, so a refused document never appears on
    // screen; its form is simply unloaded.
    if (recusa != VerificacaoExportacao::Recusa::Nenhuma || !janela) {
        Unload();
        return recusa;
    }

    janela->lblCodigoEntidade->setText(documento.strCodigoEntidade);
    janela->lblCodigoEntidade_TCN->setText(documento.strCodigoEntidade_TCN);
    janela->rtfTextoGeralApoio->setPlainText(documento.strTexto);
    janela->lblTipoDoc->setText(documento.strTipoDocumento);
    janela->lblNumero->setText(documento.strNumDocumento);
    janela->lblData->setText(documento.strGDataDocumento);
    // The first item whose leading four characters equal the document's type wins: "1006" selects
    // an item beginning with "1006". With no match the index stays -1, the text is empty and
    // cmdExportar_Click returns without exporting.
    int escolhida = -1;
    for (int i = 0; i < janela->cmbTipo->count() && escolhida < 0; ++i) {
        if (janela->cmbTipo->itemText(i).left(4) == documento.strTipoTransac)
            escolhida = i;
    }
    janela->cmbTipo->setCurrentIndex(escolhida);
    if (documento.LVW_Lista)
        Orbo::LVW_Copiar_para_Outro(documento.LVW_Lista, janela->lvwListaTMP, true);

    if (documento.blnMostraFORM) {
        Dialogs::exec(*janela);
    } else {
        // Never shown: Exportar once, then Fechar, whatever the answer.
        janela->cmdExportar_Click();
        // With the check box ticked, a successful export has already closed the form. Its unload
        // is deferred, so the pointer can still be set here; the second close then finds the form
        // no longer registered and schedules nothing more.
        if (janela)
            janela->cmdFechar_Click();
    }
    // After closeEvent has run the static pointer is null and this call does nothing, since the
    // timer set there unloads the form.
    Unload();
    return VerificacaoExportacao::Recusa::Nenhuma;
}

// Turns the hidden list into plain text, one entry per row and one text per column, so each row
// has the same length. When no list was copied in, the result is empty.
QList<QStringList> frmTarvoComNet_Exporta::ListaTMP() const
{
    QList<QStringList> lista;
    for (int i = 0; i < lvwListaTMP->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *linha = lvwListaTMP->topLevelItem(i);
        QStringList textos;
        for (int c = 0; c < lvwListaTMP->columnCount(); ++c)
            textos << linha->text(c);
        lista << textos;
    }
    return lista;
}

void frmTarvoComNet_Exporta::cmdExportar_Click()
{
    // A press while the writer lets pending events run starts nothing.
    if (m_aExportar || !cmdExportar->isEnabled())
        return;
    // No type selected means there is nothing to export; returning before the button is disabled
    // leaves the form as it was.
    if (cmbTipo->currentText().trimmed().isEmpty())
        return;
    // The report callbacks process pending events, during which the form can be closed and
    // unloaded, so members may be touched after the export only if this pointer is still set.
    QPointer<frmTarvoComNet_Exporta> janela(this);
    cmdExportar->setEnabled(false);
    m_aExportar = true;

    TarvoComNet::DadosFicheiro dados;
    dados.strTipoTrans = cmbTipo->currentText().left(4);
    dados.strTipoDOC = lblTipoDoc->text();
    dados.strNumeroDOC = lblNumero->text();
    dados.strDataDoc = lblData->text();
    // A document without a date takes the current year. A date that cannot be read as a screen
    // date leaves the year as DadosFicheiro initialised it, and one falling in 2023 gives "2023".
    if (dados.strDataDoc.isEmpty()) {
        dados.strAnoDoc = QString::number(Clock::today().year());
    } else if (const QDate data = DateText::fromScreen(dados.strDataDoc); data.isValid()) {
        dados.strAnoDoc = QString::number(data.year());
    }
    dados.strTexto = rtfTextoGeralApoio->toPlainText();
    dados.strCodigoEntidade = lblCodigoEntidade->text();
    dados.strCliFor = strCliFor;
    dados.blnModuloVendedores = blnModuloVendedores;
    dados.strCodigoEntidade_TCN = lblCodigoEntidade_TCN->text();
    dados.lista = ListaTMP();

    // The form passes itself as the report, so start, append, red, record and failure can be
    // called back before this returns.
    const bool queued = TarvoComNet::instance().Gera_Ficheiro_bln(dados, anexos, this);
    if (!janela)
        return;
    m_aExportar = false;
    if (!queued) {
        // The form stays open: the user may try again.
        cmdExportar->setEnabled(true);
        return;
    }
    // After success the export button stays disabled, so the same document cannot be exported
    // again from this form. The box decides between closing at once and leaving the report
    // readable with the focus on Fechar.
    if (cmdFechar->isEnabled()) {
        if (chkFechaJanela->isChecked())
            close();
        else
            cmdFechar->setFocus();
    }
}

void frmTarvoComNet_Exporta::cmdFechar_Click()
{
    close();
}

// The base class keeps the report's text and colour state; mostraRelatorio then redraws the label
// from them. The base call must come first, or the label would show the previous state.
void frmTarvoComNet_Exporta::start(const QString &linha)
{
    RelatorioExportacao::start(linha);
    mostraRelatorio();
}

void frmTarvoComNet_Exporta::append(const QString &linha)
{
    RelatorioExportacao::append(linha);
    mostraRelatorio();
}

void frmTarvoComNet_Exporta::red()
{
    RelatorioExportacao::red();
    mostraRelatorio();
}

void frmTarvoComNet_Exporta::record(const QString &registo)
{
    RelatorioExportacao::record(registo);
    rtfFicheiro->setPlainText(registo);
    // Painting at once and then running pending events makes the record visible while the export
    // is still busy. Those events include clicks and closing, which is why cmdExportar_Click
    // guards against re-entry and checks that the form still exists.
    rtfFicheiro->repaint();
    QCoreApplication::processEvents();
}

void frmTarvoComNet_Exporta::failure(const ErrorInfo &erro)
{
    // The failure goes into the base report first and is then passed to the error reporter under
    // this window's title.
    RelatorioExportacao::failure(erro);
    ErrorReporter::report(erro, windowTitle(), QStringLiteral("Exportar"));
}

void frmTarvoComNet_Exporta::mostraRelatorio()
{
    QPalette cores = lblCabecalho->palette();
    // The whole report takes one colour, red once the base class flags it and blue otherwise.
    cores.setColor(QPalette::WindowText, vermelho() ? Qt::red : Qt::blue);
    lblCabecalho->setPalette(cores);
    lblCabecalho->setText(texto());
}

void frmTarvoComNet_Exporta::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Ends the modal loop directly. QDialog's own closeEvent would go through reject, which is
    // empty here, and the form would remain open.
    QDialog::done(QDialog::Rejected);
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoDefinicoes, kChaveFechaJanela,
                            chkFechaJanela->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Unloading waits for the event loop because close can be called from cmdExportar_Click, whose
    // caller still tests the form afterwards. Clearing the pointer first lets a later instance
    // call create a new form and stops a second close from scheduling another unload. With the
    // form as the timer's context, the call is dropped if the form is destroyed earlier.
    if (carregada() == this) {
        carregada() = nullptr;
        QTimer::singleShot(0, this, [this] { LoadedForms::unload(this); });
    }
}

void frmTarvoComNet_Exporta::reject()
{
    // Escape does not close the form: Fechar and the close box do.
}

} // namespace wk
