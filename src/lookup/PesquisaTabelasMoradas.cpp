// The postal-code lookup and the lookups of the further addresses of clients
// and suppliers: in the search window (the _LISTA members) or through the
// address books' pickers.
#include "lookup/PesquisaTabelas.h"

#include "data/MoradasPicker.h"

namespace wk {

namespace {

// The address of the party's own record: code "000", never a row.
const QString kMoradaPropria = QStringLiteral("000");

// What tells a client's address from a supplier's.
struct Party
{
    const char *nome;       // the member's name
    const char *tabela;     // the address table
    const char *dono;       // its owner column
    const char *rotulo;     // the own address's label of the picker pair
    const char *inexistente; // the not-found message of the picker pair
    QString (*seletor)(const QString &, bool);
};

const Party kCliente{"ClientesMoradas", "ClientesMoradas", "Cliente", "Morada definida na Ficha do Cliente",
                     "Morada Inexistente para este Cliente", &MoradasPicker::Cliente};
const Party kFornecedor{"FornecedoresMoradas", "ForneceMoradas", "Fornece", "Morada definida na Ficha do Fornecedor",
                        "Morada Inexistente para este Fornecedor", &MoradasPicker::Fornecedor};

// The addresses of one owner's table; its owner condition bound.
LookupSpec addresses(const Party &party, const QString &nome, const QString &dono)
{
    LookupSpec s = LookupSpec::membro(nome, QString::fromLatin1(party.tabela), LookupSpec::CodeRule::ZeroFill, 3,
                                      QStringLiteral("Morada Inexistente"));
    s.condicao = {QStringLiteral(" and %1=?").arg(QLatin1String(party.dono)), {dono}};
    return s;
}

// The search-window member: a blank owner lists every owner's addresses; a
// blank box or "000" is the own address, settled without a query.
LookupSpec lista(const Party &party, const QString &dono)
{
    LookupSpec s = addresses(party, QString::fromLatin1(party.nome) + QStringLiteral("_LISTA"), dono);
    if (dono.trimmed().isEmpty())
        s.condicao = {};
    s.verificacaoPropria = [](QWidget *box, QWidget *label) {
        const QString code = PesquisaTabelas::TextoControlo(box);
        if (!code.isEmpty() && code != kMoradaPropria)
            return false;
        PesquisaTabelas::DefineTextoControlo(box, kMoradaPropria);
        PesquisaTabelas::DefineTextoControlo(label, QStringLiteral("Morada definida na Ficha"));
        return true;
    };
    return s;
}

// The picker member: the party's picker in place of the window, then the
// check of the owner's row of that code, in code order, any NumRegisto; "000"
// without a row is the own address.
LookupSpec picker(const Party &party, const QString &dono)
{
    LookupSpec s = addresses(party, QString::fromLatin1(party.nome), dono);
    s.campoValido.clear();
    s.ordemVerificacao = QStringLiteral(" Order by Codigo");
    s.mensagemInexistente = QString::fromUtf8(party.inexistente);
    s.seletor = [&party, dono] { return party.seletor(dono, false); };
    const QString rotulo = QString::fromUtf8(party.rotulo);
    s.semLinha = [rotulo](QWidget *box, QWidget *label) {
        if (PesquisaTabelas::TextoControlo(box) != kMoradaPropria)
            return false;
        PesquisaTabelas::DefineTextoControlo(label, rotulo);
        return true;
    };
    return s;
}

} // namespace

void PesquisaTabelas::TabPostal(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("TabPostal"), QStringLiteral("TabPostal"),
                                      LookupSpec::CodeRule::UpperCase, 0, QString());
    s.mensagem = [](const QString &codigo) { return QStringLiteral("Código Postal Inexistente (%1)").arg(codigo); };
    s.colunas = QStringLiteral("Código,1200/Descrição,4000/Rua,3000/");
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao,Rua from TabPostal With (NoLock) ");
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Rua"), QStringLiteral("Rua")}};
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::TabPostal(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TabPostal(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::ClientesMoradas_LISTA(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel,
                                            bool &Mostra_Browse, const QString &strSQL_Adicional,
                                            const QString &strDefault_Label, const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(lista(kCliente, strCliente), TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label,
                   {}, parametrosAdicional);
}

void PesquisaTabelas::ClientesMoradas_LISTA(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ClientesMoradas_LISTA(strCliente, TXTtext, lblLabel, browse);
}

void PesquisaTabelas::FornecedoresMoradas_LISTA(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel,
                                                bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(lista(kFornecedor, strFornecedor), TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                   strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::FornecedoresMoradas_LISTA(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    FornecedoresMoradas_LISTA(strFornecedor, TXTtext, lblLabel, browse);
}

void PesquisaTabelas::ClientesMoradas(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel,
                                      bool &Mostra_Browse, const QString &, const QString &strDefault_Label,
                                      const QVariantList &)
{
    if (strCliente.trimmed().isEmpty())
        return;
    PesquisaPadrao(picker(kCliente, strCliente), TXTtext, lblLabel, Mostra_Browse, {}, strDefault_Label);
}

void PesquisaTabelas::ClientesMoradas(const QString &strCliente, QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ClientesMoradas(strCliente, TXTtext, lblLabel, browse);
}

void PesquisaTabelas::FornecedoresMoradas(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel,
                                          bool &Mostra_Browse, const QString &, const QString &strDefault_Label,
                                          const QVariantList &)
{
    if (strFornecedor.trimmed().isEmpty())
        return;
    PesquisaPadrao(picker(kFornecedor, strFornecedor), TXTtext, lblLabel, Mostra_Browse, {}, strDefault_Label);
}

void PesquisaTabelas::FornecedoresMoradas(const QString &strFornecedor, QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    FornecedoresMoradas(strFornecedor, TXTtext, lblLabel, browse);
}

} // namespace wk
