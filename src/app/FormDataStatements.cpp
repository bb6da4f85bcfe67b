/*
 * Gathers the SQL texts of many data classes into one flat list, each text paired with the name of
 * the class it came from. The classes keep their own statements and hand them out through static
 * functions; a table in all() calls those functions, and a loop then unfolds the lists into single
 * entries. Nothing is run on a database here: no connection is passed in, and the result is text
 * alone. The dialect is handed on to the classes whose function takes one.
 */
#include "app/FormDataStatements.h"

#include "addresses/MoradasDados.h"
#include "addresses/MoradasListagens.h"
#include "agency/ColunasAssinatura.h"
#include "agency/DocumentoAgencia.h"
#include "agency/DocumentosEmAberto.h"
#include "agency/EliminacaoDocumentoAgencia.h"
#include "agency/EncerramentoDocumento.h"
#include "agency/Generos.h"
#include "agency/ImpressaoDocumentoAgencia.h"
#include "agency/ListagemDiario.h"
#include "agency/ListagemBalancete.h"
#include "agency/ListagemMovimentosNavio.h"
#include "agency/ListagemBalanco.h"
#include "agency/ListagemNavios.h"
#include "agency/ListagemTabela.h"
#include "agency/ListagemVolumeNegocios.h"
#include "agency/MovClienteEncerramento.h"
#include "agency/MovNaviosData.h"
#include "agency/MovNaviosLancData.h"
#include "agency/MovNaviosOBSData.h"
#include "agency/NavlorConfigData.h"
#include "agency/NavlorItemsData.h"
#include "agency/NavlorNaviosData.h"
#include "agency/NavlorTiposData.h"
#include "certify/Assinatura.h"
#include "certify/AssinaturaNavlor.h"
#include "certify/LogGeral.h"
#include "certify/MovCaixa.h"
#include "data/JobRunner.h"
#include "dialogs/LinhaProdutoAjudas.h"
#include "dialogs/ReferenciasProduto.h"
#include "dialogs/SubClientesArvore.h"
#include "dialogs/TabelaComumDados.h"
#include "exchange/TarvoComNet.h"
#include "exchange/VerificacaoExportacao.h"
#include "exchange/handheld/ArquivoPDA.h"
#include "pricing/Impostos.h"
#include "pricing/ProdutosEquivalentesDados.h"
#include "provisions/GenerosConfigDados.h"
#include "provisions/GenerosClientesData.h"
#include "provisions/MovGeneros.h"
#include "provisions/MovGenerosFechaData.h"
#include "provisions/MovProGeneros.h"

#include <QStringList>

namespace wk {

// The whole list is built anew on each call, for the dialect given, so a caller that checks two
// engines calls it once for each. Classes whose function takes no dialect are called the same way
// whatever the engine, which means their texts have to suit every engine the list is used for.
// Texts are neither compared nor merged: a statement given by two classes appears twice, once
// under each owner.
QList<FormDataStatements::Statement> FormDataStatements::all(const SqlDialect &dialect)
{
    // Pairs in a list, not a map, because an owner may come back: TarvoComNet stands in several
    // entries, one for each group of its statements, and a map keyed by name would keep just one
    // of them. The name is typed by hand beside the call, so renaming a class means changing both.
    // A class, or a new statement group of a listed class, that is not entered here raises no
    // error; its texts are simply absent from the result.
    const QList<std::pair<QString, QStringList>> owners{
        // The signatures, the logs and the cash book.
        {QStringLiteral("Assinatura"), Assinatura::Instrucoes(dialect)},
        {QStringLiteral("AssinaturaNavlor"), AssinaturaNavlor::Instrucoes(dialect)},
        {QStringLiteral("LogGeral"), LogGeral::Instrucoes()},
        {QStringLiteral("MovCaixa"), MovCaixa::Instrucoes()},
        // Product taxes and equivalents.
        {QStringLiteral("Impostos"), Impostos::Instrucoes(dialect)},
        {QStringLiteral("ProdutosEquivalentesDados"), ProdutosEquivalentesDados::Instrucoes()},
        // The client and supplier addresses.
        {QStringLiteral("MoradasDados"), MoradasDados::Instrucoes()},
        {QStringLiteral("MoradasListagens"), MoradasListagens::Instrucoes()},
        // The agency: its tables, the ship ledger, the documents.
        {QStringLiteral("NavlorConfigData"), NavlorConfigData::Instrucoes()},
        {QStringLiteral("NavlorTiposData"), NavlorTiposData::Instrucoes()},
        {QStringLiteral("NavlorNaviosData"), NavlorNaviosData::Instrucoes()},
        {QStringLiteral("NavlorItemsData"), NavlorItemsData::Instrucoes()},
        {QStringLiteral("ListagemNavios"), ListagemNavios::Instrucoes()},
        {QStringLiteral("ListagemDiario"), ListagemDiario::Instrucoes()},
        {QStringLiteral("ListagemVolumeNegocios"), ListagemVolumeNegocios::Instrucoes(dialect)},
        {QStringLiteral("ListagemTabela"), ListagemTabela::Instrucoes()},
        {QStringLiteral("ListagemBalancete"), ListagemBalancete::Instrucoes(dialect)},
        // The statement of ship accounts and the summary of documents per ship.
        {QStringLiteral("ListagemMovimentosNavio"), ListagemMovimentosNavio::Instrucoes()},
        {QStringLiteral("ListagemBalanco"), ListagemBalanco::Instrucoes(dialect)},
        {QStringLiteral("ColunasAssinatura"), ColunasAssinatura::Instrucoes()},
        {QStringLiteral("Generos"), Generos::Instrucoes(dialect)},
        {QStringLiteral("MovNaviosData"), MovNaviosData::Instrucoes(dialect)},
        {QStringLiteral("MovNaviosLancData"), MovNaviosLancData::Instrucoes(dialect)},
        {QStringLiteral("MovNaviosOBSData"), MovNaviosOBSData::Instrucoes(dialect)},
        {QStringLiteral("DocumentoAgencia"), DocumentoAgencia::Instrucoes()},
        {QStringLiteral("DocumentosEmAberto"), DocumentosEmAberto::Instrucoes()},
        {QStringLiteral("ImpressaoDocumentoAgencia"), ImpressaoDocumentoAgencia::Instrucoes()},
        {QStringLiteral("EliminacaoDocumentoAgencia"), EliminacaoDocumentoAgencia::Instrucoes(dialect)},
        {QStringLiteral("EncerramentoDocumento"), EncerramentoDocumento::Instrucoes(dialect)},
        {QStringLiteral("MovClienteEncerramento"), MovClienteEncerramento::Instrucoes(dialect)},
        // The provisions supply.
        {QStringLiteral("GenerosConfigDados"), GenerosConfigDados::Instrucoes()},
        {QStringLiteral("GenerosClientesData"), GenerosClientesData::Instrucoes()},
        {QStringLiteral("MovGeneros"), MovGeneros::Instrucoes()},
        {QStringLiteral("MovProGeneros"), MovProGeneros::Instrucoes()},
        {QStringLiteral("MovGenerosFechaData"), MovGenerosFechaData::Instrucoes(dialect)},
        // The data exchange: its transaction types, the queue writer's reads
        // and the export form's checks.
        {QStringLiteral("TarvoComNet"), TarvoComNet::Instrucoes()},
        {QStringLiteral("TarvoComNet"), {TarvoComNet::kInstrucaoIdentidade, TarvoComNet::kInstrucaoClienteTipo}},
        {QStringLiteral("VerificacaoExportacao"), VerificacaoExportacao::Instrucoes()},
        // The order records.
        {QStringLiteral("TarvoComNet"), TarvoComNet::InstrucoesEncomendas()},
        {QStringLiteral("TarvoComNet"), TarvoComNet::InstrucoesEquivalencias()},
        {QStringLiteral("TarvoComNet"), TarvoComNet::InstrucoesPendentes()},
        {QStringLiteral("TarvoComNet"), TarvoComNet::InstrucoesTabelasEnviar()},
        // The handheld files' reads of the work tables.
        {QStringLiteral("ArquivoPDA"), ArquivoPDA::Instrucoes()},
        {QStringLiteral("TarvoComNet"), TarvoComNet::InstrucoesTabelaPDA(dialect)},
        // The program's own job runner.
        {QStringLiteral("JobRunner"), JobRunner::Instrucoes(dialect)},
        // The reference and generic table dialogs.
        {QStringLiteral("TabelaComumDados"), TabelaComumDados::Instrucoes()},
        {QStringLiteral("SubClientesArvore"), SubClientesArvore::Instrucoes()},
        {QStringLiteral("LinhaProdutoAjudas"), LinhaProdutoAjudas::Instrucoes(dialect)},
        {QStringLiteral("ReferenciasProduto"), ReferenciasProduto::Instrucoes()},
    };
    // The result keeps the order of the table above and, within an entry, the order in which the
    // class gives its texts, so neighbouring statements of one area stay together.
    QList<Statement> statements;
    // One entry yields as many statements as it has texts: the TarvoComNet entry with
    // kInstrucaoIdentidade and kInstrucaoClienteTipo gives two, both with the owner "TarvoComNet".
    // An entry whose list is empty adds nothing.
    for (const auto &[owner, texts] : owners) {
        // The pair is filled by position, owner first and then sql. Both fields are QString, so
        // changing their order in Statement would still compile and silently swap them here.
        for (const QString &sql : texts)
            statements.append({owner, sql});
    }
    // The strings are QString copies that share their data by reference count, so the list stays
    // valid after the table it was made from is destroyed.
    return statements;
}

} // namespace wk
