/*
 * Holds the table that ties each reference field to its controls, lookup and MovProduto column,
 * and builds the filter and list headings for the same eight fields. Code elsewhere addresses a
 * field by its index in this table, so the row order is a contract shared with the arrays of codes
 * and controls. The lookups go through thin adapters that give PesquisaTabelas members one plain
 * function signature.
 */
#include "dialogs/CamposReferencia.h"

#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

namespace wk {

namespace {

// The lookups of the reference attributes share one signature.
using MembroReferencia = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &,
                                                   const QString &, const QVariantList &);

// The member is a template argument, so each instantiation is an ordinary function whose address
// fits Campo::lookup.
template <MembroReferencia membro>
void consulta(QLineEdit *caixa, QWidget *descricao, bool browse, const QString &vazio)
{
    // The lookup takes this flag by reference; a local copy receives whatever it writes, and the
    // caller never sees it.
    bool mostra = browse;
    (PesquisaTabelas::instance().*membro)(caixa, descricao, mostra, QString(), vazio, {});
}

// Fornecedores is called without the trailing list the attribute lookups take, so it needs its own
// adapter.
void consultaFornecedor(QLineEdit *caixa, QWidget *descricao, bool browse, const QString &vazio)
{
    bool mostra = browse;
    PesquisaTabelas::instance().Fornecedores(caixa, descricao, mostra, QString(), vazio);
}

const QString kTodas = QStringLiteral("Todas");
const QString kTodos = QStringLiteral("Todos");

} // namespace

const std::array<CamposReferencia::Campo, CamposReferencia::kNumCampos> &CamposReferencia::campos()
{
    // Built on the first call and shared afterwards. The supplier must stay at index 7
    // (kFornecedor).
    static const std::array<Campo, kNumCampos> tabela{{
        {"txtEstacao", "cmdEstacao", "lblEstacao", "lblNomeEstacao", 1,
         &consulta<&PesquisaTabelas::Estacao_Referencias>, kTodas, "estacao", QStringLiteral("Estação")},
        {"txtSexo", "cmdSexo", "lblSexo", "lblNomeSexo", 1, &consulta<&PesquisaTabelas::Sexo_Referencias>, kTodos,
         "sexo", QStringLiteral("Sexo")},
        {"txtRef", "cmdRef", "lblRef", "lblNomeRefer", 20, &consulta<&PesquisaTabelas::Referencia_Referencias>,
         kTodas, "referencia", QStringLiteral("Referencia")},
        {"txtModelo", "cmdModelo", "lblModelo", "lblNomeModelo", 10,
         &consulta<&PesquisaTabelas::Modelo_Referencias>, kTodos, "modelo", QStringLiteral("Modelo")},
        {"txtCor", "cmdCor", "lblCor", "lblNomeCor", 10, &consulta<&PesquisaTabelas::Cor_Referencias>, kTodas, "cor",
         QStringLiteral("Cor")},
        {"txtTam", "cmdTam", "lblTam", "lblNomeTamanho", 5, &consulta<&PesquisaTabelas::Tamanho_Referencias>, kTodos,
         "tamanho", QStringLiteral("Tamanho")},
        {"txtComp", "cmdComp", "lblComp", "lblNomeComprimento", 5,
         &consulta<&PesquisaTabelas::Comprimento_Referencias>, kTodos, "comprimento", QStringLiteral("Comprim.")},
        {"txtFornece", "cmdFornece", "lblFornece", "Label3", 10, &consultaFornecedor, kTodos, "fornece",
         QStringLiteral("Forneced.")},
    }};
    return tabela;
}

SqlStatement CamposReferencia::MontaSql(const Codigos &codigos)
{
    SqlStatement filtro;
    for (int i = 0; i < kNumCampos; ++i) {
        if (codigos[i].trimmed().isEmpty())
            continue;
        // Only column names from the fixed table enter the text. With just referencia "A1" and cor
        // "05" filled, the result is " AND referencia = ? AND cor = ?" with A1 and 05 bound, so
        // the caller must already have a condition in front of it.
        filtro.text += QStringLiteral(" AND ") + campos()[i].coluna + QStringLiteral(" = ?");
        filtro.params.append(codigos[i]);
    }
    return filtro;
}

QString CamposReferencia::EspecColunas(const std::array<QString, 8> &strNomesAtributos)
{
    QString espec;
    // Slot 0 of the names is not used. A name left with "," or "/" would split into extra columns:
    // "Cor/Tom" becomes "CorTom,1000/".
    for (int i = 1; i <= 7; ++i) {
        QString nome = strNomesAtributos[i];
        nome.remove(u',');
        nome.remove(u'/');
        espec += nome + QStringLiteral(",1000/");
    }
    return espec + QStringLiteral("Fornecedor,1000/");
}

QStringList CamposReferencia::Cabecalhos(const std::array<QString, 8> &strNomesAtributos)
{
    QStringList nomes;
    // Same order and count as EspecColunas, so each full name lands on its own column.
    for (int i = 1; i <= 7; ++i)
        nomes << strNomesAtributos[i];
    return nomes << QStringLiteral("Fornecedor");
}

} // namespace wk
