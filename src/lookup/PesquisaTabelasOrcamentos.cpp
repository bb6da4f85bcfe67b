// The lookups of the budget module: its simple, compound and set-price
// products, the budgets with their series and the autos of budgets.
#include "lookup/PesquisaTabelasOrcamentos.h"

#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

namespace {

// A budget-module member: code zero-filled, the code and description
// columns under the captions of the search window.
LookupSpec orcamentos(const QString &nome, const QString &tabela, int largura, const QString &mensagem,
                      const QString &selectCabeca, const QString &colunas)
{
    // The select head and the captions serve the search, while the check query is built from
    // campoCodigo and campoDescricao. A member whose table names its columns differently must
    // therefore set those two as well, as the budgets and their autos do below.
    LookupSpec s = LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, largura, mensagem);
    s.selectCabeca = selectCabeca;
    s.colunas = colunas;
    return s;
}

// A product table of the budgets (code zero-filled to 15).
LookupSpec produtos(const QString &nome, const QString &tabela, const QString &mensagem, bool distinto)
{
    // The table name is joined into the statement text and not bound, so it has to be a constant
    // of the code, as it is in the three product members.
    LookupSpec s = orcamentos(nome, tabela, 15, mensagem,
        QStringLiteral("Select Codigo,Descricao from ") + tabela + QStringLiteral(" With (NoLock) "),
        QStringLiteral("Código,1650/Descrição,6550/"));
    // Without this, a code and description stored in several rows would be listed once for each of
    // them.
    if (distinto)
        s.lerDistintos();
    return s;
}
} // namespace

// Reads the rows as they stand, without distinct, so a code stored twice is listed twice; the
// check takes the first row it gets.
void PesquisaTabelasOrcamentos::ORC_ProdutosSimples(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                    const QString &strSQL_Adicional,
                                                    const QString &strDefault_Label,
                                                    const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        produtos(QStringLiteral("ORC_ProdutosSimples"), QStringLiteral("ORCTabPrecosSimples"),
            QStringLiteral("Produto de Preço Simples Inexistente"), false),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasOrcamentos::ORC_ProdutosSimples(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Starting from true opens the search even when the box already holds a valid code.
    bool browse = true;
    ORC_ProdutosSimples(TXTtext, lblLabel, browse);
}

// Distinct works on the pair and not on the code alone. One code stored with two descriptions
// still gives two rows in the list, and the check shows the description of whichever row comes
// first.
void PesquisaTabelasOrcamentos::ORC_ProdutosCompostos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                      const QString &strSQL_Adicional,
                                                      const QString &strDefault_Label,
                                                      const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        produtos(QStringLiteral("ORC_ProdutosCompostos"), QStringLiteral("OrcTabPrecosCompostos"),
            QStringLiteral("Produto de Preço Composto Inexistente"), true),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasOrcamentos::ORC_ProdutosCompostos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ORC_ProdutosCompostos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasOrcamentos::ORC_ProdutosConjunto(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                     const QString &strSQL_Adicional,
                                                     const QString &strDefault_Label,
                                                     const QVariantList &parametrosAdicional)
{
    // Same 15-digit fill and distinct reading as the compound products, on the table of the set
    // prices; a typed 42 is looked up as 42 with thirteen zeros before it.
    PesquisaTabelas::instance().PesquisaPadrao(
        produtos(QStringLiteral("ORC_ProdutosConjunto"), QStringLiteral("OrcTabPrecosConjuntos"),
            QStringLiteral("Produto de Preço Conjunto Inexistente"), true),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasOrcamentos::ORC_ProdutosConjunto(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ORC_ProdutosConjunto(TXTtext, lblLabel, browse);
}

// The check goes by the number alone. If a number exists in more than one series, the first row
// supplies the description, so a caller that needs a given series must state it in
// strSQL_Adicional and bind it in parametrosAdicional.
void PesquisaTabelasOrcamentos::ORC_Orcamentos(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *TXTtextSERIE,
                                               bool &Mostra_Browse, const QString &strSQL_Adicional,
                                               const QString &strDefault_Label,
                                               const QVariantList &parametrosAdicional)
{
    // The four selected columns, the captions and the field rows below must keep one order,
    // because the chosen row is read by position.
    LookupSpec s = orcamentos(
        QStringLiteral("ORC_Orcamentos"), QStringLiteral("OrcOrcamentos"), 10,
        QStringLiteral("Orçamento Inexistente ou não pode ser utiizador nesta opção!"),
        QStringLiteral(
            "Select OrcamentoNumero,OrcamentoSerie,OrcamentoDescricao,ClienteDescricao from OrcOrcamentos With (NoLock) "),
        QStringLiteral("Nº Orçamento,1200/Nº Série,1000/Descrição do Orçamento,3000/Descrição do Cliente,3000/"));
    // The check query and its condition on the code use this name, so 77 becomes a test of
    // OrcamentoNumero against 0000000077.
    s.campoCodigo = QStringLiteral("OrcamentoNumero");
    s.campoDescricao = QStringLiteral("OrcamentoDescricao");
    s.campos = {{},
                {QStringLiteral("OrcamentoNumero"), QStringLiteral("Nº Orçamento")},
                {QStringLiteral("OrcamentoSerie"), QStringLiteral("Nº Série")},
                {QStringLiteral("OrcamentoDescricao"), QStringLiteral("Descrição do Orçamento")},
                {QStringLiteral("ClienteDescricao"), QStringLiteral("Descrição do Cliente")}};
    // The chosen row: number (element 1), series (2), description (3); the
    // client (4) goes nowhere.
    s.elementoDescricao = 3;
    // Only a search touches the series box (a further target would be
    // emptied by a blank or refused code too): the chosen row's series, or
    // empty when the window closed without a choice.
    s.aposEscolha = [TXTtextSERIE](const QVariantList &varRetorno) {
        // The captured pointer is used within this same call of PesquisaPadrao, after the number
        // and the description are written, so the box has to live just that long. A form without a
        // series box may pass null. With no element 2 in the list, value(2) is an invalid variant
        // and its text is empty.
        if (TXTtextSERIE)
            TXTtextSERIE->setText(varRetorno.value(2).toString());
    };
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasOrcamentos::ORC_Orcamentos(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *TXTtextSERIE)
{
    bool browse = true;
    ORC_Orcamentos(TXTtext, lblLabel, TXTtextSERIE, browse);
}

// Which budget the auto must belong to comes from the caller's condition. Without one, the autos
// of all budgets are searched and checked together.
void PesquisaTabelasOrcamentos::ORC_Autos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    // The search takes its Distinct from this select head, the check takes it from the distinto
    // flag below; change both together.
    LookupSpec s = orcamentos(QStringLiteral("ORC_Autos"), QStringLiteral("OrcOrcamentosAutos"), 4,
                              QStringLiteral("Auto Inexistente ou não pertence a este Orçamento"),
                              QStringLiteral("Select Distinct Auto,AutoDescricao from OrcOrcamentosAutos With (NoLock) "),
                              QStringLiteral("Auto,2200/Descrição,6000/"));
    s.campoCodigo = QStringLiteral("Auto");
    s.campoDescricao = QStringLiteral("AutoDescricao");
    // An auto that fills thirty rows of one budget with the same description comes back as a
    // single row.
    s.distinto = true;
    s.campos = {{}, {QStringLiteral("Auto"), QStringLiteral("Auto")},
                {QStringLiteral("AutoDescricao"), QStringLiteral("Descrição")}};
    // An auto of another budget gives no row under the caller's condition and ends in the same
    // message as an unknown one.
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasOrcamentos::ORC_Autos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ORC_Autos(TXTtext, lblLabel, browse);
}

} // namespace wk
