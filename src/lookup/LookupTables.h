#pragma once

#include "platform/TableSpec.h"
#include "platform/ViewSpec.h"

#include <QList>

namespace wk {

// Company-database tables the lookups read: clients, suppliers and their
// addresses, orders and shipments, the sales force, products and their codes,
// stock units and lots, the group, family and subfamily tables, the garment
// references, banks and items, the movement types each user may use, the
// currencies and the VAT tables, the settings tables the business rules
// read (LendroConfig), the users' rights over products and the record states,
// the stock remarks, and the construction works with their types and
// configuration.
// The lookups only read them; the columns declared are the ones they read.
// The views they read are declared here too (views()), and are made with the
// company, never while the program runs.
class LookupTables
{
public:
    static QList<TableSpec> tables();
    // TEMP_Emails: the e-mail addresses of clients and suppliers (NumRegisto,
    // Entidade, EMail), those without one left out; the e-mail lookup and the
    // recipient picker read it.
    static QList<ViewSpec> views();

    // By family.
    static QList<TableSpec> entidades();
    static QList<TableSpec> produtos();
    static QList<TableSpec> stock();
    // HistoricoOBS, the stock remarks.
    static QList<TableSpec> observacoes();
    static QList<TableSpec> grupos();
    static QList<TableSpec> vestuario();
    static QList<TableSpec> bancos();
    static QList<TableSpec> tiposMovimento();
    static QList<TableSpec> configuracoes();
    static QList<TableSpec> moedas();
    static QList<TableSpec> iva();
    static QList<TableSpec> direitos();
    static QList<TableSpec> obras();
    static QList<TableSpec> orcamentos();
    static QList<TableSpec> hotel();
    static QList<TableSpec> lendra();
    static QList<TableSpec> cartoes();
    static QList<TableSpec> pontoVenda();
    static QList<TableSpec> ligados();
    static QList<TableSpec> crm();
    static QList<TableSpec> propostas();
    static QList<TableSpec> saude();
    static QList<TableSpec> concursos();
    static QList<TableSpec> veterinaria();

    // The databases of other products of the family, which those products
    // make and fill: never part of a company database. The accounting
    // database of a company (Contas, CodigosIVA, CentrosCusto), the
    // accounting configuration database KelmPocConfig (Diarios, Situacao) and
    // the vehicle-maintenance database "Dorvo" + company (TabClientes,
    // TabProdutos, TabTecnico, TabDepart, ParamGeral). Only the columns the
    // lookups read.
    static QList<TableSpec> contabilidade();
    static QList<TableSpec> contabilidadeConfig();
    static QList<TableSpec> dorvo();

    // A code table: NumRegisto, Codigo (of the given width, 0 for none) and
    // Descricao, with Codigo unique.
    static TableSpec codeTable(const QString &name, int codeWidth = 0);
    // A code table whose codes repeat (price lists, movement and
    // distinct-reading tables): the same columns, Codigo indexed, not unique.
    static TableSpec repeatedCodeTable(const QString &name, int codeWidth = 0);
};

} // namespace wk
