#include "session/GatedForms.h"

#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace wk {

namespace {

// Shared by the four table forms at the end of the list, so a change here alters the buttons of
// all four.
QStringList tableButtons()
{
    return {QStringLiteral("cmdGravar"),  QStringLiteral("cmdPesquisar"), QStringLiteral("cmdEliminar"),
            QStringLiteral("cmdAlterar"), QStringLiteral("cmdAdicionar"), QStringLiteral("cmdRefresh"),
            QStringLiteral("cmdProcurar")};
}

// The order of the entries, and of the buttons within each, is the order in which callers of all()
// see them, so a new form's position matters.
QList<GatedForms::Entry> makeEntries()
{
    const QStringList gravar{QStringLiteral("cmdGravar")};
    const QStringList imprimir{QStringLiteral("cmdImprimir")};
    return {
        {QStringLiteral("frmConfigNavlor"), QStringLiteral("Configuração da Agência Marítima"), gravar},
        {QStringLiteral("frmConfigGeneros"), QStringLiteral("Configuração dos Generos"), gravar},
        {QStringLiteral("frmImpBalancete"), QStringLiteral("Balancete de Navios"), imprimir},
        {QStringLiteral("frmImpBalanco"), QStringLiteral("Balanço de Movimentos (Armador/Navio)"), imprimir},
        {QStringLiteral("frmImpDiario"), QStringLiteral("Diário de Movimentos"), imprimir},
        {QStringLiteral("frmImpExtracto"), QStringLiteral("Extracto de Contas por Navio"), imprimir},
        {QStringLiteral("frmImpResumoNavio"), QStringLiteral("Resumo de Documentos por Navio"), imprimir},
        {QStringLiteral("frmImpTabItems"), QStringLiteral("Listagem de Conteúdos de Documentos (Itens)"), imprimir},
        {QStringLiteral("frmImpTabNavios"), QStringLiteral("Listagens de Navios"), imprimir},
        {QStringLiteral("frmImpTabTipoMov"), QStringLiteral("Listagens de Tipos de Movimentos"), imprimir},
        {QStringLiteral("frmImpVolumeNegocios"), QStringLiteral("Volume de Negócios Anual por Navio"), imprimir},
        {QStringLiteral("frmMovNavlor"), QStringLiteral("Entrada Movimentos Agência Marítima"),
         {QStringLiteral("cmdActualizar"), QStringLiteral("cmdPesquisarAdiantamento"), QStringLiteral("cmdAlterar"),
          QStringLiteral("cmdAdicionar"), QStringLiteral("cmdEliminar"), QStringLiteral("cmdImprimir")}},
        {QStringLiteral("frmMovNavlorAbertos"), QStringLiteral("Documentos em Aberto"), {QStringLiteral("cmdRefresh")}},
        {QStringLiteral("frmMovGeneros"), QStringLiteral("Movimentação (Impressão de Guias)"),
         {QStringLiteral("cmdImprimir"), QStringLiteral("cmdEliminar"), QStringLiteral("cmdAdicionar"),
          QStringLiteral("cmdProximo"), QStringLiteral("cmdPesqGuias"), QStringLiteral("cmdAbrirDoc")}},
        {QStringLiteral("frmMovNavios"), QStringLiteral("Movimentos em Navios"),
         {QStringLiteral("cmdPesquisar"), QStringLiteral("cmdAdicionar"), QStringLiteral("cmdEliminar"),
          QStringLiteral("cmdImprimir")}},
        {QStringLiteral("frmTabItems"), QStringLiteral("Tabela de Conteúdos de Documentos (Itens)"), tableButtons()},
        {QStringLiteral("frmTabNavios"), QStringLiteral("Tabela de Navios"), tableButtons()},
        {QStringLiteral("frmTiposNavlor"), QStringLiteral("Tabela de Tipos de Movimento"), tableButtons()},
        {QStringLiteral("frmTabClientes"), QStringLiteral("Tabela de Clientes"), tableButtons()},
    };
}

// Created on first use, so setFactory finds a constructed map however early in the program it is
// called.
QHash<QString, GatedForms::Factory> &factories()
{
    static QHash<QString, GatedForms::Factory> installed;
    return installed;
}

} // namespace

const QList<GatedForms::Entry> &GatedForms::all()
{
    // Built once and never changed, so the references and the pointers that find returns stay
    // valid while the program runs.
    static const QList<Entry> entries = makeEntries();
    return entries;
}

const GatedForms::Entry *GatedForms::find(const QString &name)
{
    // Blanks around the name and its case are ignored: " FRMTABNAVIOS " finds frmTabNavios.
    for (const Entry &entry : all())
        if (entry.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

void GatedForms::setFactory(const QString &name, Factory factory)
{
    const Entry *entry = find(name);
    if (!entry)
        return;
    // Stored under entry->name, not the caller's spelling, because create looks it up by that key.
    // Installing again replaces the earlier factory.
    if (factory)
        factories().insert(entry->name, std::move(factory));
    else
        factories().remove(entry->name);
}

QWidget *GatedForms::create(const QString &name)
{
    const Entry *entry = find(name);
    if (!entry)
        return nullptr;
    const Factory factory = factories().value(entry->name);
    return factory ? factory() : createStandIn(*entry);
}

QWidget *GatedForms::createStandIn(const Entry &entry)
{
    // Has no parent and is not shown here, so it stays hidden and belongs to the caller.
    auto *form = new QWidget;
    form->setObjectName(entry.name);
    form->setWindowTitle(entry.caption);
    auto *layout = new QVBoxLayout(form);
    // A copy, because the shared entry must not gain the closing button that is appended to it.
    QStringList buttons = entry.buttons;
    buttons << QStringLiteral("cmdFechar");
    for (const QString &name : buttons) {
        // The form is the parent, so deleting it deletes its buttons too.
        auto *button = new QPushButton(buttonCaption(name), form);
        button->setObjectName(name);
        layout->addWidget(button);
        // Only the closing button does anything; the others exist for their names and captions.
        // close() merely hides the form, as it is not set to delete itself on closing, so the
        // caller must still delete it.
        if (name == QLatin1String("cmdFechar"))
            QObject::connect(button, &QPushButton::clicked, form, &QWidget::close);
    }
    return form;
}

QString GatedForms::buttonCaption(const QString &controlName)
{
    // The "&" marks the shortcut letter, and AcessosTabela::cleanCaption removes it. Of these
    // captions only "&Fechar" begins with a closing word, so isRestrictedButton turns down that
    // button and accepts the rest. A new caption beginning with such a word, or with a full stop,
    // would take its button out of the restricted ones.
    static const QHash<QString, QString> captions{
        {QStringLiteral("cmdGravar"), QStringLiteral("&Gravar")},
        {QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir")},
        {QStringLiteral("cmdActualizar"), QStringLiteral("A&ctualizar")},
        {QStringLiteral("cmdPesquisarAdiantamento"), QStringLiteral("Pesquisar A&diantamento")},
        {QStringLiteral("cmdAlterar"), QStringLiteral("A&lterar")},
        {QStringLiteral("cmdAdicionar"), QStringLiteral("A&dicionar")},
        {QStringLiteral("cmdEliminar"), QStringLiteral("&Eliminar")},
        {QStringLiteral("cmdRefresh"), QStringLiteral("&Refrescar")},
        {QStringLiteral("cmdProximo"), QStringLiteral("Pró&ximo")},
        {QStringLiteral("cmdPesqGuias"), QStringLiteral("Pesquisar &Guias")},
        {QStringLiteral("cmdAbrirDoc"), QStringLiteral("A&brir Documento")},
        {QStringLiteral("cmdPesquisar"), QStringLiteral("&Pesquisar")},
        {QStringLiteral("cmdProcurar"), QStringLiteral("Pr&ocurar")},
        {QStringLiteral("cmdFechar"), QStringLiteral("&Fechar")},
    };
    // A name without a caption here loses its first three characters, the "cmd" prefix:
    // "cmdExportar" would show "Exportar".
    return captions.value(controlName, controlName.mid(3));
}

} // namespace wk
