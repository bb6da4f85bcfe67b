#include "dialogs/frmPesqRefPro.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "dialogs/CamposReferencia.h"
#include "dialogs/LinhasReferencia.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmPesqRefPro::kCaption = QStringLiteral("Pesquisa de Referências do Produto");

namespace {

QPointer<frmPesqRefPro> &carregada()
{
    static QPointer<frmPesqRefPro> janela;
    return janela;
}

constexpr int kTopo = 120;
constexpr int kLargura = 7305;

} // namespace

frmPesqRefPro::frmPesqRefPro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPesqRefPro"));
    setWindowTitle(kCaption);

    linhas = new LinhasReferencia(this, kTopo);
    const auto &n = linhas->nomes;
    n[0]->setText(QStringLiteral("Estação"));
    n[1]->setText(QStringLiteral("Sexo"));
    n[2]->setText(QStringLiteral("Referencia"));
    n[3]->setText(QStringLiteral("Modelo"));
    n[4]->setText(QStringLiteral("Cor"));
    n[5]->setText(QStringLiteral("Tamanho"));
    n[6]->setText(QStringLiteral("Comprim."));
    txtEstacao = linhas->caixas[0];
    txtSexo = linhas->caixas[1];
    txtRef = linhas->caixas[2];
    txtModelo = linhas->caixas[3];
    txtCor = linhas->caixas[4];
    txtTam = linhas->caixas[5];
    txtComp = linhas->caixas[6];
    txtFornece = linhas->caixas[7];
    lblEstacao = linhas->descricoes[0];
    lblSexo = linhas->descricoes[1];
    lblRef = linhas->descricoes[2];
    lblModelo = linhas->descricoes[3];
    lblCor = linhas->descricoes[4];
    lblTam = linhas->descricoes[5];
    lblComp = linhas->descricoes[6];
    lblFornece = linhas->descricoes[7];

    const int topoBotao = kTopo + CamposReferencia::kNumCampos * LinhasReferencia::kAlturaLinhaTwips + 120;
    cmdFechar = new QPushButton(QStringLiteral("&Pesquisa e Fecha"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setAutoDefault(false);
    QFont font = cmdFechar->font();
    font.setBold(true);
    cmdFechar->setFont(font);
    cmdFechar->setProperty("Tag", QStringLiteral("1"));
    cmdFechar->setGeometry(Twips::toPixels(120), Twips::toPixels(topoBotao), Twips::toPixels(kLargura - 240),
                           Twips::toPixels(435));
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(topoBotao + 435 + 120));

    setTabOrder(txtFornece, cmdFechar);
    new KeyPreview(this);
    connect(cmdFechar, &QPushButton::clicked, this, &frmPesqRefPro::cmdFechar_Click);
}

frmPesqRefPro &frmPesqRefPro::instance()
{
    if (!carregada()) {
        carregada() = new frmPesqRefPro;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmPesqRefPro::isLoaded()
{
    return !carregada().isNull();
}

void frmPesqRefPro::Unload()
{
    if (frmPesqRefPro *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmPesqRefPro::Form_Load()
{
    if (Session::instance().blnCriandoAcessos)
        return;
    linhas->NomesAtributos();
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    m_carregou = true;
}

void frmPesqRefPro::cmdFechar_Click()
{
    hide();
}

void frmPesqRefPro::Form_Activate()
{
    // The lookups' message boxes and the search window hand the activation
    // back while the check runs: one check at a time.
    if (m_aVerificar)
        return;
    m_aVerificar = true;
    QPointer<frmPesqRefPro> guarda(this);
    linhas->SaiTodos();
    QCoreApplication::processEvents();
    if (guarda)
        m_aVerificar = false;
}

void frmPesqRefPro::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // After the activation has been delivered.
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && isActiveWindow())
                    Form_Activate();
            });
        } else {
            BackgroundPicture::sendToBack();
        }
    }
    QDialog::changeEvent(event);
}

void frmPesqRefPro::closeEvent(QCloseEvent *event)
{
    if (carregada() == this) {
        carregada() = nullptr;
        deleteLater();
    }
    QDialog::closeEvent(event);
}

void frmPesqRefPro::keyPressEvent(QKeyEvent *event)
{
    // Escape moves the focus back (the key preview) and never closes.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace wk
