/*
 * Maps a ship between its row in NavlorNavios and the record its editor holds, leaving the
 * statements themselves to TabelaEditorDados.
 */
#include "agency/NavlorNaviosData.h"

#include "platform/db/Recordset.h"

namespace wk {

const QString NavlorNaviosData::kTabela = QStringLiteral("NavlorNavios");
const QString NavlorNaviosData::kCaption = QStringLiteral("Tabela de Navios");

TabelaEditorDados NavlorNaviosData::dados()
{
    return TabelaEditorDados(kTabela, kCaption);
}

QStringList NavlorNaviosData::Instrucoes()
{
    // The column names do not depend on the values, so an empty record is enough to build the
    // statements.
    return dados().Instrucoes(Campos(Registo{}));
}

QList<TabelaEditorDados::Campo> NavlorNaviosData::Campos(const Registo &registo)
{
    // Codigo and Descricao are absent because the save takes them apart from this list. A column
    // added here needs its counterpart in DeLinha, or a ship opened and saved again would lose its
    // value.
    return {
        {QStringLiteral("Morada"), registo.Morada},
        {QStringLiteral("Local"), registo.Local},
        {QStringLiteral("CodPostal"), registo.CodPostal},
        {QStringLiteral("Comandante"), registo.Comandante},
        {QStringLiteral("Armador"), registo.Armador},
        {QStringLiteral("Porto"), registo.Porto},
        {QStringLiteral("Tonelagem"), QVariant::fromValue(registo.Tonelagem)},
        {QStringLiteral("CallSign"), registo.CallSign},
        {QStringLiteral("Observa"), registo.Observa},
    };
}

NavlorNaviosData::Registo NavlorNaviosData::DeLinha(const Recordset &rs)
{
    Registo r;
    r.Codigo = rs.text(QStringLiteral("Codigo"));
    r.Descricao = rs.text(QStringLiteral("Descricao"));
    r.Morada = rs.text(QStringLiteral("Morada"));
    r.Local = rs.text(QStringLiteral("Local"));
    r.CodPostal = rs.text(QStringLiteral("CodPostal"));
    r.Comandante = rs.text(QStringLiteral("Comandante"));
    r.Armador = rs.text(QStringLiteral("Armador"));
    r.Porto = rs.text(QStringLiteral("Porto"));
    // Read as Money, the type Campos binds, so the tonnage makes the round trip without passing
    // through text.
    r.Tonelagem = rs.money(QStringLiteral("Tonelagem"));
    r.CallSign = rs.text(QStringLiteral("CallSign"));
    r.Observa = rs.text(QStringLiteral("Observa"));
    return r;
}

} // namespace wk
