#include "certify/CertifyTables.h"

#include "data/Columns.h"
#include "data/DataTables.h"

namespace wk {

namespace {

ColumnSpec nullableText(const QString &name)
{
    ColumnSpec column = Columns::text(name);
    column.nullable = true;
    return column;
}

ColumnSpec nullableMoney(const QString &name)
{
    ColumnSpec column = Columns::money(name);
    column.nullable = true;
    return column;
}

// The four VAT brackets of a document: the goods value, discount, VAT amount,
// VAT code and rate of each (valor, desconto, iva, tabela, taxa name the
// columns; "%1" is the bracket's number).
QList<ColumnSpec> brackets(const QString &valor, const QString &desconto, const QString &iva,
                           const QString &tabela, const QString &taxa)
{
    QList<ColumnSpec> columns;
    for (const QString &name : {valor, desconto, iva}) {
        for (int i = 1; i <= 4; ++i)
            columns << Columns::money(name.arg(i));
    }
    for (int i = 1; i <= 4; ++i)
        columns << Columns::text(tabela.arg(i));
    for (int i = 1; i <= 4; ++i)
        columns << Columns::money(taxa.arg(i));
    return columns;
}

// The signature of a certified document: the base64 signature (empty when
// not signed), 1 signed or 0 not, and the note printed on the document.
QList<ColumnSpec> signature()
{
    return {Columns::text("Hash"), Columns::integer("HashControl"), Columns::text("NotaCertificacao")};
}

// The header of a client or supplier document, shared by MovCliente and
// MovFornece (withMatricula: the client's vehicle plate, clients only).
QList<ColumnSpec> documentHeader(bool withMatricula)
{
    QList<ColumnSpec> columns{
        Columns::identity("NumRegisto"),
        Columns::text("Codigo", 10),
        Columns::text("Afecta", 2),
        Columns::text("Data", 10),
        Columns::text("Ano", 4),
        Columns::text("DataVenc", 10),
        Columns::money("TotalDoc"),
        Columns::money("SaldoDoc"),
        Columns::text("Integrou", 1),
        Columns::text("Tipo"),
        Columns::text("Numero"),
        Columns::dateTime("DataSys"),
        Columns::text("Descricao"),
        Columns::text("Contribuinte"),
        Columns::text("Morada"),
        Columns::text("Local"),
        Columns::text("CodPostal"),
        Columns::text("Pais"),
        Columns::text("Modulo"),
        Columns::text("Utilizador"),
        Columns::text("Armazem"),
        Columns::text("PagaComo"),
        Columns::text("ObservaExt"),
        Columns::text("Observa"),
        nullableText("Carga"),
        nullableText("Descarga"),
    };
    if (withMatricula)
        columns << nullableText("Matricula");
    columns << Columns::text("VersaoApp") << Columns::integer("CondPag") << Columns::money("Valor")
            << Columns::money("Desconto") << Columns::money("IVA");
    columns << brackets("Valor%1", "Desconto%1", "ValIva%1", "TabIva%1", "TaxIva%1");
    columns << nullableMoney("Portes") << Columns::money("IncidIRS") << Columns::money("ValorIRS")
            << Columns::money("Juro") << Columns::money("ImpSelo") << nullableMoney("DescFinPer")
            << nullableMoney("DescFinVal") << Columns::money("DescontoPP") << Columns::money("DescontoFinanceiroPERC")
            << Columns::money("DescontoFinanceiro");
    columns << signature() << Columns::text("Hash_Tarvo");
    return columns;
}

} // namespace

QList<TableSpec> CertifyTables::tables()
{
    return {movCliente(), movFornece(), movCaixa(), movBanco(), logGeral(), logMovTerceiro(), logMovProduto()};
}

// Client movements: one row per posted client document: the client (code,
// name, taxpayer number and address), the document's client effect ("D+",
// "C+", "D-", "C-", ...) and module, its date, year and due date (text
// "yyyy-mm-dd", the year 4 characters), its amounts by VAT bracket and in
// total, its open balance, its type and number (one document per type,
// number and year), Integrou "S" once it is integrated into the accounting,
// DataSys, the moment it was saved, its certified signature and
// Hash_Tarvo, the signature of its whole header. The signature chain reads a
// type's year by number and by date: two keys give it the entry it wants at
// once, however many documents there are. Carga, Descarga, Matricula,
// Portes, DescFinPer and DescFinVal may be Null. NumDocPsico is the number a
// layout with its own counter printed the document under.
TableSpec CertifyTables::movCliente()
{
    QList<ColumnSpec> columns = documentHeader(true);
    columns << Columns::text("NumDocPsico");
    // What a debit document copies from its client and its closing: the
    // address code ("000" the client's own) and reference line, the salesman
    // and his commission (%), each bracket's inherent VAT rate, the currency
    // and its rate, the collector and the cash box.
    columns << Columns::text("CodigoMorada", 3) << Columns::text("Deferencia") << Columns::text("Vendedor")
            << Columns::money("ComissaoPer") << Columns::money("IvaIntra1") << Columns::money("IvaIntra2")
            << Columns::money("IvaIntra3") << Columns::money("IvaIntra4") << Columns::text("Cambio")
            << Columns::money("ValCambio") << Columns::text("Cobrador") << Columns::text("Caixa");
    // The amount the client handed over and the document's shipping code,
    // which its exchange record carries.
    columns << Columns::money("Entregou") << Columns::text("Expedicao");
    return {"MovCliente",
            columns,
            {
                {"IX_MovCliente_CodigoAfecta", {"Codigo", "Afecta"}, false},
                {"IX_MovCliente_TipoData", {"Tipo", "Data"}, false},
                {"UX_MovCliente_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, true},
                {"IX_MovCliente_TipoAnoNumero", {"Tipo", "Ano", "Numero"}, false},
                {"IX_MovCliente_TipoAnoData", {"Tipo", "Ano", "Data"}, false},
            }};
}

// Supplier movements: the layout of the client movements for suppliers, with
// the supplier's own number and date of the document (NumeroFor, DataFor);
// one document per type, number and year; the supplier's address code
// ("000" the supplier's own) and reference line. The signature chain reads
// the signature below a document's number in its type's year by a key (its
// sequence is checked on the client movements).
TableSpec CertifyTables::movFornece()
{
    QList<ColumnSpec> columns = documentHeader(false);
    columns << Columns::text("NumeroFor") << Columns::text("DataFor", 10) << Columns::text("CodigoMorada", 3)
            << Columns::text("Deferencia");
    return {"MovFornece",
            columns,
            {
                {"IX_MovFornece_TipoData", {"Tipo", "Data"}, false},
                {"UX_MovFornece_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, true},
                {"IX_MovFornece_TipoAnoNumero", {"Tipo", "Ano", "Numero"}, false},
            }};
}

// The cash book: one row per closed document and payment method (PagaComo):
// the cash box, the date, the cash effect ("R+" receipts, "P+" payments, "NA"
// none), the type, number and year, the warehouse, the amounts by VAT bracket
// and the total (unsigned: Afecta carries the direction), the self-assessed
// VAT by bracket, the currency and its rate, notes, the entity's name,
// Integrou "N" until integrated, the user, the time of entry and its hours
// and minutes ("HH:mm").
TableSpec CertifyTables::movCaixa()
{
    QList<ColumnSpec> columns{
        Columns::identity("NumRegisto"),
        Columns::text("Tipo"),
        Columns::text("Numero"),
        Columns::text("Data", 10),
        Columns::text("Caixa"),
        Columns::text("Afecta", 2),
        Columns::text("Ano", 4),
        Columns::text("PagaComo"),
        Columns::text("Armazem"),
    };
    columns << brackets("Valor%1", "Desconto%1", "ValIva%1", "TabIva%1", "TaxIva%1");
    columns << Columns::money("ValorTotal");
    for (int i = 1; i <= 4; ++i)
        columns << Columns::money(QStringLiteral("IvaIntra%1").arg(i));
    columns << Columns::text("Cambio") << Columns::of("ValCambio", ColumnType::Double) << Columns::text("Observa")
            << Columns::text("NomeEntidade") << Columns::text("Integrou", 1) << Columns::text("Utilizador")
            << Columns::dateTime("DataSys") << Columns::text("Hora", 5);
    return {"MovCaixa",
            columns,
            {
                {"IX_MovCaixa_TipoData", {"Tipo", "Data"}, false},
                {"UX_MovCaixa_TipoNumeroAnoPagaComo", {"Tipo", "Numero", "Ano", "PagaComo"}, true},
            }};
}

// Bank movements: type, number and year, and TipoOrigem, the movement type
// of the document of another module this movement reflects (empty for a
// movement of its own); the date "yyyy-mm-dd", the bank and account, the
// payment method, the total, the order text, notes, Integrou, the warehouse
// and the moment it was saved.
TableSpec CertifyTables::movBanco()
{
    return {"MovBanco",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Ano", 4),
                Columns::text("TipoOrigem"),
                Columns::text("Data", 10),
                Columns::text("Banco"),
                Columns::text("Conta"),
                Columns::text("PagaComo"),
                Columns::money("ValorTotal"),
                Columns::text("Ordem"),
                Columns::text("Observa"),
                Columns::text("Integrou", 1),
                Columns::text("Armazem"),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_MovBanco_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, false},
                {"IX_MovBanco_TipoData", {"Tipo", "Data"}, false},
            }};
}

// The general log: who (Utilizador) did what (Accao "N" new, "A" altered,
// "E" deleted) in which module (Modulo "TB" code tables, "CA" cash), on which
// document (Tipo, Numero, Ano), product or code (Produto) and third party
// (Terceiro), with a note (Observa), a description, a value and the server's
// date and time (Null when it could not be read). Texts are kept whole.
TableSpec CertifyTables::logGeral()
{
    return {"LogGeral",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador"),
                Columns::text("Modulo"),
                Columns::text("Accao"),
                Columns::text("Observa"),
                Columns::text("Descricao"),
                Columns::money("Valor"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Ano"),
                Columns::text("Produto"),
                Columns::text("Terceiro"),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_LogGeral_ModuloProduto", {"Modulo", "Produto"}, false},
            }};
}

// The headers of deleted documents (client, supplier, cash and bank), copied
// just before the deletion: DataSysDelete is the deletion's stamp, shared
// with the copies of the document's product lines; Entidade the client,
// supplier, cash box or bank and account; DataSys the document's own save
// time. Hash_Tarvo is always left empty.
TableSpec CertifyTables::logMovTerceiro()
{
    QList<ColumnSpec> columns{
        Columns::identity("NumRegisto"),
        Columns::text("DataSysDelete"),
        Columns::text("Modulo"),
        Columns::text("Tipo"),
        Columns::text("Numero"),
        Columns::text("NumeroFor"),
        Columns::text("Ano", 4),
        Columns::text("Data", 10),
        Columns::text("DataFor", 10),
        Columns::text("Entidade"),
        Columns::text("EntidadeDescricao"),
        Columns::integer("CondPag"),
        Columns::text("DataVenc", 10),
        Columns::text("PagaComo"),
        Columns::money("ValorIliq"),
        Columns::money("Desconto"),
        Columns::money("Iva"),
        Columns::money("TotalDoc"),
        Columns::money("SaldoDoc"),
    };
    columns << brackets("Valor%1", "Desconto%1", "ValorIva%1", "TabIva%1", "TaxaIva%1");
    columns << Columns::text("ObservaExt") << Columns::text("Observa") << Columns::text("IntegradaContab")
            << Columns::text("Armazem") << Columns::text("Carga") << Columns::text("Descarga")
            << Columns::text("Matricula") << Columns::money("IncidIRS") << Columns::money("ValorIRS")
            << Columns::dateTime("DataSys");
    columns << signature() << Columns::text("Hash_Tarvo");
    return {"Log_MovTerceiro",
            columns,
            {
                {"IX_Log_MovTerceiro_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, false},
                {"IX_Log_MovTerceiro_DataSysDelete", {"DataSysDelete"}, false},
            }};
}

// The product lines of deleted client and supplier documents: every column
// of MovProduto under the same name (made from its declaration, so the two
// never drift), with a key of its own and the deletion's stamp.
TableSpec CertifyTables::logMovProduto()
{
    QList<ColumnSpec> columns = DataTables::movProduto().columns;
    columns << Columns::text("DataSysDelete");
    return {"Log_MovProduto",
            columns,
            {
                {"IX_Log_MovProduto_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, false},
                {"IX_Log_MovProduto_DataSysDelete", {"DataSysDelete"}, false},
            }};
}

} // namespace wk
