/*
 * Lists the companies of the configured servers, lets the user filter and pick one, and passes on
 * to the login. Mostrar reuses the window in loaded() or builds one, whose constructor runs
 * Form_Load and so the first filling by cmdFiltrar_Click. Button, double click and Enter in the
 * list meet in cmdOk_Click, which hands the row to CompanyChoice and, once entered, opens the
 * login and closes this window. Closing stores the two filters for the next window. m_blnOcupado
 * keeps a choice and an upgrade of the companies from overlapping.
 */
#include "session/frmSelEmpresa.h"

#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ErrorReporter.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "session/CompanyChoice.h"
#include "session/Empresa_Validacoes.h"
#include "session/LegacyCompanyImport.h"
#include "session/ServerList.h"
#include "session/UtilitariosEmpresas.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresas_Validacao.h"
#include "startup/MainMod.h"
#include "startup/Updates.h"

#include <QAction>
#include <QColor>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <exception>

namespace wk {

const QString frmSelEmpresa::kCaption = QStringLiteral("Selecção de Empresas");
// Form_Load reads the filters under these keys and Form_QueryUnload writes them; a changed key
// loses what users have stored.
const QString frmSelEmpresa::kSeccaoFiltros = QStringLiteral("Config");
const QString frmSelEmpresa::kChaveAno = QStringLiteral("ME_Ano");
const QString frmSelEmpresa::kChaveEmpresa = QStringLiteral("ME_Empresa");

namespace {

// The window in use, or null. The constructor fills it; cmdOk_Click, Form_QueryUnload and the
// destructor empty it, and QPointer does so by itself if the window is deleted.
QPointer<frmSelEmpresa> &loaded()
{
    static QPointer<frmSelEmpresa> window;
    return window;
}

// An empty hook selects the built-in action: here abrirLogin(), for fimProgramaHook() the end of
// the application. Without actualizarEmpresasHook() the upgrade command does nothing.
std::function<void()> &abrirLoginHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &fimProgramaHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &actualizarEmpresasHook()
{
    static std::function<void()> hook;
    return hook;
}

// No value means the program's own command line; a set but empty text counts as a line and keeps
// cmdFiltrar_Click from importing.
std::optional<QString> &linhaComando()
{
    static std::optional<QString> line;
    return line;
}

// The login window, shown and opened for a first entry.
void abrirLogin()
{
    frmLogin &login = frmLogin::instance();
    login.show();
    // Comes after show(): under an authentication other than SQL, Abrir(true) runs the check at
    // once and an accepted login closes the window, which a later show() would bring back. The
    // reference may be dead after this call.
    login.Abrir(true);
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

frmSelEmpresa::frmSelEmpresa(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSelEmpresa"));
    setWindowTitle(kCaption);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuUtilitarios = menuBar->addMenu(QStringLiteral("Utilitários"));
    mnuUtilitarios->setObjectName(QStringLiteral("mnuUtilitarios"));
    mnuConfigServer = mnuUtilitarios->addAction(QStringLiteral("Configurações de Acessos SQL"));
    mnuConfigServer->setObjectName(QStringLiteral("mnuConfigServer"));
    mnuActualizarEmpresas = mnuUtilitarios->addAction(QStringLiteral("Actualizar Todas as Empresas"));
    mnuActualizarEmpresas->setObjectName(QStringLiteral("mnuActualizarEmpresas"));
    mnuDESACTIVAR = mnuUtilitarios->addAction(QStringLiteral("DESACTIVAR a Empresa Seleccionada"));
    mnuDESACTIVAR->setObjectName(QStringLiteral("mnuDESACTIVAR"));
    mnuIMPORTAR = mnuUtilitarios->addAction(QStringLiteral("IMPORTAR Dados do Servidor"));
    mnuIMPORTAR->setObjectName(QStringLiteral("mnuIMPORTAR"));
    mnuREABRIR = mnuUtilitarios->addAction(QStringLiteral("REABRIR a Empresa Seleccionada"));
    mnuREABRIR->setObjectName(QStringLiteral("mnuREABRIR"));
    const int top = menuBar->sizeHint().height();

    // The designed layout, in twips below the menu bar.
    auto *area = new QWidget(this);
    area->setGeometry(0, top, Twips::toPixels(7110), Twips::toPixels(6000));

    lvwEmpresas = new QTreeWidget(area);
    lvwEmpresas->setObjectName(QStringLiteral("lvwEmpresas"));
    ListView::prepare(lvwEmpresas);
    place(lvwEmpresas, 60, 60, 6990, 2655);

    txtPescaNomeEmpresa = new QLineEdit(area);
    txtPescaNomeEmpresa->setObjectName(QStringLiteral("txtPescaNomeEmpresa"));
    txtPescaNomeEmpresa->setFont(bold(txtPescaNomeEmpresa->font()));
    txtPescaNomeEmpresa->setToolTip(QStringLiteral("Pesquisar por nome das Empresas"));
    place(txtPescaNomeEmpresa, 60, 2775, 4935, 330);

    txtAno = new QLineEdit(area);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setFont(bold(txtAno->font()));
    txtAno->setAlignment(Qt::AlignCenter);
    txtAno->setMaxLength(4);
    txtAno->setToolTip(QStringLiteral("Pesquisar por Ano das Empresas"));
    place(txtAno, 5055, 2775, 1335, 330);

    cmdFiltrar = new QPushButton(QStringLiteral("&P"), area);
    cmdFiltrar->setObjectName(QStringLiteral("cmdFiltrar"));
    // A focused button takes Enter (outside a dialog this is all that
    // "auto default" does).
    cmdFiltrar->setAutoDefault(true);
    place(cmdFiltrar, 6450, 2775, 600, 330);

    cmdOK = new QPushButton(QStringLiteral("O&K"), area);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(bold(cmdOK->font()));
    cmdOK->setAutoDefault(true);
    place(cmdOK, 60, 3225, 1695, 495);

    cmdCancel = new QPushButton(QStringLiteral("&Fechar"), area);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFont(bold(cmdCancel->font()));
    cmdCancel->setAutoDefault(true);
    place(cmdCancel, 5355, 3225, 1695, 495);

    pgBar = new QProgressBar(area);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    pgBar->hide();
    place(pgBar, 1815, 3225, 3480, 225);
    lblStatuss = new QLabel(area);
    lblStatuss->setObjectName(QStringLiteral("lblStatuss"));
    place(lblStatuss, 1815, 3480, 3480, 240);

    imgActualizacoes = new QLabel(area);
    imgActualizacoes->setObjectName(QStringLiteral("imgActualizacoes"));
    imgActualizacoes->setFrameShape(QFrame::Box);
    imgActualizacoes->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imgActualizacoes->setText(QStringLiteral("Existe uma nova versão do programa."));
    imgActualizacoes->hide();
    place(imgActualizacoes, 60, 3840, 6870, 1335);

    lblVersao = new QLabel(area);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setAlignment(Qt::AlignCenter);
    // Created after imgActualizacoes, the label lies on top of that box: 4395 to 4650 twips falls
    // within its 3840 to 5175, whose own text is aligned to the top.
    lblVersao->setAttribute(Qt::WA_TranslucentBackground);
    // A quiet grey that still reads on the window's own background (the
    // designed light grey, 224, 224, 224, vanished on it): two thirds of the
    // way from the window's colour to its text's.
    {
        QPalette cores = lblVersao->palette();
        const QColor texto = cores.color(QPalette::WindowText), fundo = cores.color(QPalette::Window);
        // With text 0 and background 0.9 a channel becomes (0 + 0.9) / 3 = 0.3.
        const auto mistura = [](float t, float f) { return (2 * t + f) / 3; };
        cores.setColor(QPalette::WindowText,
                       QColor::fromRgbF(mistura(texto.redF(), fundo.redF()), mistura(texto.greenF(), fundo.greenF()),
                                        mistura(texto.blueF(), fundo.blueF())));
        lblVersao->setPalette(cores);
    }
    place(lblVersao, 60, 4395, 6870, 255);

    // At 4380 twips the version label, which starts at 4395, lies below the window's edge;
    // Form_Activate makes room for it.
    resize(Twips::toPixels(7110), top + Twips::toPixels(4380));

    connect(cmdFiltrar, &QPushButton::clicked, this, &frmSelEmpresa::cmdFiltrar_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelEmpresa::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelEmpresa::cmdCancel_Click);
    connect(lvwEmpresas, &QTreeWidget::itemDoubleClicked, this, &frmSelEmpresa::lvwEmpresas_DblClick);
    connect(lvwEmpresas->header(), &QHeaderView::sectionClicked, this, &frmSelEmpresa::lvwEmpresas_ColumnClick);
    connect(mnuConfigServer, &QAction::triggered, this, &frmSelEmpresa::mnuConfigServer_Click);
    connect(mnuActualizarEmpresas, &QAction::triggered, this, &frmSelEmpresa::mnuActualizarEmpresas_Click);
    connect(mnuDESACTIVAR, &QAction::triggered, this, &frmSelEmpresa::mnuDESACTIVAR_Click);
    connect(mnuIMPORTAR, &QAction::triggered, this, &frmSelEmpresa::mnuIMPORTAR_Click);
    connect(mnuREABRIR, &QAction::triggered, this, &frmSelEmpresa::mnuREABRIR_Click);
    utilitarios = new UtilitariosEmpresas(this, [this] { cmdFiltrar_Click(); });
    connect(utilitarios, &UtilitariosEmpresas::estado, this, [this](const QString &texto) {
        lblStatuss->setText(texto);
        // setText only schedules a paint; repaint shows the state while a long step keeps the
        // event loop waiting.
        lblStatuss->repaint();
    });
    lvwEmpresas->installEventFilter(this);
    txtAno->installEventFilter(this);

    // Registered before Form_Load, which processes events: a Mostrar() called meanwhile finds this
    // window instead of building a second one.
    loaded() = this;
    Form_Load();
}

// Another window may already be registered, as cmdOk_Click lets go of this one before it closes;
// only this window's own entry is removed.
frmSelEmpresa::~frmSelEmpresa()
{
    if (loaded() == this)
        loaded() = nullptr;
}

void frmSelEmpresa::Mostrar()
{
    frmSelEmpresa *window = loaded();
    if (!window) {
        window = new frmSelEmpresa;
        // No parent owns the window; closing it deletes it, but later from the event loop, so code
        // that runs right after close() can still use the object.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

frmSelEmpresa *frmSelEmpresa::instancia()
{
    return loaded();
}

void frmSelEmpresa::setAbrirLogin(std::function<void()> abrir)
{
    abrirLoginHook() = std::move(abrir);
}

void frmSelEmpresa::setFimPrograma(std::function<void()> fim)
{
    fimProgramaHook() = std::move(fim);
}

void frmSelEmpresa::setLinhaComando(std::optional<QString> linha)
{
    linhaComando() = std::move(linha);
}

void frmSelEmpresa::setActualizarEmpresas(std::function<void()> actualizar)
{
    actualizarEmpresasHook() = std::move(actualizar);
}

void frmSelEmpresa::Form_Load()
{
    // Leaves the list without columns and the filters unread; Form_QueryUnload makes the same
    // test, so the empty boxes do not overwrite the stored texts.
    if (Session::instance().blnCriandoAcessos)
        return;
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwEmpresas, Empresa_Validacoes::kColunas);
    ListView::setSortColumn(lvwEmpresas, Empresa_Validacoes::Nome, Qt::AscendingOrder);
    ListView::setSorted(lvwEmpresas, true);
    ListView::setGridLines(lvwEmpresas, false);

    txtAno->setText(SettingsStore::value(SettingsStore::kProgramArea, kSeccaoFiltros, kChaveAno,
                                         QString::number(Clock::today().year())));
    txtPescaNomeEmpresa->setText(
        SettingsStore::value(SettingsStore::kProgramArea, kSeccaoFiltros, kChaveEmpresa));
    QApplication::processEvents();

    // Reads both filter boxes, so it must follow their setting.
    cmdFiltrar_Click();

    // The database utilities belong to another product of the family.
    for (QAction *entry : {mnuDESACTIVAR, mnuIMPORTAR, mnuREABRIR})
        entry->setVisible(false);

    bool novaVersao = false, segundo = false, terceiro = false;
    QString versao;
    Updates::ConsultaNovasActualizacoes(novaVersao, segundo, terceiro, versao);
    // The available version is cut into its first character and its last three: "1234" shows as
    // 1.234.
    lblVersao->setText(QStringLiteral("Versão Actual [") + QString::number(ProgramInfo::major()) + u'.'
                       + QString::number(ProgramInfo::revision())
                       + QStringLiteral("]    Versão já disponível na Internet [") + versao.left(1) + u'.'
                       + versao.right(3) + u']');
    if (novaVersao) {
        imgActualizacoes->show();
        // Room for the box plus 30 twips: 4380 + 1335 + 30 = 5745, above the 4995 of
        // Form_Activate, which then leaves the height alone.
        resize(width(), height() + imgActualizacoes->height() + Twips::toPixels(30));
    }
}

void frmSelEmpresa::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

// Only grows the window: from 4380 to 4995 twips below the menu bar, which uncovers the version
// label ending at 4650. It runs at each show, and a window already tall enough is unchanged.
void frmSelEmpresa::Form_Activate()
{
    const int minimum = menuBar->sizeHint().height() + Twips::toPixels(4995);
    if (height() < minimum)
        resize(width(), minimum);
}

void frmSelEmpresa::cmdFiltrar_Click()
{
    ListView::clearRows(lvwEmpresas);
    {
        const WaitCursor busy;
        // Runs twice at most. When the first round finds no server and there is a command line,
        // LegacyCompanyImport works on it; a result other than 0 leads to a second round, where
        // imported is true and the loop ends whatever it finds. One server in the list is enough
        // to skip the import, even if none of its companies pass the filters.
        for (bool imported = false;; imported = true) {
            bool anyServer = false;
            for (ServerList::Entry entry : ServerList::read(ServerList::kSelectionBound)) {
                anyServer = true;
                // Fresh copies for each server, as entry is too: what the call does to its
                // arguments does not reach the next server or the boxes.
                QString ano = txtAno->text();
                QString nome = txtPescaNomeEmpresa->text();
                Empresa_Validacoes::instance().Carregar_Empresas_LVW(lvwEmpresas, entry.servidor, entry.login,
                                                                     entry.password, entry.tipoAutenticacao, ano,
                                                                     nome);
            }
            const QString line = linhaComando() ? *linhaComando() : MainMod::commandLine();
            if (anyServer || imported || line.trimmed().isEmpty())
                break;
            if (LegacyCompanyImport::Importar(LegacyCompanyImport::pasta(line)) == 0)
                break;
            ListView::clearRows(lvwEmpresas);
        }
    }
    QApplication::processEvents();
    if (lvwEmpresas->topLevelItemCount() > 0)
        lvwEmpresas->setFocus();
}

void frmSelEmpresa::cmdOk_Click()
{
    if (lvwEmpresas->topLevelItemCount() == 0 || m_blnOcupado)
        return;
    m_blnOcupado = true;
    setEnabled(false);
    // An exception must not leave through Qt's event loop, and without the catch the window would
    // stay disabled with the flag set.
    try {
        CompanyChoice::Outcome outcome;
        {
            const WaitCursor busy;
            QTreeWidgetItem *item = lvwEmpresas->currentItem();
            if (!item)
                item = lvwEmpresas->topLevelItem(0);
            // Copies of the cells, so the choice does not depend on the item staying in the list.
            CompanyChoice::Row row;
            row.codigo = item->text(Empresa_Validacoes::Codigo);
            row.nome = item->text(Empresa_Validacoes::Nome);
            row.servidor = item->text(Empresa_Validacoes::Servidor);
            row.login = item->text(Empresa_Validacoes::Login);
            row.password = item->text(Empresa_Validacoes::Password);
            row.tipoAutenticacao = item->text(Empresa_Validacoes::Autenticacao);
            outcome = CompanyChoice::Escolher(row, windowIcon());
        }
        setEnabled(true);
        if (outcome != CompanyChoice::Outcome::Entered) {
            m_blnOcupado = false;
            return;
        }
        // The window goes (its closing keeps the filters) and the login
        // opens; a later showing of the selection builds a new window.
        loaded() = nullptr;
        // Only hidden here: closing waits until the login is open, since the application ends when
        // its last window closes.
        hide();
        if (abrirLoginHook())
            abrirLoginHook()();
        else
            abrirLogin();
        m_blnOcupado = false;
        // closeEvent now stores the filters; loaded() no longer points here, so a selection opened
        // meanwhile stays registered.
        close();
    } catch (const std::exception &error) {
        ErrorReporter::report(0, QString::fromLocal8Bit(error.what()), windowTitle(),
                              QStringLiteral("Seleccionar a Empresa"));
        m_blnOcupado = false;
        setEnabled(true);
    }
}

void frmSelEmpresa::cmdCancel_Click()
{
    // Closing first stores the filters before the program is told to end. Only the static hook is
    // used afterwards.
    close();
    if (fimProgramaHook())
        fimProgramaHook()();
    else
        QCoreApplication::quit();
}

void frmSelEmpresa::lvwEmpresas_ColumnClick(int column)
{
    // Qt counts header sections from 0, OrdenaLista gets them from 1: a click on the first column
    // passes 1.
    Orbo::OrdenaLista(lvwEmpresas, column + 1);
}

void frmSelEmpresa::lvwEmpresas_DblClick()
{
    cmdOk_Click();
}

void frmSelEmpresa::mnuConfigServer_Click()
{
    {
        frmSelEmpresas_Validacao editor(this);
        Dialogs::exec(editor);
    }
    QApplication::processEvents();
    cmdFiltrar_Click();
}

void frmSelEmpresa::mnuActualizarEmpresas_Click()
{
    if (!actualizarEmpresasHook() || m_blnOcupado)
        return;
    // No company is chosen while the companies are being upgraded.
    m_blnOcupado = true;
    setEnabled(false);
    actualizarEmpresasHook()();
    // Must come before cmdFiltrar_Click: Qt ignores setFocus() on a disabled widget, and the list
    // would not get the focus.
    setEnabled(true);
    m_blnOcupado = false;
    QApplication::processEvents();
    cmdFiltrar_Click();
}

void frmSelEmpresa::mnuDESACTIVAR_Click()
{
    // Stays without a value when the list is empty, and Desactivar is called all the same.
    // Otherwise the row is picked as in cmdOk_Click: the current one, or else the first.
    std::optional<UtilitariosEmpresas::Linha> linha;
    if (lvwEmpresas->topLevelItemCount() > 0) {
        QTreeWidgetItem *item = lvwEmpresas->currentItem();
        if (!item)
            item = lvwEmpresas->topLevelItem(0);
        linha = UtilitariosEmpresas::Linha{item->text(Empresa_Validacoes::Codigo),
                                           item->text(Empresa_Validacoes::Servidor),
                                           item->text(Empresa_Validacoes::Login),
                                           item->text(Empresa_Validacoes::Password)};
    }
    utilitarios->Desactivar(linha);
}

void frmSelEmpresa::mnuIMPORTAR_Click()
{
    utilitarios->Importar();
}

void frmSelEmpresa::mnuREABRIR_Click()
{
    utilitarios->Reabrir();
}

// True means the key is used up and the list does not see it. Enter chooses the row. A printable
// character starts a new name search: with "abc" in the box, typing "m" leaves "m" with the cursor
// behind it, so the next key is added there. Keys without printable text, such as the arrows, stay
// with the list. The rows are not filtered until cmdFiltrar is used.
bool frmSelEmpresa::lvwEmpresas_KeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdOk_Click();
        return true;
    }
    // Left to travel up to keyPressEvent, which clicks cmdCancel.
    if (key == Qt::Key_Escape)
        return false;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    txtPescaNomeEmpresa->setText(text);
    txtPescaNomeEmpresa->setCursorPosition(int(text.size()));
    txtPescaNomeEmpresa->setFocus();
    return true;
}

bool frmSelEmpresa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwEmpresas && event->type() == QEvent::KeyPress
        && lvwEmpresas_KeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == txtAno && event->type() == QEvent::FocusIn)
        txtAno->selectAll();
    return QWidget::eventFilter(watched, event);
}

void frmSelEmpresa::keyPressEvent(QKeyEvent *event)
{
    // The window's cancel button answers Escape anywhere in it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmSelEmpresa::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    QWidget::closeEvent(event);
}

void frmSelEmpresa::Form_QueryUnload()
{
    // A window can get more than one close event; the filters are stored for the first alone.
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (loaded() == this)
        loaded() = nullptr;
    if (Session::instance().blnCriandoAcessos)
        return;
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoFiltros, kChaveAno, txtAno->text());
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoFiltros, kChaveEmpresa, txtPescaNomeEmpresa->text());
}

} // namespace wk
