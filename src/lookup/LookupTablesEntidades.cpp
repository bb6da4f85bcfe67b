#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

namespace {

// Clients and suppliers: codes of 10 characters when the company zero-fills
// them; the data-exchange identity names the entity in that network; the
// e-mail address (empty when there is none) is what TEMP_Emails lists.
TableSpec entityTable(const QString &name)
{
    return {name,
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 10),
                Columns::text("Descricao"),
                Columns::text("Contribuinte"),
                Columns::text("Morada"),
                Columns::text("Local"),
                Columns::text("DescricaoOutra"),
                Columns::text("Situacao"),
                Columns::text("ID_TarvoComNet"),
                Columns::text("Email"),
            },
            {
                {QStringLiteral("UX_%1_Codigo").arg(name), {"Codigo"}, true},
                {QStringLiteral("IX_%1_Descricao").arg(name), {"Descricao"}, false},
            }};
}

// Further addresses of an owner (client or supplier): codes of 3 characters,
// "000" being the owner's own address and never a row; each with its form of
// address, address line, locality, postal code, street, door number,
// telephones, fax and remarks, stamped with the user and the server's time of
// the last save. Client addresses also keep a geographic position as typed.
TableSpec addressTable(const QString &name, const QString &owner, bool withPosition)
{
    TableSpec table{name,
                    {
                        Columns::identity("NumRegisto"),
                        Columns::text(owner, 10),
                        Columns::text("Codigo", 3),
                        Columns::text("Descricao"),
                        Columns::text("Deferencia"),
                        Columns::text("Morada"),
                        Columns::text("Local"),
                        Columns::text("CodPost"),
                        Columns::text("Telefone"),
                        Columns::text("Fax"),
                        Columns::text("Rua", 50),
                        Columns::text("Policia", 20),
                        Columns::text("Telemovel", 30),
                        Columns::text("Observa"),
                        Columns::text("Utilizador", 2),
                        Columns::dateTime("DataSys"),
                    },
                    {
                        {QStringLiteral("UX_%1_%2Codigo").arg(name, owner), {owner, "Codigo"}, true},
                    }};
    if (withPosition) {
        for (const char *column : {"Latitude", "Longitude", "Altitude"})
            table.columns << Columns::text(QString::fromLatin1(column), 20);
    }
    return table;
}

// The address an owner's listing uses: the listing's code ("001" ...) and
// the address code ("000" the owner's own address), one row per listing.
TableSpec listingAddressTable(const QString &name, const QString &owner)
{
    return {name,
            {
                Columns::identity("NumRegisto"),
                Columns::text(owner, 10),
                Columns::text("CodigoListagem", 3),
                Columns::text("CodigoMorada", 3),
            },
            {
                {QStringLiteral("UX_%1_%2CodigoListagem").arg(name, owner), {owner, "CodigoListagem"}, true},
            }};
}

// Order headers: the order number (10 characters), the entity's name and
// the order's status; the date of the order ("yyyy-mm-dd" text), the
// entity's code (`entity`: CodCliente, CodFornece) and the name, address,
// postal code, reference and taxpayer number the order was placed under, its
// remarks, the user who made it and its warehouse.
TableSpec orderTable(const QString &name, const QString &entity)
{
    return {name,
            {
                Columns::identity("NumRegisto"),
                Columns::text("Numenc", 10),
                Columns::text("Descricao"),
                Columns::text("Situacao"),
                Columns::text("DataPedido", 10),
                Columns::text(entity, 10),
                Columns::text("Morada"),
                Columns::text("Local"),
                Columns::text("CodPostal", 10),
                Columns::text("Deferencia"),
                Columns::text("Contribuinte"),
                Columns::text("Observa"),
                Columns::text("Utilizador", 2),
                Columns::text("Armazem"),
            },
            {
                {QStringLiteral("UX_%1_Numenc").arg(name), {"Numenc"}, true},
            }};
}

// Order lines: the order's number, the line's kind (TipoMov "P" a product
// line), the product, its description, quantity, three discount
// percentages, VAT table and rate and unit (`side`: "Venda" on client
// orders, "Compra" on supplier orders), and the line's remark.
TableSpec orderLineTable(const QString &name, const QStringList &discounts, const QString &side,
                         const QString &remark)
{
    TableSpec table{name,
                    {
                        Columns::identity("NumRegisto"),
                        Columns::text("Numenc", 10),
                        Columns::text("TipoMov", 1),
                        Columns::text("CodProduto", 15),
                        Columns::text("Descricao"),
                        Columns::money("Quantidade"),
                    },
                    {
                        {QStringLiteral("IX_%1_NumencTipoMov").arg(name), {"Numenc", "TipoMov"}, false},
                    }};
    for (const QString &discount : discounts)
        table.columns << Columns::money(discount);
    table.columns << Columns::text("IvaTab" + side) << Columns::money("IvaTaxa" + side)
                  << Columns::text("Unidade" + side) << Columns::text(remark);
    return table;
}

// The rounding settings every client and supplier carries: decimals and mode
// of values, discounts and VAT, per line and per document; and the
// prompt-payment discount percentage, kept as text. `decimals` and `mode`
// are the defaults of the pairs (a row written without them takes them);
// invalid keeps the type's 0.
void addRoundingColumns(TableSpec &entity, const QVariant &decimals = {}, const QVariant &mode = {})
{
    for (const char *amount : {"Valor", "Desc", "Iva", "MerLin", "DescLin", "IvaLin", "MerGeral", "DescGeral",
                               "IvaGeral", "TotalGeral"}) {
        ColumnSpec dec = Columns::integer(QStringLiteral("Dec") + QLatin1String(amount));
        dec.defaultValue = decimals;
        ColumnSpec arre = Columns::integer(QStringLiteral("Arre") + QLatin1String(amount));
        arre.defaultValue = mode;
        entity.columns.append(dec);
        entity.columns.append(arre);
    }
    entity.columns.append(Columns::text("DescontoPP"));
}

} // namespace

// Clients, suppliers, their addresses, orders and requisitions, postal
// codes, shipments, the sales force and the supplier classes.
QList<TableSpec> LookupTables::entidades()
{
    TableSpec clientes = entityTable("Clientes");
    clientes.columns.append(Columns::text("NumDravin"));
    // The overdue-documents control (flags on at 1; the days of grace; the
    // user who may unlock a refused movement) and the credit limit.
    clientes.columns += QList<ColumnSpec>{
        Columns::integer("DocVencRecebeAviso"),
        Columns::integer("DocVencDiasControlo"),
        Columns::integer("DocVencBloqueiaFacturas"),
        Columns::integer("DocVencBloqueiaDevolucoes"),
        Columns::integer("DocVencVPronto_NA"),
        Columns::integer("DocVencRecebimentos"),
        Columns::integer("DocVencBloqueiaObras"),
        Columns::text("DocVencUtilizador", 2),
        Columns::money("LimiteCredito"),
    };

    // Sub-clients of a main client: "CP" in a control column controls the
    // sub-client together with its main client, "TB" (credit) applies the
    // row's own limit.
    const TableSpec subClientes{"SubClientes",
                                {
                                    Columns::identity("NumRegisto"),
                                    Columns::text("Cliente", 10),
                                    Columns::text("SubCliente", 10),
                                    Columns::text("CtrlDocVenc", 2),
                                    Columns::text("CtrlLimiteCredito", 2),
                                    Columns::money("LimiteCredito"),
                                },
                                {
                                    {"IX_SubClientes_Cliente", {"Cliente"}, false},
                                    {"IX_SubClientes_SubCliente", {"SubCliente"}, false},
                                }};
    // A client written without its rounding (by another program) rounds its
    // documents to the cent, to the nearest, as the company's parameters do:
    // the closing rounds the customer document by these pairs.
    addRoundingColumns(clientes, 2, 1);
    // The client's surcharge on prices, in percent.
    clientes.columns.append(Columns::money("TaxaAgravamento"));
    // Free notes, shown when the entity is chosen.
    clientes.columns.append(Columns::text("Observa"));
    // 1: the client is sent the state of its orders through the data
    // exchange (5020); 0 refuses that record.
    clientes.columns.append(Columns::integer("EnviarEstadoEncomendaEncoTCN"));
    // What a customer document copies from its client: the reference line
    // and postal code of the client's own address, the country, salesman,
    // payment method (PagaComo), payment term in days and collector.
    clientes.columns += QList<ColumnSpec>{
        Columns::text("Deferencia"), Columns::text("CodPost", 10), Columns::text("Pais"),
        Columns::text("Vendedor"),   Columns::text("PagaComo"),    Columns::integer("CondPag"),
        Columns::text("Cobrador"),
    };
    // Prices and discounts: the product taxes the client bears (its tax
    // list, each code after a "§"), the number of its sale price list (as
    // text), its three discount percentages, its tabulated-discount code
    // and the group, family and sub-family the discount tiers go by.
    clientes.columns += QList<ColumnSpec>{
        Columns::text("Impostos"),  Columns::text("PrecoStock"), Columns::money("Desconto1"),
        Columns::money("Desconto2"), Columns::money("Desconto3"), Columns::text("DescontoTabelado"),
        Columns::text("Grupo"),     Columns::text("Familia"),    Columns::text("Subfamilia"),
    };
    TableSpec fornece = entityTable("Fornece");
    addRoundingColumns(fornece);
    // The rest of the party's own address, from which a new further address
    // starts and which its address book shows: street, door number,
    // telephone, mobile and fax (and, for suppliers, the
    // salutation and postal code clients already have).
    const QList<ColumnSpec> moradaPropria{Columns::text("Rua"), Columns::text("Policia"), Columns::text("Telefone"),
                                          Columns::text("Telemovel"), Columns::text("Fax")};
    clientes.columns += moradaPropria;
    fornece.columns += moradaPropria;
    fornece.columns += QList<ColumnSpec>{Columns::text("Deferencia"), Columns::text("CodPost", 10)};
    fornece.columns.append(Columns::text("Observa"));
    // The supplier's tax list (each entry a code, a separator, the cost and
    // the charge flags), its three discount percentages and its withholding
    // (FornecedorIRS 1, at the rate TaxaIRS_Integra).
    fornece.columns += QList<ColumnSpec>{
        Columns::text("Impostos"),  Columns::money("Desconto1"),     Columns::money("Desconto2"),
        Columns::money("Desconto3"), Columns::integer("FornecedorIRS"), Columns::money("TaxaIRS_Integra"),
    };
    // The supplier's group, family and sub-family (TabGrupoFor, TabFamFor,
    // TabSubFamFor).
    fornece.columns += QList<ColumnSpec>{
        Columns::text("Grupo"),
        Columns::text("Familia"),
        Columns::text("Subfamilia"),
    };

    TableSpec delegados = codeTable("Delegados", 4);
    delegados.columns.append(Columns::text("ID_TarvoComNet"));

    // The purchase requisitions: a requisition (TipoSTK, NumSTK, AnoSTK) has
    // a row per product asked for, each with its supplier, its time stamp
    // and user, the product's description, quantity, purchase price,
    // discounts and purchase VAT table and rate.
    const TableSpec reqPedidos{"ReqPedidos",
                               {
                                   Columns::identity("NumRegisto"),
                                   Columns::text("TipoSTK"),
                                   Columns::text("NumSTK"),
                                   Columns::text("AnoSTK", 4),
                                   Columns::text("Fornece", 10),
                                   Columns::dateTime("datasys"),
                                   Columns::text("Utilizador", 2),
                                   Columns::text("Produto", 15),
                                   Columns::text("Descricao"),
                                   Columns::money("Quantidade"),
                                   Columns::money("PrecoCompra"),
                                   Columns::money("DescC1"),
                                   Columns::money("DescC2"),
                                   Columns::money("DescC3"),
                                   Columns::text("IvaTabC"),
                                   Columns::money("IvaTxC"),
                               },
                               {
                                   {"IX_ReqPedidos_TipoSTKNumSTKAnoSTK", {"TipoSTK", "NumSTK", "AnoSTK"}, false},
                               }};
    // The client orders the salesmen take: the header (date as "yyyy-mm-dd"
    // text, client, remarks, user) and its lines (product, quantity, three
    // discount percentages, remark); names, units and VAT come from the
    // client's and the product's own rows.
    const TableSpec vendEncCab{"VendEncCab",
                               {
                                   Columns::identity("NumRegisto"),
                                   Columns::text("Numenc", 10),
                                   Columns::text("Data", 10),
                                   Columns::text("Cliente", 10),
                                   Columns::text("Observa"),
                                   Columns::text("Utilizador", 2),
                               },
                               {
                                   {"UX_VendEncCab_Numenc", {"Numenc"}, true},
                               }};
    const TableSpec vendEncCli{"VendEncCli",
                               {
                                   Columns::identity("NumRegisto"),
                                   Columns::text("Numenc", 10),
                                   Columns::text("Produto", 15),
                                   Columns::money("Quantidade"),
                                   Columns::money("Desc1"),
                                   Columns::money("Desc2"),
                                   Columns::money("Desc3"),
                                   Columns::text("Observa"),
                               },
                               {
                                   {"IX_VendEncCli_Numenc", {"Numenc"}, false},
                               }};

    // One postal code may have a row per street.
    const TableSpec tabPostal{"TabPostal",
                              {
                                  Columns::identity("NumRegisto"),
                                  Columns::text("Codigo", 10),
                                  Columns::text("Descricao"),
                                  Columns::text("Rua"),
                              },
                              {
                                  {"IX_TabPostal_Codigo", {"Codigo"}, false},
                              }};

    return {
        clientes,
        fornece,
        addressTable("ClientesMoradas", "Cliente", true),
        addressTable("ForneceMoradas", "Fornece", false),
        tabPostal,
        orderTable("CliMovEnc", "CodCliente"),
        orderTable("ForMovEnc", "CodFornece"),
        orderLineTable("CliLinEnc", {"Desc1", "Desc2", "Desc3"}, "Venda", "ObsLinha"),
        orderLineTable("ForLinEnc", {"DescC1", "DescC2", "DescC3"}, "Compra", "Observa"),
        reqPedidos,
        vendEncCab,
        vendEncCli,
        codeTable("TabExpedicoes", 3),
        codeTable("TabVendedor", 2),
        codeTable("TabCobradores", 2),
        delegados,
        codeTable("TabClassificaFornecedores", 3),
        subClientes,
        listingAddressTable("ClientesMoradasListagens", "Cliente"),
        listingAddressTable("ForneceMoradasListagens", "Fornecedor"),
    };
}

} // namespace wk
