#include "provisions/frmConfigGeneros.h"

#include "agency/AgencyChildForm.h"
#include "agency/ControlosTwips.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "provisions/GenerosConfigDados.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace wk {

const QString frmConfigGeneros::kNome = QStringLiteral("frmConfigGeneros");

namespace {

// A guide prints with a layout of its lines' table only; the table's name
// goes in bound.
const QString kCondicaoPapel = QStringLiteral(" and MainTable=? ");
const QString kTabelaGuias = QStringLiteral("MovProGeneros");

} // namespace

frmConfigGeneros::frmConfigGeneros(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Configuração dos Generos"));
    AgencyChildForm::LetraDesenhada(*this);

    lblMargem = ControlosTwips::rotulo(this,
                                       QStringLiteral("Margem a aplicar no lançamento de Produtos. "
                                                      "---------------------------------------------->"),
                                       120, 210, 6075, Qt::PlainText);
    evalMargem = ControlosTwips::montante(this, "evalMargem", 6300, 180, 1095, 315, false);
    lblPercentagem = ControlosTwips::rotulo(this, QStringLiteral("%"), 7455, 210, 255, Qt::PlainText);

    lblTituloPapel = ControlosTwips::rotulo(this, QStringLiteral("Tipo Papel a imprimir"), 120, 690, 1815,
                                            Qt::PlainText);
    txtPapel = ControlosTwips::caixa(this, "txtPapel", 2, 2040, 660, 495, 315);
    cmdPapel = ControlosTwips::procura(this, "cmdPapel", QStringLiteral("..."), 2565, 660, 315, 315);
    lblPapel = ControlosTwips::descricao(this, "lblPapel", 2940, 660, 4755, 315, QFrame::Panel | QFrame::Sunken);

    cmdGravar = ControlosTwips::botao(this, "cmdGravar", QStringLiteral("&Gravar"), true, false);
    ControlosTwips::coloca(cmdGravar, 120, 1260, 1695, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 6000, 1260, 1695, 375);

    setTabOrder(evalMargem->Text1, txtPapel);
    setTabOrder(txtPapel, cmdGravar);
    setTabOrder(cmdGravar, cmdFechar);
    setFixedSize(Twips::toPixels(7815), Twips::toPixels(1770));

    txtPapel->installEventFilter(this);
    connect(cmdPapel, &QPushButton::clicked, this, &frmConfigGeneros::cmdPapel_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmConfigGeneros::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmConfigGeneros::cmdFechar_Click);
    new KeyPreview(this);
}

void frmConfigGeneros::Form_Load()
{
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
    evalMargem->setDecimais(2);

    // A table that cannot be read, or has no row, leaves 0.00 and no layout.
    const std::optional<GenerosConfigDados::Valores> valores = GenerosConfigDados::Le(*Orbo::connPrincipal());
    if (!valores)
        return;
    evalMargem->setValor(valores->Margem);
    txtPapel->setText(valores->Papel);
    txtPapel_LostFocus();
}

void frmConfigGeneros::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

bool frmConfigGeneros::eventFilter(QObject *watched, QEvent *event)
{
    auto *caixa = qobject_cast<QLineEdit *>(watched);
    if (!caixa || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QWidget::eventFilter(watched, event);

    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::FocusIn) {
        m_caixaActiva = caixa;
        // Select the whole text once the change of focus is over.
        QPointer<QLineEdit> guarda(caixa);
        QTimer::singleShot(0, caixa, [guarda] {
            if (guarda && guarda->hasFocus())
                guarda->selectAll();
        });
    } else if (caixa == m_caixaActiva && !m_aValidar && motivo != Qt::ActiveWindowFocusReason
               && motivo != Qt::PopupFocusReason) {
        // Leaving the box for another control of the form checks it; going
        // to another window checks nothing yet.
        QWidget *destino = QApplication::focusWidget();
        if (destino && destino != caixa && isAncestorOf(destino)) {
            m_caixaActiva = nullptr;
            txtPapel_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmConfigGeneros::PesquisaPapel(bool browse)
{
    const QScopedValueRollback<bool> validando(m_aValidar, true);
    PesquisaTabelas::instance().Documentos(txtPapel, lblPapel, browse, kCondicaoPapel, QString(), {kTabelaGuias});
}

void frmConfigGeneros::txtPapel_LostFocus()
{
    PesquisaPapel(false);
}

void frmConfigGeneros::cmdPapel_Click()
{
    PesquisaPapel(true);
}

bool frmConfigGeneros::ConcluiCaixaActiva()
{
    if (QApplication::focusWidget() != txtPapel)
        return true;
    const bool tinhaTexto = !txtPapel->text().trimmed().isEmpty();
    txtPapel_LostFocus();
    return !tinhaTexto || !txtPapel->text().trimmed().isEmpty();
}

void frmConfigGeneros::cmdGravar_Click()
{
    // A box "&Gravar" was reached from by its shortcut is completed first.
    if (!ConcluiCaixaActiva())
        return;
    QApplication::processEvents();
    const GenerosConfigDados::Valores valores{evalMargem->valor(), txtPapel->text()};
    ErrorInfo erro;
    if (!GenerosConfigDados::Grava(*Orbo::connPrincipal(), valores, &erro)) {
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Ocurreu um Erro ao tentar gravar este registo") + u'\r' + erro.description());
        return;
    }
    cmdFechar->setFocus();
}

void frmConfigGeneros::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
