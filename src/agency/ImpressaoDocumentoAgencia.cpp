/*
 * Prints the document an agency form shows by turning the form's values into a request for the
 * shared document print. A document without a number is still open, so its header row first takes
 * the currency, revenue total and rate on screen. The request then carries the type, the accepted
 * main tables and the row condition, and the shared print's answer is returned unchanged.
 */
#include "agency/ImpressaoDocumentoAgencia.h"

#include "agency/AgencyTables.h"
#include "agency/EliminacaoDocumentoAgencia.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/ImpressaoDocumento.h"

namespace wk {

namespace {

const QString kValoresAbertos = QStringLiteral("Update NavlorMov set Cambio=?, Valor=?, CambioValor=? "
                                               "where Tipo=? and Ano=? and Numero=? and Cliente=? and Navio=?");

} // namespace

QStringList ImpressaoDocumentoAgencia::Instrucoes()
{
    return {kValoresAbertos};
}

CondicaoImpressao ImpressaoDocumentoAgencia::Condicao(const Documento &d)
{
    CondicaoImpressao condicao;
    condicao.campos = {{QStringLiteral("Numero"), d.Numero},
                       {QStringLiteral("Tipo"), d.Tipo},
                       {QStringLiteral("Ano"), EliminacaoDocumentoAgencia::AnoDaData(d.Data)},
                       {QStringLiteral("Cliente"), d.Cliente},
                       {QStringLiteral("Navio"), d.Navio}};
    condicao.ordem = {QStringLiteral("NumRegisto")};
    return condicao;
}

QStringList ImpressaoDocumentoAgencia::MainTablesAceites()
{
    // Taken from the declared tables at each call, so a table declared there is accepted here
    // without a second list.
    QStringList nomes;
    for (const TableSpec &tabela : AgencyTables::tables())
        nomes << tabela.name;
    return nomes;
}

bool ImpressaoDocumentoAgencia::GravaValoresAbertos(const Documento &d)
{
    // Copying the shared pointer keeps the connection alive until the statement has run.
    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return false;
    // Values follow the markers of kValoresAbertos: three to set, then five that pick the row.
    // Receitas is what goes into Valor.
    return conn->execute(kValoresAbertos,
                         {d.Cambio, QVariant::fromValue(d.Receitas), QVariant::fromValue(d.CambioValor), d.Tipo,
                          QStringLiteral(""), QStringLiteral(""), d.Cliente, d.Navio});
}

bool ImpressaoDocumentoAgencia::Imprime(const Documento &d)
{
    // Tested before the write, so an empty list leaves the header untouched too.
    if (d.Linhas <= 0)
        return false;
    // A failed write is skipped: the print goes on with what is stored.
    if (d.Numero.trimmed().isEmpty())
        GravaValoresAbertos(d);

    ImpressaoDocumento::Pedido pedido;
    pedido.strTipoMov = d.Tipo;
    pedido.strMainTablesAceites = MainTablesAceites();
    pedido.condicao = Condicao(d);
    return ImpressaoDocumento::Imprime(pedido);
}

} // namespace wk
