/*
 * Runs the table lookups of PesquisaTabelas one after another on throwaway controls and returns
 * the SQL recorded on the way, each statement with the name of the lookup it came from. membros()
 * lists the lookups as small callables of one shape; instrucoes() publishes a LookupEnsaio as the
 * run in progress, then calls each of them. While it runs, emCurso() gives access to that object
 * and regista() adds a statement to it under the current name. The link between the two sides is a
 * single static pointer, so there is one run at a time, and it is null outside a run.
 */
#include "lookup/LookupEnsaio.h"

#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/db/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVariant>

namespace wk {

namespace {

// Returns a reference to the pointer, not its value, so that instrucoes() can set and clear it
// through the same function that emCurso() reads it with.
LookupEnsaio *&ensaioEmCurso()
{
    // Starts as null, which means that no run is in progress. It is one plain variable for the
    // whole program, neither per thread nor locked, which fits its use: instrucoes() creates
    // widgets, and Qt allows that only on the GUI thread.
    static LookupEnsaio *ensaio = nullptr;
    return ensaio;
}

// The client or supplier whose addresses the address lookups list.
const QString kEntidade = QStringLiteral("0000000001");

using P = PesquisaTabelas;

} // namespace

// Every member that reads a table through the standard lookup or the search
// window. Left out: TabelaGeral (its table is the caller's), Diversos (its
// statement is the caller's), Utilizadores_SQL (the server's logins, no
// table) and Produtos_Equivalentes (the equivalents window, which is not a
// lookup).
const QList<LookupEnsaio::Membro> &LookupEnsaio::membros()
{
    // The list is built on the first call and kept. Each entry pairs a label with a lambda that
    // turns the common arguments (the lookups, a code box, a label) into the call its member
    // needs, adding an extra box, flag or fixed code where the member takes more. The lambdas
    // capture nothing: kEntidade is at namespace scope and other extras are locals of the lambda.
    // A new lookup is covered by the run only once it has an entry here, and the order of the
    // entries is the order in which they run.
    static const QList<Membro> lista{
        // The standard and further lookups of this edition.
        {"Items_Navlor", [](P &p, QLineEdit *c, QLabel *r) { p.Items_Navlor(c, r); }},
        {"Navios_AgenciaMaritima", [](P &p, QLineEdit *c, QLabel *r) { p.Navios_AgenciaMaritima(c, r); }},
        {"Navios_Transitarios", [](P &p, QLineEdit *c, QLabel *r) { p.Navios_Transitarios(c, r); }},
        {"Expedidores_Transitarios", [](P &p, QLineEdit *c, QLabel *r) { p.Expedidores_Transitarios(c, r); }},
        {"Procedencias_Transitarios", [](P &p, QLineEdit *c, QLabel *r) { p.Procedencias_Transitarios(c, r); }},
        {"Transitarios", [](P &p, QLineEdit *c, QLabel *r) { p.Transitarios(c, r); }},
        {"Bancos", [](P &p, QLineEdit *c, QLabel *r) { p.Bancos(c, r); }},
        {"Tipo_Navlor", [](P &p, QLineEdit *c, QLabel *r) { p.Tipo_Navlor(c, r); }},
        {"PagaComo", [](P &p, QLineEdit *c, QLabel *r) { p.PagaComo(c, r); }},
        {"TiposContasBancarias", [](P &p, QLineEdit *c, QLabel *r) { p.TiposContasBancarias(c, r); }},
        {"Utilizadores", [](P &p, QLineEdit *c, QLabel *r) { p.Utilizadores(c, r); }},
        {"Documentos", [](P &p, QLineEdit *c, QLabel *r) { p.Documentos(c, r); }},
        {"Cambios", [](P &p, QLineEdit *c, QLabel *r) { p.Cambios(c, r); }},
        {"Situacoes", [](P &p, QLineEdit *c, QLabel *r) { p.Situacoes(c, r); }},
        {"Clientes", [](P &p, QLineEdit *c, QLabel *r) { p.Clientes(c, r); }},
        {"Fornecedores", [](P &p, QLineEdit *c, QLabel *r) { p.Fornecedores(c, r); }},
        {"TabPostal", [](P &p, QLineEdit *c, QLabel *r) { p.TabPostal(c, r); }},
        {"Produtos", [](P &p, QLineEdit *c, QLabel *r) { p.Produtos(c, r); }},
        {"Unidades", [](P &p, QLineEdit *c, QLabel *r) { p.Unidades(c, r); }},
        {"OutUnidades", [](P &p, QLineEdit *c, QLabel *r) { p.OutUnidades(c, r); }},
        {"Armazens", [](P &p, QLineEdit *c, QLabel *r) { p.Armazens(c, r); }},
        {"Localizacoes", [](P &p, QLineEdit *c, QLabel *r) { p.Localizacoes(c, r); }},
        {"LotesTabela", [](P &p, QLineEdit *c, QLabel *r) { p.LotesTabela(c, r); }},
        {"Lotes_Producao", [](P &p, QLineEdit *c, QLabel *r) { p.Lotes_Producao(c, r); }},
        {"Vendedores", [](P &p, QLineEdit *c, QLabel *r) { p.Vendedores(c, r); }},
        {"Cobrador", [](P &p, QLineEdit *c, QLabel *r) { p.Cobrador(c, r); }},
        {"Delegados", [](P &p, QLineEdit *c, QLabel *r) { p.Delegados(c, r); }},
        {"ClassificaFornecedores", [](P &p, QLineEdit *c, QLabel *r) { p.ClassificaFornecedores(c, r); }},
        {"GrupoProdutos", [](P &p, QLineEdit *c, QLabel *r) { p.GrupoProdutos(c, r); }},
        {"GrupoClientes", [](P &p, QLineEdit *c, QLabel *r) { p.GrupoClientes(c, r); }},
        {"GrupoFornecedores", [](P &p, QLineEdit *c, QLabel *r) { p.GrupoFornecedores(c, r); }},
        {"FamiliaProdutos", [](P &p, QLineEdit *c, QLabel *r) { p.FamiliaProdutos(c, r); }},
        {"FamiliaClientes", [](P &p, QLineEdit *c, QLabel *r) { p.FamiliaClientes(c, r); }},
        {"FamiliaFornecedores", [](P &p, QLineEdit *c, QLabel *r) { p.FamiliaFornecedores(c, r); }},
        {"SubFamiliaProdutos", [](P &p, QLineEdit *c, QLabel *r) { p.SubFamiliaProdutos(c, r); }},
        {"SubFamiliaClientes", [](P &p, QLineEdit *c, QLabel *r) { p.SubFamiliaClientes(c, r); }},
        {"SubFamiliaFornecedores", [](P &p, QLineEdit *c, QLabel *r) { p.SubFamiliaFornecedores(c, r); }},
        {"Estacao_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Estacao_Referencias(c, r); }},
        {"Sexo_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Sexo_Referencias(c, r); }},
        {"Referencia_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Referencia_Referencias(c, r); }},
        {"Modelo_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Modelo_Referencias(c, r); }},
        {"Cor_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Cor_Referencias(c, r); }},
        {"Tamanho_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Tamanho_Referencias(c, r); }},
        {"Comprimento_Referencias", [](P &p, QLineEdit *c, QLabel *r) { p.Comprimento_Referencias(c, r); }},
        {"Etiquetas", [](P &p, QLineEdit *c, QLabel *r) { p.Etiquetas(c, r); }},
        {"Embalagens", [](P &p, QLineEdit *c, QLabel *r) { p.Embalagens(c, r); }},
        {"Roturas_STK", [](P &p, QLineEdit *c, QLabel *r) { p.Roturas_STK(c, r); }},
        {"Nomenclatura_Prod", [](P &p, QLineEdit *c, QLabel *r) { p.Nomenclatura_Prod(c, r); }},
        {"Expedicoes", [](P &p, QLineEdit *c, QLabel *r) { p.Expedicoes(c, r); }},
        {"Encomendas", [](P &p, QLineEdit *c, QLabel *r) { p.Encomendas(c, r); }},
        {"Items_Norma_Transit", [](P &p, QLineEdit *c, QLabel *r) { p.Items_Norma_Transit(c, r); }},
        {"CalculoFactura", [](P &p, QLineEdit *c, QLabel *r) { bool procura = true; p.CalculoFactura(c, r, procura); }},
        {"CalculoFactura_Descontos",
         [](P &p, QLineEdit *c, QLabel *r) { bool procura = true; p.CalculoFactura_Descontos(c, r, procura); }},
        {"DescontosTabelados",
         [](P &p, QLineEdit *c, QLabel *r) { bool procura = true; p.DescontosTabelados(c, r, procura); }},
        {"Rotas", [](P &p, QLineEdit *c, QLabel *r) { bool procura = true; p.Rotas(c, r, procura); }},
        {"TransitTabRotas",
         [](P &p, QLineEdit *c, QLabel *r) { bool procura = true; p.TransitTabRotas(c, r, procura); }},
        {"Encomendas_Fornecedores",
         [](P &p, QLineEdit *c, QLabel *r) {
             // A local of the lambda, so each call starts again from true, whatever an earlier
             // lookup did with its own flag. The value it holds after the call is not read.
             bool procura = true;
             // The entry's label is not a member's name here: Encomendas is called a second time,
             // now with "F" as its last argument, and the label Encomendas_Fornecedores keeps its
             // statements apart from those of the plain Encomendas entry. The two empty braces
             // only fill the parameters that stand before that argument.
             p.Encomendas(c, r, procura, {}, {}, QStringLiteral("F"));
         }},
        {"ProcessosMora", [](P &p, QLineEdit *c, QLabel *r) { p.ProcessosMora(c, r, nullptr); }},
        {"Observacoes_str", [](P &p, QLineEdit *c, QLabel *) { p.Observacoes_str(c, true); }},
        {"TipoMov", [](P &p, QLineEdit *c, QLabel *r) { p.TipoMov(c, r, nullptr); }},
        {"IVA", [](P &p, QLineEdit *c, QLabel *r) { p.IVA(c, r, nullptr); }},
        {"Mails", [](P &p, QLineEdit *c, QLabel *) { p.Mails(c); }},
        {"ClientesDravin", [](P &p, QLineEdit *c, QLabel *r) { p.ClientesDravin(c, r, nullptr); }},
        {"ClientesMoradas_LISTA", [](P &p, QLineEdit *c, QLabel *r) { p.ClientesMoradas_LISTA(kEntidade, c, r); }},
        {"FornecedoresMoradas_LISTA",
         [](P &p, QLineEdit *c, QLabel *r) { p.FornecedoresMoradas_LISTA(kEntidade, c, r); }},
        {"ClientesMoradas", [](P &p, QLineEdit *c, QLabel *r) { p.ClientesMoradas(kEntidade, c, r); }},
        {"FornecedoresMoradas", [](P &p, QLineEdit *c, QLabel *r) { p.FornecedoresMoradas(kEntidade, c, r); }},
        {"TiposMovB_str", [](P &p, QLineEdit *c, QLabel *r) { p.TiposMovB_str(c, r, QString(), true); }},
        {"Contas_Banc",
         [](P &p, QLineEdit *c, QLabel *) {
             // The accounts are looked up within a bank, so a bank code has to be supplied for the
             // call. It is a named string that lives until the lambda returns, and a change made
             // to it during the call is lost.
             QString banco = QStringLiteral("01");
             // The bank goes first and the code box second, the reverse of the usual order in
             // which the code box leads. The label is not passed, which is why its parameter has
             // no name in this lambda.
             p.Contas_Banc(banco, c);
         }},
        // The lookups of the family's other editions.
        {"CRMAssuntos", [](P &p, QLineEdit *c, QLabel *r) { p.CRMAssuntos(c, r); }},
        {"CRMNiveisImportancia", [](P &p, QLineEdit *c, QLabel *r) { p.CRMNiveisImportancia(c, r); }},
        {"CRMSituacoes", [](P &p, QLineEdit *c, QLabel *r) { p.CRMSituacoes(c, r); }},
        {"CRMNiveisUrgencia", [](P &p, QLineEdit *c, QLabel *r) { p.CRMNiveisUrgencia(c, r); }},
        {"CRMLocalizacoes", [](P &p, QLineEdit *c, QLabel *r) { p.CRMLocalizacoes(c, r); }},
        {"CRMZonas", [](P &p, QLineEdit *c, QLabel *r) { p.CRMZonas(c, r); }},
        {"CRMOportunidadeNegocio", [](P &p, QLineEdit *c, QLabel *r) { p.CRMOportunidadeNegocio(c, r); }},
        {"CRMTabGrandesAgrup", [](P &p, QLineEdit *c, QLabel *r) { p.CRMTabGrandesAgrup(c, r); }},
        {"CRMTabMediosAgrup", [](P &p, QLineEdit *c, QLabel *r) { p.CRMTabMediosAgrup(c, r); }},
        {"CRMTabPequenosAgrup", [](P &p, QLineEdit *c, QLabel *r) { p.CRMTabPequenosAgrup(c, r); }},
        {"CRMCargos", [](P &p, QLineEdit *c, QLabel *r) { p.CRMCargos(c, r); }},
        {"CRMTabRelaEntEmp", [](P &p, QLineEdit *c, QLabel *r) { p.CRMTabRelaEntEmp(c, r); }},
        {"CRMTabClassifica", [](P &p, QLineEdit *c, QLabel *r) { p.CRMTabClassifica(c, r); }},
        {"CRMTabAccoesComerciais", [](P &p, QLineEdit *c, QLabel *r) { p.CRMTabAccoesComerciais(c, r); }},
        {"CRMConfDocs", [](P &p, QLineEdit *c, QLabel *r) { p.CRMConfDocs(c, r); }},
        {"CRMEntidade", [](P &p, QLineEdit *c, QLabel *r) { p.CRMEntidade(c, r); }},
        {"CRMProcessosCtrlFinanceiro", [](P &p, QLineEdit *c, QLabel *r) { p.CRMProcessosCtrlFinanceiro(c, r); }},
        {"TiposCartoes", [](P &p, QLineEdit *c, QLabel *r) { p.TiposCartoes(c, r); }},
        {"PontosClientes", [](P &p, QLineEdit *c, QLabel *r) { p.PontosClientes(c, r); }},
        {"Cartoes_LAVA", [](P &p, QLineEdit *c, QLabel *r) { p.Cartoes_LAVA(c, r); }},
        {"MovBonus", [](P &p, QLineEdit *c, QLabel *) { QVariant bonus; p.MovBonus(c, bonus); }},
        {"CON_TabLinhasDocumentos", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabLinhasDocumentos(c, r); }},
        {"CON_TabSituacoes", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabSituacoes(c, r); }},
        {"CON_TabModelosPrint", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabModelosPrint(c, r); }},
        {"CON_TabFases", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabFases(c, r); }},
        {"CON_TabConcorrencia", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabConcorrencia(c, r); }},
        {"CON_TabClassificaProcessos", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabClassificaProcessos(c, r); }},
        {"CON_TabOportunidades", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabOportunidades(c, r); }},
        {"CON_TabAgrupamentos", [](P &p, QLineEdit *c, QLabel *r) { p.CON_TabAgrupamentos(c, r); }},
        {"CON_Processos", [](P &p, QLineEdit *c, QLabel *r) { p.CON_Processos(c, r); }},
        {"Tarifarios_Leituras", [](P &p, QLineEdit *c, QLabel *r) { p.Tarifarios_Leituras(c, r); }},
        {"Agrupamentos_Leituras", [](P &p, QLineEdit *c, QLabel *r) { p.Agrupamentos_Leituras(c, r); }},
        {"Diarios_Contabilidade", [](P &p, QLineEdit *c, QLabel *r) { p.Diarios_Contabilidade(c, r); }},
        {"Codigos_IVA_Contabilidade", [](P &p, QLineEdit *c, QLabel *r) { p.Codigos_IVA_Contabilidade(c, r); }},
        {"CentrosCusto_Contabilidade", [](P &p, QLineEdit *c, QLabel *r) { p.CentrosCusto_Contabilidade(c, r); }},
        {"Situacoes_Contabilidade", [](P &p, QLineEdit *c, QLabel *r) { p.Situacoes_Contabilidade(c, r); }},
        {"Contas_Contabilidade", [](P &p, QLineEdit *c, QLabel *r) { p.Contas_Contabilidade(false, c, r); }},
        {"Hotel_Departamentos", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_Departamentos(c, r); }},
        {"Hotel_SubDepartamentos", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_SubDepartamentos(c, r); }},
        {"Hotel_ServicosProdutos", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_ServicosProdutos(c, r); }},
        {"Hotel_Quartos", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_Quartos(c, r); }},
        {"Hotel_EstadoCivil", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_EstadoCivil(c, r); }},
        {"Hotel_TiposID", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_TiposID(c, r); }},
        {"Hotel_Idiomas", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_Idiomas(c, r); }},
        {"Hotel_Nacionalidades", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_Nacionalidades(c, r); }},
        {"Hotel_Hospedes", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_Hospedes(c, r); }},
        {"Hotel_NaturezaReservas", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_NaturezaReservas(c, r); }},
        {"Hotel_TiposReservas", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_TiposReservas(c, r); }},
        {"Hotel_SituacaoReservas", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_SituacaoReservas(c, r); }},
        {"Hotel_Precos", [](P &p, QLineEdit *c, QLabel *r) { p.Hotel_Precos(c, r); }},
        {"TiposContratos_Assinaturas", [](P &p, QLineEdit *c, QLabel *r) { p.TiposContratos_Assinaturas(c, r); }},
        {"TiposContratos_Publicidade", [](P &p, QLineEdit *c, QLabel *r) { p.TiposContratos_Publicidade(c, r); }},
        {"TiposReclamacoes_Assinaturas", [](P &p, QLineEdit *c, QLabel *r) { p.TiposReclamacoes_Assinaturas(c, r); }},
        {"Etiquetas_Assinaturas", [](P &p, QLineEdit *c, QLabel *r) { p.Etiquetas_Assinaturas(c, r); }},
        {"Expedicao_Lendra", [](P &p, QLineEdit *c, QLabel *r) { p.Expedicao_Lendra(c, r); }},
        {"Bombas", [](P &p, QLineEdit *c, QLabel *r) { p.Bombas(c, r); }},
        {"ResponsaveisLENDRA", [](P &p, QLineEdit *c, QLabel *r) { p.ResponsaveisLENDRA(c, r); }},
        {"CoresLENDRA", [](P &p, QLineEdit *c, QLabel *r) { p.CoresLENDRA(c, r); }},
        {"ModulosLENDRA", [](P &p, QLineEdit *c, QLabel *r) { p.ModulosLENDRA(c, r); }},
        {"ColunasLENDRA", [](P &p, QLineEdit *c, QLabel *r) { p.ColunasLENDRA(c, r); }},
        {"PaginasLENDRA", [](P &p, QLineEdit *c, QLabel *r) { p.PaginasLENDRA(c, r); }},
        {"EdicoesLENDRA", [](P &p, QLineEdit *c, QLabel *r) { p.EdicoesLENDRA(c, r); }},
        {"ProdutosPublicidade", [](P &p, QLineEdit *c, QLabel *r) { p.ProdutosPublicidade(c, r); }},
        {"ProdutosAssinaturas", [](P &p, QLineEdit *c, QLabel *r) { p.ProdutosAssinaturas(c, r); }},
        {"ContratosPublicidade", [](P &p, QLineEdit *c, QLabel *r) { p.ContratosPublicidade(c, r); }},
        {"ContratosAssinaturas", [](P &p, QLineEdit *c, QLabel *r) { p.ContratosAssinaturas(c, r); }},
        {"Itens_WPallix", [](P &p, QLineEdit *c, QLabel *r) { p.Itens_WPallix(c, r); }},
        {"Clientes_WDorvex", [](P &p, QLineEdit *c, QLabel *r) { p.Clientes_WDorvex(c, r); }},
        {"Produtos_WDorvex", [](P &p, QLineEdit *c, QLabel *r) { p.Produtos_WDorvex(c, r); }},
        {"Tecnicos_WDorvex", [](P &p, QLineEdit *c, QLabel *r) { p.Tecnicos_WDorvex(c, r); }},
        {"Depart_WDorvex", [](P &p, QLineEdit *c, QLabel *r) { p.Depart_WDorvex(c, r); }},
        {"TiposObras", [](P &p, QLineEdit *c, QLabel *r) { p.TiposObras(c, r); }},
        {"Obras", [](P &p, QLineEdit *c, QLabel *r) { p.Obras(c, r); }},
        {"Empregados_Obras", [](P &p, QLineEdit *c, QLabel *r) { p.Empregados_Obras(c, r); }},
        {"Autos_Obras", [](P &p, QLineEdit *c, QLabel *r) { p.Autos_Obras(c, r); }},
        {"Seccoes_Obras", [](P &p, QLineEdit *c, QLabel *r) { p.Seccoes_Obras(c, r); }},
        {"Fases_Obras", [](P &p, QLineEdit *c, QLabel *r) { p.Fases_Obras(c, r); }},
        {"TrabalhosRealizar_Obras", [](P &p, QLineEdit *c, QLabel *r) { p.TrabalhosRealizar_Obras(c, r); }},
        {"TiposMaquinas", [](P &p, QLineEdit *c, QLabel *r) { p.TiposMaquinas(c, r); }},
        {"Orcamentos_Obras", [](P &p, QLineEdit *c, QLabel *) { QLineEdit ano; p.Orcamentos_Obras(c, &ano); }},
        {"Maquinas_Obras", [](P &p, QLineEdit *c, QLabel *r) { QLineEdit ano; p.Maquinas_Obras(c, r, &ano); }},
        {"ORC_ProdutosSimples", [](P &p, QLineEdit *c, QLabel *r) { p.ORC_ProdutosSimples(c, r); }},
        {"ORC_ProdutosCompostos", [](P &p, QLineEdit *c, QLabel *r) { p.ORC_ProdutosCompostos(c, r); }},
        {"ORC_ProdutosConjunto", [](P &p, QLineEdit *c, QLabel *r) { p.ORC_ProdutosConjunto(c, r); }},
        {"ORC_Autos", [](P &p, QLineEdit *c, QLabel *r) { p.ORC_Autos(c, r); }},
        {"ORC_Orcamentos", [](P &p, QLineEdit *c, QLabel *r) { QLineEdit serie; p.ORC_Orcamentos(c, r, &serie); }},
        {"Caixas", [](P &p, QLineEdit *c, QLabel *r) { p.Caixas(c, r); }},
        {"Impressoras_Taloes", [](P &p, QLineEdit *c, QLabel *r) { p.Impressoras_Taloes(c, r); }},
        {"Display", [](P &p, QLineEdit *c, QLabel *r) { p.Display(c, r); }},
        {"Produtos_FacturaREST", [](P &p, QLineEdit *c, QLabel *r) { p.Produtos_FacturaREST(c, r); }},
        {"PRV_SituacoesDocumentos", [](P &p, QLineEdit *c, QLabel *r) { p.PRV_SituacoesDocumentos(c, r); }},
        {"PRV_Clausulas", [](P &p, QLineEdit *c, QLabel *r) { p.PRV_Clausulas(c, r); }},
        {"PRV_ModelosPRINT", [](P &p, QLineEdit *c, QLabel *r) { p.PRV_ModelosPRINT(c, r); }},
        {"PRF_Parcelas", [](P &p, QLineEdit *c, QLabel *r) { p.PRF_Parcelas(c, r); }},
        {"PRF_Etiquetas", [](P &p, QLineEdit *c, QLabel *r) { p.PRF_Etiquetas(c, r); }},
        {"PRF_Categorias", [](P &p, QLineEdit *c, QLabel *r) { p.PRF_Categorias(c, r); }},
        {"PRF_CaLibres", [](P &p, QLineEdit *c, QLabel *r) { p.PRF_CaLibres(c, r); }},
        {"PRV_MovContratos",
         [](P &p, QLineEdit *c, QLabel *) {
             // An extra box for this member only, created in the lambda because the common
             // arguments offer just one box and one label. It starts empty and has no parent, so
             // it is destroyed when the lambda returns.
             QLineEdit revisao;
             // A variable in place of a control, as a form without a box for the subject would
             // pass. It starts as an invalid QVariant, which reads as empty text.
             QVariant assunto;
             // The addresses of two locals are handed over, so they are good only until this call
             // returns; a lookup that kept them for later would be left with dangling pointers.
             // The same holds for the ano and serie boxes of the entries above.
             p.PRV_MovContratos(c, &revisao, &assunto);
         }},
        {"Medicos", [](P &p, QLineEdit *c, QLabel *r) { p.Medicos(c, r); }},
        {"Medicos_Especialidades", [](P &p, QLineEdit *c, QLabel *r) { p.Medicos_Especialidades(c, r); }},
        {"Medicos_Servicos", [](P &p, QLineEdit *c, QLabel *r) { p.Medicos_Servicos(c, r); }},
        {"Medicos_UnidadesSaude", [](P &p, QLineEdit *c, QLabel *r) { p.Medicos_UnidadesSaude(c, r); }},
        {"Farmacias", [](P &p, QLineEdit *c, QLabel *r) { p.Farmacias(c, r); }},
        {"Animal_Vet", [](P &p, QLineEdit *c, QLabel *r) { p.Animal_Vet(c, r); }},
        {"Semen_Vet", [](P &p, QLineEdit *c, QLabel *r) { p.Semen_Vet(c, r); }},
        {"Inseminador_Vet", [](P &p, QLineEdit *c, QLabel *r) { p.Inseminador_Vet(c, r); }},
    };
    // The reference stays good until the program ends, since the list is static and const; callers
    // can loop over it without a copy.
    return lista;
}

// Returns the recorded statements in the order they were recorded, so those of one lookup stand
// together. The result need not have one element per entry of membros(): a lookup that records
// nothing is absent, and one that records two statements appears twice under the same name. It
// must be called on the GUI thread with the QApplication already created, because it makes
// widgets.
QList<LookupEnsaio::Instrucao> LookupEnsaio::instrucoes()
{
    // The shared pointer is held until the function returns, so the connection object outlives the
    // whole run even if a lookup causes the program to replace its main connection.
    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    // Without an open connection the answer is an empty list, not an error, so a caller cannot
    // tell that case from a run in which nothing was recorded. The third test refuses a nested
    // call: if a lookup called instrucoes() again, the inner call would return empty here and the
    // outer run would go on recording. This return has to stay above the scope guard, or the inner
    // call would clear the outer run's pointer on its way out.
    if (!conn || !conn->isOpen() || ensaioEmCurso())
        return {};
    // Each run has its own object, so statements of an earlier run cannot turn up in this one.
    LookupEnsaio ensaio;
    // From here on emCurso() answers this object. It must be set before the first lookup is
    // called, or that lookup would behave as in normal use and its statements would go unrecorded.
    ensaioEmCurso() = &ensaio;
    // Clears the pointer on every way out, an exception from a lookup included. Without it
    // emCurso() would point to a destroyed object and each later call would be refused as nested.
    // It is declared after ensaio, and locals are destroyed in reverse order, so the pointer is
    // null before the object goes.
    const auto fim = qScopeGuard([] { ensaioEmCurso() = nullptr; });
    // The program's shared instance is used, not a private one, so the lookups run with whatever
    // settings that instance holds at the time.
    PesquisaTabelas &pesquisa = PesquisaTabelas::instance();
    for (const Membro &membro : membros()) {
        // Set before the call because regista() takes the name from here. After TipoMov comes IVA:
        // if this line followed the call, the statements of IVA would be filed under TipoMov.
        ensaio.m_membro = membro.nome;
        // A new, empty box for each lookup, so that a code written by one cannot become the search
        // key of the next.
        QLineEdit caixa;
        // Renewed on each pass like the box. Neither widget has a parent, and both are destroyed
        // at the end of the pass, so a lookup must be finished with them when it returns.
        QLabel rotulo;
        // The same three arguments go to each entry, and it is the entry's lambda that decides
        // which to use: Mails leaves the label aside, Maquinas_Obras adds a box of its own. The
        // call is direct, so the next lookup starts only when this one has returned.
        membro.chama(pesquisa, &caixa, &rotulo);
    }
    // The list is copied into the result before the locals are destroyed, so it does not depend on
    // ensaio. With QList's implicit sharing the copy is cheap.
    return ensaio.m_instrucoes;
}

// Answers null outside a run, so the caller has to test the result before using it. The pointer is
// to a local of instrucoes() and must not be stored beyond the lookup in progress.
LookupEnsaio *LookupEnsaio::emCurso()
{
    return ensaioEmCurso();
}

// Takes only the SQL; the lookup's name comes from m_membro, which instrucoes() sets before each
// call, so the code that records need not know which entry it is running under.
void LookupEnsaio::regista(const QString &sql)
{
    // Appends without looking for duplicates: the same statement recorded twice gives two
    // elements, and the order of recording is kept.
    m_instrucoes.append({m_membro, sql});
}

} // namespace wk
