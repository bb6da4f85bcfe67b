// The standard table lookups of the ship, forwarding, bank, type and payment
// tables. Each works on its own copy of Mostra_Browse.
#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// Builds the spec of one code/description table from LookupSpec::membro and then sets the list
// columns, written as heading,width with a slash after each. The member name comes before the
// table name, and as both are plain char pointers, swapping them would still compile. Both are
// read as Latin-1, so they should stay plain ASCII; texts with accents, such as the messages and
// headings, come in as QString. A width of 0 goes with the rules that do not fill.
LookupSpec table(const char *name, const char *tableName, LookupSpec::CodeRule rule, int width,
                 const QString &notFound, const QString &columns = QStringLiteral("Código,1200/Descrição,7000/"))
{
    LookupSpec s = LookupSpec::membro(QString::fromLatin1(name), QString::fromLatin1(tableName), rule, width, notFound);
    s.colunas = columns;
    return s;
}

constexpr auto kZero = LookupSpec::CodeRule::ZeroFill;

} // namespace

// The switch is passed on to PesquisaPadrao as this member's own parameter, so the caller's
// variable keeps its value. There is no argument for marker values, here or in the members below,
// so strSQL_Adicional must be complete SQL text without "?" markers.
void PesquisaTabelas::Navios_AgenciaMaritima(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // Codes are filled to 5 digits, so 42 is looked up as 00042.
    PesquisaPadrao(table("Navios_AgenciaMaritima", "NavlorNavios", kZero, 5, QStringLiteral("Navio Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Navios_Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // Shares its not-found message with Navios_AgenciaMaritima but reads another table, so a ship
    // code valid in one lookup need not exist in the other.
    PesquisaPadrao(table("Navios_Transitarios", "TransitNavios", kZero, 5, QStringLiteral("Navio Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Expedidores_Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                               const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    PesquisaPadrao(
        table("Expedidores_Transitarios", "TransitExpedidores", kZero, 5, QStringLiteral("Expedidor Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Procedencias_Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    PesquisaPadrao(table("Procedencias_Transitarios", "TransitProcedencias", kZero, 5,
                         QStringLiteral("Procedência Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Transitarios(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // The member name and the table name differ here; the first names the lookup, the second is
    // the table that is read.
    PesquisaPadrao(table("Transitarios", "TransitTransitarios", kZero, 5, QStringLiteral("Transitário Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Bancos(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                             const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // Bank codes are only 2 wide: 7 becomes 07.
    PesquisaPadrao(table("Bancos", "Bancos", kZero, 2, QStringLiteral("Banco Inexistente")), TXTtext, lblLabel,
                   Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Tipo_Navlor(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // Letter codes: ab is looked up as AB, and the width of 0 means that no zeros are added.
    PesquisaPadrao(table("Tipo_Navlor", "NavlorTipos", LookupSpec::CodeRule::UpperCase, 0,
                         QStringLiteral("Tipo de Movimento Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::PagaComo(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                               const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // The code is neither filled nor put in upper case, so 1 is not turned into 01. The
    // description column is given 6000 in place of the default 7000.
    PesquisaPadrao(table("PagaComo", "PagaComo", LookupSpec::CodeRule::AsTyped, 0,
                         QStringLiteral("Forma de Pagamento Inexistente"), QStringLiteral("Código,1200/Descrição,6000/")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::TiposContasBancarias(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                           const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    // Kept in a variable, unlike the specs of the other members here, because one more field has
    // to change before the lookup runs.
    LookupSpec s = table("TiposContasBancarias", "TabTipBanConta", LookupSpec::CodeRule::AsTyped, 0,
                         QStringLiteral("Tipo de Conta Bancária Inexistente"),
                         QStringLiteral("Código,1200/Descrição,6000/"));
    // The other lookups of this group leave trataErros as LookupSpec::membro set it; only this one
    // turns it off, so folding the member into the one-call form used above would change how it
    // behaves.
    s.trataErros = false;
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

} // namespace wk
