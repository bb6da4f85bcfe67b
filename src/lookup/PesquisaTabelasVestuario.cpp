// The garment reference lookups: season, sex, reference, model, colour, size
// and length of a product reference, one code table each. The code is checked
// exactly as typed after trimming (never zero-filled, re-cased or cut); the
// reference is listed with a wider code column.
#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// Builds the spec shared by the seven lookups. Only the name, table and message differ between
// them, and the default column list serves all but the product reference. The width of 0 goes with
// the AsTyped rule, under which codes are not padded to a length.
LookupSpec atributo(const char *nome, const char *tabela, const char *mensagem,
                    const char *colunas = "Código,1200/Descrição,7000/")
{
    // The name and table are plain ASCII, so Latin-1 reads them correctly. The message may hold
    // accents, stored as several bytes each: read as Latin-1, the "ç" of a caption would become
    // two wrong characters, hence fromUtf8.
    LookupSpec s = LookupSpec::membro(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                      LookupSpec::CodeRule::AsTyped, 0, QString::fromUtf8(mensagem));
    // Each column is a caption, a comma, its width and a slash, so the default gives a code column
    // of 1200 and a description of 7000.
    s.colunas = QString::fromUtf8(colunas);
    // The trimmed code is the code: nothing to repaint before the check.
    s.repintar = false;
    return s;
}

} // namespace

// The spec is a temporary built for this one call, so nothing set for one lookup carries over to
// the next.
void PesquisaTabelas::Estacao_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(atributo("Estacao_Referencias", "TabEstacao", "Estação Inexistente"), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Estacao_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Needed because the full form takes the flag by reference; it starts as true and is discarded
    // on return.
    bool browse = true;
    // Passing browse is what picks the full form, whose other arguments come from their defaults;
    // with two arguments this method would call itself.
    Estacao_Referencias(TXTtext, lblLabel, browse);
}

// The caller's Mostra_Browse goes through by reference, so the lookup can hand a changed value
// back.
void PesquisaTabelas::Sexo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                       const QString &strSQL_Adicional, const QString &strDefault_Label,
                                       const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(atributo("Sexo_Referencias", "TabSexo", "Sexo Inexistente"), TXTtext, lblLabel, Mostra_Browse,
                   strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Sexo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Sexo_Referencias(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Referencia_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // The code column grows from 1200 to 2000 and the description shrinks from 7000 to 6200, so
    // the total stays at 8200. Keep that sum when changing either width if the list is to stay as
    // wide as the others.
    PesquisaPadrao(
        atributo("Referencia_Referencias", "Referencias", "Referência Inexistente", "Código,2000/Descrição,6200/"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Referencia_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Referencia_Referencias(TXTtext, lblLabel, browse);
}

// The table name is spelled out in each lookup and does not follow from the lookup's name: models,
// colours, sizes and lengths use a bare plural, season and sex a Tab prefix.
void PesquisaTabelas::Modelo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(atributo("Modelo_Referencias", "Modelos", "Modelo Inexistente"), TXTtext, lblLabel, Mostra_Browse,
                   strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Modelo_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Modelo_Referencias(TXTtext, lblLabel, browse);
}

// strSQL_Adicional is passed on as SQL text and its values travel apart in parametrosAdicional,
// one for each "?" in order.
void PesquisaTabelas::Cor_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label,
                                      const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(atributo("Cor_Referencias", "Cores", "Cor Inexistente"), TXTtext, lblLabel, Mostra_Browse,
                   strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Cor_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Cor_Referencias(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Tamanho_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    // The {} stands in the connection's place and must stay there, or parametrosAdicional would
    // land in the wrong argument.
    PesquisaPadrao(atributo("Tamanho_Referencias", "Tamanhos", "Tamanho Inexistente"), TXTtext, lblLabel, Mostra_Browse,
                   strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Tamanho_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Tamanho_Referencias(TXTtext, lblLabel, browse);
}

// strDefault_Label and the label widget go to the lookup untouched; this method adds only the
// table's spec.
void PesquisaTabelas::Comprimento_Referencias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                                              const QVariantList &parametrosAdicional)
{
    PesquisaPadrao(atributo("Comprimento_Referencias", "Comprimentos", "Comprimento Inexistente"), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Comprimento_Referencias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // A fresh flag for each call, so one short-form lookup never affects how the next one starts.
    bool browse = true;
    Comprimento_Referencias(TXTtext, lblLabel, browse);
}

} // namespace wk
