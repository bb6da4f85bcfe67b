/*
 * Maps a movement type between its row in NavlorTipos and the record its editor holds, and reads
 * or saves one type on request. Both directions go through Campos and DeLinha, while
 * TabelaEditorDados runs the statements and keeps the last error.
 */
#include "agency/NavlorTiposData.h"

#include "platform/db/Recordset.h"

namespace wk {

const QString NavlorTiposData::kTabela = QStringLiteral("NavlorTipos");
const QString NavlorTiposData::kCaption = QStringLiteral("Tabela de Tipos de Movimento");
// Each choice is a code, a colon and its label, closed by a semicolon; the part before the colon
// is what the record holds.
const QString NavlorTiposData::kListaAfecta = QStringLiteral("R:Receita;D:Despesa;");
const QString NavlorTiposData::kListaAfectaCaixa =
    QStringLiteral("NA:Não Afecta;R+:Soma Recebimentos;P+:Soma Pagamentos;");
// Starts with "and" because it is a continuation of a condition and cannot stand alone.
const QString NavlorTiposData::kCondicaoPapel = QStringLiteral(" and MainTable='NavlorMovNavios' ");

TabelaEditorDados NavlorTiposData::dados()
{
    return TabelaEditorDados(kTabela, kCaption);
}

QStringList NavlorTiposData::Instrucoes()
{
    return dados().Instrucoes(Campos(Registo{}));
}

QList<TabelaEditorDados::Campo> NavlorTiposData::Campos(const Registo &registo)
{
    return {
        {QStringLiteral("Afecta"), registo.Afecta},
        {QStringLiteral("AfectaCaixa"), registo.AfectaCaixa},
        {QStringLiteral("UltNumero"), registo.UltNumero},
        {QStringLiteral("Papel"), registo.Papel},
        {QStringLiteral("Observa"), registo.Observa},
        {QStringLiteral("ControloHash"), registo.ControloHash.value_or(0)},
    };
}

NavlorTiposData::Registo NavlorTiposData::DeLinha(const Recordset &rs)
{
    Registo r;
    r.Codigo = rs.text(QStringLiteral("Codigo"));
    r.Descricao = rs.text(QStringLiteral("Descricao"));
    r.Afecta = rs.text(QStringLiteral("Afecta"));
    r.AfectaCaixa = rs.text(QStringLiteral("AfectaCaixa"));
    r.UltNumero = rs.text(QStringLiteral("UltNumero"));
    r.Papel = rs.text(QStringLiteral("Papel"));
    r.Observa = rs.text(QStringLiteral("Observa"));
    // Null stays apart from 0 in the record, though Campos writes 0 for both.
    if (!rs.isNull(QStringLiteral("ControloHash")))
        r.ControloHash = rs.toInt(QStringLiteral("ControloHash"));
    return r;
}

std::optional<NavlorTiposData::Registo> NavlorTiposData::Le(long long numRegisto)
{
    Recordset rs;
    if (!dados().LeRegisto(numRegisto, rs))
        return std::nullopt;
    return DeLinha(rs);
}

bool NavlorTiposData::Grava(const QString &modo, const Registo &registo, ErrorInfo *erro)
{
    // The same object must serve the save and the error: a second call to dados() would give a new
    // one that knows nothing of this failure.
    TabelaEditorDados d = dados();
    if (d.Grava(modo, registo.Codigo, registo.Descricao, Campos(registo)))
        return true;
    if (erro)
        *erro = d.ultimoErro();
    return false;
}

} // namespace wk
