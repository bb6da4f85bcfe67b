/*
 * Maps a provisions client between its record, its database row and the column list that the
 * shared code-table editor saves.
 */
#include "provisions/GenerosClientesData.h"

#include "platform/db/Recordset.h"

namespace wk {

const QString GenerosClientesData::kTabela = QStringLiteral("GenerosClientes");
const QString GenerosClientesData::kCaption = QStringLiteral("Tabela de Clientes");

TabelaEditorDados GenerosClientesData::dados()
{
    return TabelaEditorDados(kTabela, kCaption);
}

QStringList GenerosClientesData::Instrucoes()
{
    // An empty record is enough here, because Campos gives the same eight column names whatever
    // the record holds.
    return dados().Instrucoes(Campos(Registo{}));
}

QList<TabelaEditorDados::Campo> GenerosClientesData::Campos(const Registo &registo)
{
    // Codigo and Descricao are not in this list, though DeLinha reads them. A column added here
    // also needs its field in Registo and its line in DeLinha, or it would be saved without being
    // read back.
    return {
        {QStringLiteral("Morada"), registo.Morada},
        {QStringLiteral("Local"), registo.Local},
        {QStringLiteral("CodPostal"), registo.CodPostal},
        {QStringLiteral("Telefone"), registo.Telefone},
        {QStringLiteral("Fax"), registo.Fax},
        {QStringLiteral("Contribuinte"), registo.Contribuinte},
        {QStringLiteral("Contacto"), registo.Contacto},
        {QStringLiteral("Observa"), registo.Observa},
    };
}

GenerosClientesData::Registo GenerosClientesData::DeLinha(const Recordset &rs)
{
    // Columns are looked up by name, so their order in the select does not matter.
    Registo r;
    r.Codigo = rs.text(QStringLiteral("Codigo"));
    r.Descricao = rs.text(QStringLiteral("Descricao"));
    r.Morada = rs.text(QStringLiteral("Morada"));
    r.Local = rs.text(QStringLiteral("Local"));
    r.CodPostal = rs.text(QStringLiteral("CodPostal"));
    r.Telefone = rs.text(QStringLiteral("Telefone"));
    r.Fax = rs.text(QStringLiteral("Fax"));
    r.Contribuinte = rs.text(QStringLiteral("Contribuinte"));
    r.Contacto = rs.text(QStringLiteral("Contacto"));
    r.Observa = rs.text(QStringLiteral("Observa"));
    return r;
}

} // namespace wk
