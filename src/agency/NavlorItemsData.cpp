/*
 * Maps an agency document item between its row in NavlorItems and the record its editor holds.
 */
#include "agency/NavlorItemsData.h"

#include "platform/db/Recordset.h"

namespace wk {

const QString NavlorItemsData::kTabela = QStringLiteral("NavlorItems");
const QString NavlorItemsData::kCaption = QStringLiteral("Tabela de Conteúdos de Documentos (Itens)");

TabelaEditorDados NavlorItemsData::dados()
{
    return TabelaEditorDados(kTabela, kCaption);
}

QStringList NavlorItemsData::Instrucoes()
{
    // Campos names the same column whatever the record holds, so an empty one will do.
    return dados().Instrucoes(Campos(Registo{}));
}

QList<TabelaEditorDados::Campo> NavlorItemsData::Campos(const Registo &registo)
{
    return {{QStringLiteral("Altera"), registo.Altera ? 1 : 0}};
}

NavlorItemsData::Registo NavlorItemsData::DeLinha(const Recordset &rs)
{
    Registo r;
    r.Codigo = rs.text(QStringLiteral("Codigo"));
    r.Descricao = rs.text(QStringLiteral("Descricao"));
    // Null is tested first; any number other than 1 also reads as false.
    r.Altera = !rs.isNull(QStringLiteral("Altera")) && rs.toInt(QStringLiteral("Altera")) == 1;
    return r;
}

} // namespace wk
