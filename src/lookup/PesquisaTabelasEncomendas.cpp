// The shipment and order lookups (TabExpedicoes, CliMovEnc, ForMovEnc).
#include "lookup/PesquisaTabelas.h"

#include <QLineEdit>

#include <stdexcept>

namespace wk {

void PesquisaTabelas::Expedicoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                 const QVariantList &parametrosAdicional)
{
    // Three digits wide: a checked "5" becomes "005". The headings and search fields are not set
    // here and stay as membro leaves them.
    LookupSpec s = LookupSpec::membro(QStringLiteral("Expedicoes"), QStringLiteral("TabExpedicoes"),
                                      LookupSpec::CodeRule::ZeroFill, 3, QStringLiteral("Expedição Inexistente"));
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from TabExpedicoes  With (NoLock) ");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Expedicoes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Expedicoes(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Encomendas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                 const QString &strCliFor, const QVariantList &parametrosAdicional)
{
    // The clients' or the suppliers' orders; no other kind has a table.
    const QString tipo = strCliFor.toUpper();
    // The table is settled before the spec is built, so a wrong kind throws with the box and the
    // label untouched. A lower-case "c" or "f" is accepted, thanks to toUpper.
    QString tabela;
    if (tipo == u"C")
        tabela = QStringLiteral("CliMovEnc");
    else if (tipo == u"F")
        tabela = QStringLiteral("ForMovEnc");
    else
        throw std::invalid_argument("Encomendas: strCliFor takes \"C\" or \"F\" only");

    // A checked "1234" becomes "0000001234".
    LookupSpec s = LookupSpec::membro(QStringLiteral("Encomendas"), tabela, LookupSpec::CodeRule::ZeroFill, 10,
                                      QStringLiteral("Encomenda Inexistente"));
    s.campoCodigo = QStringLiteral("Numenc");
    s.colunas = QStringLiteral("Nº Encomenda,1200/Descrição da Entidade,6200/Sit.,800,C/");
    // The table name can only be one of the two literals chosen above, so no text from the caller
    // enters the select at this point.
    s.selectCabeca =
        QStringLiteral("Select Numenc,Descricao,Situacao from ") + tabela + QStringLiteral(" With (NoLock) ");
    s.campos = {{},
                {QStringLiteral("Numenc"), QStringLiteral("Nº Encomenda")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição da Entidade")},
                {QStringLiteral("Situacao"), QStringLiteral("Situação")}};
    // "/" searches the order number; the browse button, like "\", the
    // entity's name.
    const bool porNumero = TXTtext && TXTtext->text().trimmed().startsWith(u'/');
    // The prefix has to be read before PesquisaPadrao runs, while the box still holds what was
    // typed. Leading spaces do not count, so " /12" searches by number; a null box searches by
    // name.
    s.campoPesquisaCodigo = porNumero ? QStringLiteral("NumEnc") : QStringLiteral("Descricao");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Encomendas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    // No kind is passed, so the default of strCliFor in the declaration decides between clients
    // and suppliers.
    Encomendas(TXTtext, lblLabel, browse);
}

} // namespace wk
