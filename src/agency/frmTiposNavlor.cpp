/*
 * Builds the movement-type page on top of TabelaEditor and carries its values to and from a
 * NavlorTiposData::Registo. The signature checkbox needs the most care: mostraControloHash and
 * controloHash translate between its three states and the stored number, and entrouNoRegisto sets
 * whether it is enabled each time a record is entered. ControloSaft_Click can enable it afterwards
 * for the current record. The event filter runs the lookups when a box is left and handles Enter
 * on the checkbox.
 */
#include "agency/frmTiposNavlor.h"

#include "agency/NavlorTiposData.h"
#include "common/EDiv.h"
#include "common/KeyAscii.h"
#include "common/SelOpta.h"
#include "common/frmPassword.h"
#include "lookup/PesquisaTabelas.h"
#include "session/InstallationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmTiposNavlor::kNome = QStringLiteral("frmTiposNavlor");
const QString frmTiposNavlor::kCaptionAssinatura =
    QStringLiteral("Gerar Assinatura nos Movimentos.  (Portaria n.º 363/2010)");
const QString frmTiposNavlor::kMensagemServico = QStringLiteral("Indique a Password de Acesso");

frmTiposNavlor::frmTiposNavlor(QWidget *parent)
    : TabelaEditor(kNome, NavlorTiposData::kTabela, 0, NavlorTiposData::kCaption, 7590, 4905, parent)
{
    // The code: centred, at most 3 characters.
    txtCodigo->setAlignment(Qt::AlignCenter);
    // The base class is given 0 where the other editors pass their code length, so the limit is
    // set on the box itself.
    txtCodigo->setMaxLength(3);
    txtDescricao->setMaxLength(30);

    const auto seletor = [this](const char *name, const QString &caption, int top) {
        rotulo(caption, kEsquerdaRotulo, top);
        auto *sel = new SelOpta(paginaRegisto());
        sel->setObjectName(QLatin1String(name));
        sel->setProperty("Tag", QStringLiteral("1"));
        sel->Combo1->setProperty("Tag", QStringLiteral("1"));
        colocaTwips(sel, kEsquerdaCampo, top, 2655, 315);
        return sel;
    };
    eselAfecta = seletor("eselAfecta", QStringLiteral("Afectação"), 1200);
    eselAfectaCaixa = seletor("eselAfectaCaixa", QStringLiteral("Caixa"), 1560);

    txtUltNumero = caixaRegisto("txtUltNumero", QStringLiteral("Ult. Número"), 1920, 1215, 8);

    txtPapel = caixaRegisto("txtPapel", QStringLiteral("Tipo Papel"), 2280, 615, 2);
    cmdPapel = new QPushButton(QStringLiteral("..."), paginaRegisto());
    cmdPapel->setObjectName(QStringLiteral("cmdPapel"));
    cmdPapel->setAutoDefault(false);
    // Box, button and label share one row with gaps of 30 twips: the button starts 615 + 30 = 645
    // after the field edge, and the label 990 after it.
    colocaTwips(cmdPapel, kEsquerdaCampo + 615 + 30, 2280, 315, 315);
    lblPapel = new QLabel(paginaRegisto());
    lblPapel->setObjectName(QStringLiteral("lblPapel"));
    lblPapel->setFrameShape(QFrame::Panel);
    lblPapel->setFrameShadow(QFrame::Sunken);
    // Plain text shows a layout name containing markup characters literally, where QLabel would
    // otherwise guess the format.
    lblPapel->setTextFormat(Qt::PlainText);
    colocaTwips(lblPapel, kEsquerdaCampo + 615 + 30 + 315 + 30, 2280, 4095, 315);

    txtObserva = caixaObservacao(2640);

    // Below the notes, where the record bar still fits on the page.
    chkControloHash = new QCheckBox(kCaptionAssinatura, paginaRegisto());
    chkControloHash->setObjectName(QStringLiteral("chkControloHash"));
    chkControloHash->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(chkControloHash, kEsquerdaRotulo, 3450, 7095, 255);
    // The checkbox ends at 3450 + 255 = 3705, which leaves 30 twips above the buttons.
    colocaBotoesRegisto(3735);

    // The service button lies below the window's visible area: never seen,
    // never clicked, pressed only by its access key Alt+=.
    ControloSaft = new QPushButton(QStringLiteral("Controlo de SAFT &="), this);
    ControloSaft->setObjectName(QStringLiteral("ControloSaft"));
    ControloSaft->setAutoDefault(false);
    ControloSaft->setFocusPolicy(Qt::NoFocus);
    QFont negrito = ControloSaft->font();
    negrito.setBold(true);
    ControloSaft->setFont(negrito);
    // The top at 6120 exceeds the window height of 4905 given to the base class; a taller window
    // could bring the button into view.
    colocaTwips(ControloSaft, 240, 6120, 2175, 375);

    acabaConstrucao();

    // Qt calls the filter installed last first, so installing these after acabaConstrucao lets
    // this form see the events ahead of filters already on the same controls.
    txtUltNumero->installEventFilter(this);
    txtPapel->installEventFilter(this);
    chkControloHash->installEventFilter(this);
    // A greyed box goes back to two states once the user changes it.
    connect(chkControloHash, &QCheckBox::stateChanged, this, [this](int state) {
        if (state != Qt::PartiallyChecked)
            chkControloHash->setTristate(false);
    });
    connect(cmdPapel, &QPushButton::clicked, this, &frmTiposNavlor::cmdPapel_Click);
    connect(ControloSaft, &QPushButton::clicked, this, &frmTiposNavlor::ControloSaft_Click);
}

bool frmTiposNavlor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtUltNumero && saiuDaCaixa(event))
        txtUltNumero_LostFocus();
    else if (watched == txtPapel && saiuDaCaixa(event))
        txtPapel_LostFocus();
    else if (watched == chkControloHash && event->type() == QEvent::KeyPress) {
        // Enter moves on from the signature box, as from every control of
        // the record page, rather than pressing it.
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that flag is masked out. Enter
        // with Shift, Ctrl or Alt goes on to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            int keyAscii = KeyAscii::of(key);
            EDiv::ControlEnter(keyAscii, chkControloHash->property("Tag").toString());
            // Consumes the key, so neither the base class filter nor the checkbox handles the same
            // Enter again.
            return true;
        }
    }
    return TabelaEditor::eventFilter(watched, event);
}

void frmTiposNavlor::aoCarregar()
{
    eselAfecta->setLista(NavlorTiposData::kListaAfecta);
    eselAfectaCaixa->setLista(NavlorTiposData::kListaAfectaCaixa);
}

QString frmTiposNavlor::normalizaCodigo(const QString &texto) const
{
    // A record being changed keeps its code exactly as stored, even with lower-case letters; only
    // a code being added is upper-cased.
    if (lblControlo->text() == QLatin1String("A"))
        return texto;
    return texto.toUpper();
}

void frmTiposNavlor::limpaCampos()
{
    txtUltNumero->clear();
    txtPapel->clear();
    lblPapel->clear();
    txtObserva->clear();
    // A new type starts with these two effects already chosen, so neither selector depends on the
    // record shown before.
    eselAfecta->setChave(QStringLiteral("R"));
    eselAfectaCaixa->setChave(QStringLiteral("R+"));
    mostraControloHash(0);
}

void frmTiposNavlor::preencheCampos(const Recordset &rs)
{
    const NavlorTiposData::Registo tipo = NavlorTiposData::DeLinha(rs);
    eselAfecta->setChave(tipo.Afecta);
    eselAfectaCaixa->setChave(tipo.AfectaCaixa);
    txtUltNumero->setText(tipo.UltNumero);
    txtPapel->setText(tipo.Papel);
    // Filling the box from code does not trigger the focus handler, so the layout's description is
    // fetched here, once the code is in place.
    txtPapel_LostFocus();
    txtObserva->setPlainText(tipo.Observa);
    mostraControloHash(tipo.ControloHash);
}

void frmTiposNavlor::entrouNoRegisto(const QString &modo)
{
    // A saved type's effects stay as they are; its signature box opens only
    // to the service code.
    const bool adicionando = modo == QLatin1String("N");
    eselAfecta->setEnabled(adicionando);
    eselAfectaCaixa->setEnabled(adicionando);
    chkControloHash->setEnabled(adicionando);
}

QList<TabelaEditorDados::Campo> frmTiposNavlor::camposGravacao() const
{
    NavlorTiposData::Registo tipo;
    tipo.Afecta = eselAfecta->Chave();
    tipo.AfectaCaixa = eselAfectaCaixa->Chave();
    tipo.UltNumero = txtUltNumero->text();
    tipo.Papel = txtPapel->text();
    tipo.Observa = txtObserva->toPlainText();
    // Reading all three states lets a greyed box go back as 2 when the user has not touched it.
    tipo.ControloHash = controloHash();
    return NavlorTiposData::Campos(tipo);
}

void frmTiposNavlor::mostraControloHash(std::optional<int> modo)
{
    // Starts from a clear two-state box, so nothing remains of the previous record. An empty
    // optional equals neither 1 nor 2 and stays clear; for 2, setCheckState turns three-state mode
    // on again by itself.
    chkControloHash->setTristate(false);
    chkControloHash->setCheckState(Qt::Unchecked);
    if (modo == 1)
        chkControloHash->setCheckState(Qt::Checked);
    else if (modo == 2)
        chkControloHash->setCheckState(Qt::PartiallyChecked);
}

int frmTiposNavlor::controloHash() const
{
    switch (chkControloHash->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void frmTiposNavlor::txtUltNumero_LostFocus()
{
    // The width of 8 matches the length limit given to the box in the constructor.
    txtUltNumero->setText(EDiv::Zerar(txtUltNumero->text(), 8));
}

void frmTiposNavlor::txtPapel_LostFocus()
{
    // The false here and the true in cmdPapel_Click are the only difference between the two
    // lookups; both use the same condition on the layouts.
    PesquisaTabelas::instance().Documentos(txtPapel, lblPapel, false, NavlorTiposData::kCondicaoPapel, QString());
}

void frmTiposNavlor::cmdPapel_Click()
{
    PesquisaTabelas::instance().Documentos(txtPapel, lblPapel, true, NavlorTiposData::kCondicaoPapel, QString());
}

void frmTiposNavlor::ControloSaft_Click()
{
    // The access key works across the whole window, so this keeps it from acting while the first
    // tab is showing.
    if (SSTab->currentIndex() == 0)
        return;
    // Prompts only when the remembered answer does not match. A wrong answer is stored too, but
    // fails this test at the next press and the prompt returns.
    if (!InstallationSettings::codigoServicoConfere(m_respostaServico))
        m_respostaServico = frmPassword::Password(kMensagemServico, QString());
    // Checked again because the prompt may just have returned a wrong or empty answer, in which
    // case the box stays as it was.
    if (InstallationSettings::codigoServicoConfere(m_respostaServico))
        chkControloHash->setEnabled(true);
}

} // namespace wk
