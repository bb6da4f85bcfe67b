// The VAT lookup (TabIva) and the rate of a VAT code.
#include "lookup/PesquisaTabelas.h"

#include "common/EDiv.h"
#include "common/Valor.h"
#include "data/Orbo.h"
#include "platform/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QLabel>
#include <QLineEdit>

namespace wk {

namespace {

// The rate target: a Valor control takes the amount, a label its text.
void poeTaxa(QWidget *varTaxa, Money taxa, const QString &textoEtiqueta)
{
    if (auto *valor = qobject_cast<Valor *>(varTaxa))
        valor->setValor(taxa);
    else if (auto *label = qobject_cast<QLabel *>(varTaxa))
        label->setText(textoEtiqueta);
}

void limpaTaxa(QWidget *varTaxa)
{
    poeTaxa(varTaxa, Money(), QStringLiteral("0.00"));
}

} // namespace

void PesquisaTabelas::IVA(QLineEdit *TXTtext, QWidget *lblLabel, QWidget *varTaxa, bool Mostra_Browse,
                          const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s;
    s.nome = QStringLiteral("IVA");
    s.tabela = QStringLiteral("TabIVA");
    s.colunasExtra = QStringLiteral("Taxa");
    s.regra = LookupSpec::CodeRule::ZeroFill;
    s.largura = 2;
    s.mensagemInexistente = QStringLiteral("IVA Inexistente ou não pertence ao Movimento");
    s.colunas = QStringLiteral("Código,1200/Descrição,6000/Taxa,1000,D,Valor/");
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao,Taxa from TabIVA With (NoLock) ");
    s.campos = {{}, {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")}, {QStringLiteral("Taxa"), QString()}};
    // After a browse the rate comes as the list shows it ("1,234.5000").
    s.aposEscolha = [varTaxa](const QVariantList &varRetorno) {
        const Money taxa = NumberText::parseMoney(varRetorno.value(3).toString()).value_or(Money());
        poeTaxa(varTaxa, taxa,
                EDiv::FDNum(taxa, 2, 0, 0, QStringLiteral(","), QStringLiteral(".")).trimmed());
    };
    // After a check the label takes FDNum's own separators.
    s.aposEncontrar = [varTaxa](Recordset &row) {
        if (!row.hasField(QStringLiteral("Taxa")))
            return;
        const Money taxa = row.money(QStringLiteral("Taxa"));
        if (row.lastError())
            return;
        poeTaxa(varTaxa, taxa, EDiv::FDNum(taxa, 2).trimmed());
    };
    s.aoLimpar = [varTaxa] { limpaTaxa(varTaxa); };

    // A blank box in check mode: the engine empties the label; the rate is
    // reset with it.
    if (!Mostra_Browse && TXTtext && TXTtext->text().trimmed().isEmpty())
        limpaTaxa(varTaxa);
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

Money PesquisaTabelas::IVAtaxa_cur(const QString &strCodigoIVA)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn->isOpen())
        return Money();
    Recordset rs;
    if (!rs.open(*conn, QStringLiteral("Select Taxa from TabIva where Codigo=?"), {strCodigoIVA},
                 Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return Money();
    const Money taxa = rs.money(QStringLiteral("Taxa"));
    const bool lida = !rs.lastError();
    rs.close();
    return lida ? taxa : Money();
}

} // namespace wk
