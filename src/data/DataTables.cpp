#include "data/DataTables.h"

#include "data/Columns.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

QList<TableSpec> DataTables::tables()
{
    return {utilConfigDiv(), tarvoComNetConfig(), wDorvex(), tabTipoMov(), movProduto(), historicoGuias(),
            autorizaMov(),   movClienteGuias(), tarefas(),  tarefasPassos(), tarefasPedidos()};
}

// Small values kept per user, form and key; TipoConteudo names the type the
// value was written as ("Currency", "Long", "Boolean", "String", ...).
TableSpec DataTables::utilConfigDiv()
{
    return {"UtilConfig_Div",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador", 2),
                Columns::text("NomeForm"),
                Columns::text("Chave"),
                Columns::text("TipoConteudo"),
                Columns::text("Conteudo"),
                Columns::dateTime("DataSys"),
            },
            {
                {"UX_UtilConfig_Div_UtilizadorNomeFormChave", {"Utilizador", "NomeForm", "Chave"}, true},
            }};
}

// The company's identity with the data-exchange service (its exchange code,
// its taxpayer number, its head office's code), the service's server and
// login (the password enciphered), the code last asked of the service
// (CodigoTMP) and CriaEquivalenciaNovosProdutos (1: a new product is
// registered as its own equivalence); the first row is the one used.
TableSpec DataTables::tarvoComNetConfig()
{
    return {"TarvoComNet_Config",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("CodigoSEDE"),
                Columns::text("Servidor"),
                Columns::text("Login"),
                // The exchange login's password: the logins the supervisor
                // lets exchange alone read it.
                Columns::readBy(ServerCatalog::kPostgresExchangeRole, Columns::text("Password")),
                Columns::text("Contribuinte"),
                Columns::text("CodigoTMP"),
                Columns::integer("CriaEquivalenciaNovosProdutos"),
            },
            {}};
}

// Connection to the sibling product WDorvex: its server, the company value
// that names its database ("Dorvo" + Empresa), login and password.
TableSpec DataTables::wDorvex()
{
    return {"WDorvex",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Servidor"),
                Columns::text("Empresa"),
                Columns::text("Utilizador"),
                Columns::text("Password"),
            },
            {}};
}

// The movement types the whole product family shares: code, description,
// last number used, the document module (CL, FO, CX, ...), the effect codes
// on clients, suppliers, stock, cash and banks ("D+", "C+", "NA", ...), the
// VAT flag (0 or 1), the delivery-note flag GuiaTransp (1 for a delivery
// note) and a status; Autorizacao 1 lets a movement of the type refused for
// credit be sent for approval; ControloHash 1 marks a type whose documents
// are certified (signed), which may not be deleted; CopiaDocumentoOriginal 1
// marks a type for copies of original documents, which are never signed.
// Vias is the number of copies proposed for its documents and ImpDoc the
// layout (PDocumentos) they print with; both may be Null.
TableSpec DataTables::tabTipoMov()
{
    return {"TabTipoMov",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
                Columns::text("UltNumero"),
                Columns::text("Modulo"),
                Columns::text("AfectaCli"),
                Columns::text("AfectaFor"),
                Columns::text("AfectaStk"),
                Columns::text("AfectaCaixa"),
                Columns::text("AfectaBan"),
                Columns::integer("AfectaIVA"),
                Columns::integer("GuiaTransp"),
                Columns::text("Situacao"),
                Columns::text("Utilizador"),
                Columns::dateTime("DataSys"),
                Columns::integer("Autorizacao"),
                Columns::integer("ControloHash"),
                Columns::integer("CopiaDocumentoOriginal"),
                Columns::nullable(Columns::integer("Vias")),
                Columns::nullable(Columns::text("ImpDoc", 2)),
            },
            {
                {"UX_TabTipoMov_Codigo", {"Codigo"}, true},
            }};
}

// The product lines of every document that moves or prices products: one row
// per line. Dates of the document and of the batch are "yyyy-mm-dd" text,
// DataSys the server's stamp of the save; amounts, quantities, prices and
// rates are money. AfectaStk is the line's stock effect: "E+" an entry, "S+"
// an issue, "E-" and "S-" their returns. The stock balances filter on the
// product, warehouse, location and batch; the last warehouse prices on the
// product, warehouse and effect, newest date first; documents find their
// lines by type, year and number, and bar codes their lines; the numbering
// guards look for later documents of a type by date and for open documents
// of a client or supplier by type.
TableSpec DataTables::movProduto()
{
    return {"MovProduto",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Ano", 4),
                Columns::text("Data"),
                Columns::text("Aplic"),
                Columns::text("CliFor"),
                Columns::text("Terceiro"),
                Columns::text("Fechado"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
                Columns::text("Hora"),
                Columns::text("Identifica"),
                Columns::text("Vendedor"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
                Columns::text("Armazem"),
                Columns::text("Localizacao"),
                Columns::text("AfectaStk"),
                Columns::money("QuantNormal"),
                Columns::text("Unidade"),
                Columns::text("OutUni"),
                Columns::text("OutUniCod"),
                Columns::money("OutUniQuant"),
                Columns::text("Lote"),
                Columns::text("DataFabrico"),
                Columns::text("DataValidade"),
                Columns::text("estacao"),
                Columns::text("sexo"),
                Columns::text("referencia"),
                Columns::text("modelo"),
                Columns::text("cor"),
                Columns::text("tamanho"),
                Columns::text("comprimento"),
                Columns::text("fornece"),
                Columns::text("chave"),
                Columns::text("CodigoBarras"),
                Columns::money("Preco"),
                Columns::money("PrecoAplicado"),
                Columns::money("DescontoPer1"),
                Columns::money("DescontoPer2"),
                Columns::money("DescontoPer3"),
                Columns::money("ValDesconto1"),
                Columns::money("ValDesconto2"),
                Columns::money("ValDesconto3"),
                Columns::money("DescontoPerGeral"),
                Columns::money("ValDescontoGeral"),
                Columns::money("TotalDesconto"),
                Columns::money("ValorIliq"),
                Columns::money("ValDespesa"),
                Columns::money("DespesaPer"),
                Columns::money("Portes"),
                Columns::text("IvaTabela"),
                Columns::money("IvaTaxa"),
                Columns::money("ValorIva"),
                Columns::money("TaxaIRS"),
                Columns::money("IncidIRS"),
                Columns::money("ValorIRS"),
                Columns::text("ObsLinha"),
                Columns::money("PMCusto"),
                Columns::money("UPCompra"),
                Columns::money("UPCusto"),
                Columns::money("Armazem_UPCompra"),
                Columns::money("Armazem_UPCusto"),
                Columns::money("Armazem_PMCusto"),
                Columns::text("NumOrdemGuias"),
                Columns::text("TipoGuia"),
                Columns::text("NumGuia"),
                Columns::text("DataGuia"),
            },
            {
                {"IX_MovProduto_CodigoArmazemLocalizacaoLote", {"Codigo", "Armazem", "Localizacao", "Lote"}, false},
                {"IX_MovProduto_CodigoArmazemAfectaStkData", {"Codigo", "Armazem", "AfectaStk", "Data"}, false},
                {"IX_MovProduto_TipoAnoNumero", {"Tipo", "Ano", "Numero"}, false},
                {"IX_MovProduto_CodigoBarras", {"CodigoBarras"}, false},
                {"IX_MovProduto_TipoGuiaNumGuiaDataGuia", {"TipoGuia", "NumGuia", "DataGuia"}, false},
                {"IX_MovProduto_TipoData", {"Tipo", "Data"}, false},
                {"IX_MovProduto_TerceiroTipo", {"Terceiro", "Tipo"}, false},
                {"IX_MovProduto_CodigoChave", {"Codigo", "chave"}, false},
            }};
}

// Product lines kept apart from MovProduto: every column of MovProduto under
// the same name (made from its declaration, so the two never drift), with a
// key of its own; their product taxes are recomputed from them.
TableSpec DataTables::historicoGuias()
{
    return {"HistoricoGuias",
            movProduto().columns,
            {
                {"IX_HistoricoGuias_TipoAnoNumero", {"Tipo", "Ano", "Numero"}, false},
            }};
}

// Approval requests of movements refused for credit: open ("P") per
// movement type and client, awaiting approval ("N") or approved ("S"); the
// highest NumRegisto is the latest. Utilizador and DataSys are those of the
// row's last save.
TableSpec DataTables::autorizaMov()
{
    return {"AutorizaMov",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Estado", 1),
                Columns::text("Tipo"),
                Columns::text("Terceiro", 10),
                Columns::text("Autorizado", 1),
                Columns::text("Mensagem"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_AutorizaMov_TipoTerceiroEstado", {"Tipo", "Terceiro", "Estado"}, false},
            }};
}

// The quantities of delivery-note lines that client documents satisfied: the
// note (TipoGuia, NumGuia, DataGuia "yyyy-mm-dd"), the line's product and
// order number, and the quantity satisfied.
TableSpec DataTables::movClienteGuias()
{
    return {"MovClienteGuias",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("NumOrdemGuias"),
                Columns::text("TipoGuia"),
                Columns::text("NumGuia"),
                Columns::text("DataGuia"),
                Columns::money("QuantNormal"),
            },
            {
                {"IX_MovClienteGuias_TipoGuiaNumGuiaDataGuia", {"TipoGuia", "NumGuia", "DataGuia"}, false},
            }};
}

// The program's own jobs (JobRunner): one row per job, by name, with its
// description and when it was first defined.
TableSpec DataTables::tarefas()
{
    return {"Tarefas",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Nome"),
                Columns::text("Descricao"),
                Columns::dateTime("DataCriacao"),
            },
            {
                {"UX_Tarefas_Nome", {"Nome"}, true},
            },
            true}; // written only by define-job
}

// A job's steps: one SQL statement each (Instrucao), run in Ordem (1, 2, ...).
TableSpec DataTables::tarefasPassos()
{
    return {"TarefasPassos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tarefa"),
                Columns::integer("Ordem"),
                Columns::text("Instrucao"),
            },
            {
                {"UX_TarefasPassos_TarefaOrdem", {"Tarefa", "Ordem"}, true},
            },
            true}; // written only by define-job
}

// The requests to run a job: the job, its state (P pending, R running,
// F finished, E failed), when it was requested, started and ended, the
// database's error text of a failed one and the user who requested it.
// At most one request of a job is pending or running.
TableSpec DataTables::tarefasPedidos()
{
    return {"TarefasPedidos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tarefa"),
                Columns::text("Estado", 1),
                Columns::dateTime("DataPedido"),
                Columns::dateTime("DataInicio"),
                Columns::dateTime("DataFim"),
                Columns::text("Erro"),
                Columns::text("Utilizador"),
            },
            {
                {"IX_TarefasPedidos_EstadoNumRegisto", {"Estado", "NumRegisto"}, false},
                {"UX_TarefasPedidos_TarefaActiva", {"Tarefa"}, true, "Estado IN ('P', 'R')"},
            }};
}

} // namespace wk
