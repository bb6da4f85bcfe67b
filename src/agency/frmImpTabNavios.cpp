#include "agency/frmImpTabNavios.h"

#include "agency/AgencyChildForm.h"
#include "agency/ListagemNavios.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "print/cPrinter.h"

#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

namespace wk {

namespace {

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

template<typename Control>
Control *control(QWidget *form, const char *name, const QString &caption)
{
    auto *c = new Control(caption, form);
    c->setObjectName(QString::fromLatin1(name));
    c->setProperty("Tag", QStringLiteral("1"));
    return c;
}

ListagemNavios::Ordem ordemDe(const QRadioButton *optNumerica)
{
    return optNumerica->isChecked() ? ListagemNavios::Ordem::Numerica : ListagemNavios::Ordem::Alfabetica;
}

} // namespace

frmImpTabNavios::frmImpTabNavios(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImpTabNavios"));
    setWindowTitle(QStringLiteral("Listagens de Navios"));
    AgencyChildForm::LetraDesenhada(*this);

    optNumerica = control<QRadioButton>(this, "optNumerica", QStringLiteral("Ordem &Numérica"));
    place(optNumerica, 360, 240, 2775, 285);
    optNumerica->setChecked(true);
    optAlfabetica = control<QRadioButton>(this, "optAlfabetica", QStringLiteral("Ordem &Alfabética"));
    place(optAlfabetica, 360, 600, 2775, 285);

    cmdImprimir = control<QPushButton>(this, "cmdImprimir", QStringLiteral("&Imprimir"));
    cmdImprimir->setAutoDefault(false);
    place(cmdImprimir, 120, 1200, 1335, 375);
    cmdFechar = control<QPushButton>(this, "cmdFechar", QStringLiteral("&Fechar"));
    cmdFechar->setAutoDefault(false);
    place(cmdFechar, 2520, 1200, 1335, 375);

    setFixedSize(Twips::toPixels(3975), Twips::toPixels(1695));

    connect(cmdImprimir, &QPushButton::clicked, this, &frmImpTabNavios::cmdImprimir_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmImpTabNavios::cmdFechar_Click);
    new KeyPreview(this);
}

frmImpTabNavios::~frmImpTabNavios() = default;

void frmImpTabNavios::Form_Load()
{
    if (Session::instance().blnCriandoAcessos)
        return;
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
}

void frmImpTabNavios::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

void frmImpTabNavios::cmdImprimir_Click()
{
    Session &session = Session::instance();
    const ListagemNavios::Ordem ordem = ordemDe(optNumerica);

    // 1-2. The ships, in the order chosen; none (or an unreadable table):
    // nothing to print.
    const std::optional<QList<ListagemNavios::Navio>> navios =
        ListagemNavios::Navios(*Orbo::connPrincipal(), ordem);
    if (!navios || navios->isEmpty()) {
        Dialogs::message(MessageIcon::None, QStringLiteral("Não existem registos para esta Tabela!"));
        cmdImprimir->setFocus();
        return;
    }

    // 3. Screen or printer; cancelled, nothing is printed.
    session.intRespostaAlert = EDiv::instance().Alert(
        QStringLiteral("Tipo de Listagem?"), {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")});
    if (session.intRespostaAlert == 1)
        session.strTipoListagem = QStringLiteral("S");
    else if (session.intRespostaAlert == 2)
        session.strTipoListagem = QStringLiteral("P");
    else
        return;

    // 4-8. A new printer object for each print.
    m_printer = std::make_unique<cPrinter>();
    if (m_printer->init(nullptr, QStringLiteral("Impressão de Documentos"), 1, session.strTipoListagem) < 0) {
        m_printer->Abort();
    } else {
        ListagemNavios(*m_printer, windowTitle(), ordem).Imprime(*navios);
    }

    // 9. The preview, or the printer.
    m_printer->Show(true, 4, true);
}

void frmImpTabNavios::Cab()
{
    if (m_printer)
        ListagemNavios(*m_printer, windowTitle(), ordemDe(optNumerica)).Cab();
}

void frmImpTabNavios::Rodape()
{
    if (m_printer)
        ListagemNavios(*m_printer, windowTitle(), ordemDe(optNumerica)).Rodape();
}

void frmImpTabNavios::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
