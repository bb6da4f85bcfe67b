/*
 * Reads the product a guide line starts from, computes its sale price and stores the line, with
 * the guide's header first when the number has none. Grava does its writing in the function it
 * hands to Orbo::SobNumerador: header check, possible new number, header, line, totals, in that
 * order. Inside it a failure is thrown, so that nothing after it runs, and Grava turns the
 * exception into Gravacao.Erro. LeProduto and PrecoVenda report trouble by their result instead:
 * no product, or a zero amount.
 */
#include "provisions/MovProGeneros.h"

#include "agency/Generos.h"
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "provisions/GuiaGeneros.h"
#include "startup/MainMod.h"

#include <QDateTime>

namespace wk {

namespace {

// The width of MovGeneros.Numero. The form pads to the same width, so numbers compare equal as
// text: 58 is stored as "00000058".
constexpr int kDigitosNumero = 8;

const QString kProduto = QStringLiteral(
    "SELECT Codigo, Descricao, DescricaoNavlor, UnidadeVenda, UltPrecoCompra, IvaTabVenda FROM Produtos "
    "WHERE Codigo = ?");
const QString kCabecalho = QStringLiteral("SELECT NumRegisto FROM MovGeneros WHERE Numero = ?");
// Nine values are bound by position: number, client, date, four totals, user, time. The five empty
// texts are part of the statement.
const QString kInsereCabecalho = QStringLiteral(
    "INSERT INTO MovGeneros (Numero, Cliente, Data, Observa, LocalCarga, LocalDescarga, HoraCarga, HoraDescarga, "
    "Iliquido, Desconto, IVA, TotalDoc, Utilizador, DataSys) VALUES (?, ?, ?, '', '', '', '', '', ?, ?, ?, ?, ?, ?)");
// Fourteen values bound by position; a column added or moved here must move in Grava's list too.
const QString kInsereLinha = QStringLiteral(
    "INSERT INTO MovProGeneros (Numero, Data, Produto, Descricao, DescricaoIngles, Unidade, Quantidade, PrecoCompra, "
    "Margem, PrecoVenda, IVATabela, IVATaxa, Utilizador, DataSys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Whether the number has a header: read inside the saving transaction.
bool temCabecalho(Connection &conn, const QString &numero)
{
    Recordset rs;
    // A failed read must not pass for "no header", or Grava would go on to insert one.
    if (!rs.open(conn, kCabecalho, {numero}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    return !rs.isEOF();
}

} // namespace

QStringList MovProGeneros::Instrucoes()
{
    return {kProduto, kCabecalho, kInsereCabecalho, kInsereLinha};
}

std::optional<MovProGeneros::Produto> MovProGeneros::LeProduto(const QString &codigo)
{
    Connection &conn = *Orbo::connPrincipal();
    Recordset rs;
    if (!rs.open(conn, kProduto, {codigo}, Recordset::Cursor::ForwardOnly) || rs.isEOF())
        return std::nullopt;
    // Filled by position, so the order must stay that of the fields of Produto.
    return Produto{rs.text(QStringLiteral("Codigo")),       rs.text(QStringLiteral("Descricao")),
                   rs.text(QStringLiteral("DescricaoNavlor")), rs.text(QStringLiteral("UnidadeVenda")),
                   rs.money(QStringLiteral("UltPrecoCompra")), rs.text(QStringLiteral("IvaTabVenda"))};
}

Money MovProGeneros::PrecoVenda(Money compra, Money margem, long casas)
{
    try {
        // 10.25 at a margin of 15 gives 153.75 / 100 = 1.5375; the sum 11.7875 becomes 11.79 at
        // two decimals.
        const Money acrescimo = compra * margem / 100;
        return MainMod::ArredondaCur(compra + acrescimo, casas, 1);
    } catch (const MoneyOverflow &) {
        // An amount out of range gives zero rather than an exception reaching the form.
        return Money();
    }
}

QString MovProGeneros::AvisoRenumerada(const QString &numeroPedido, const QString &numeroGravado)
{
    return QStringLiteral("A Guia Nº %1 já existe noutro posto. Esta guia foi gravada com o Nº %2.")
        .arg(numeroPedido, numeroGravado);
}

MovProGeneros::Gravacao MovProGeneros::Grava(const GuiaGeneros &guia, bool guiaNova, const Linha &linha,
                                             const QString &utilizador)
{
    Gravacao g;
    g.Numero = guia.numero;
    const QString data = DateText::toStorage(guia.data);
    try {
        Connection &conn = Orbo::connPrincipalAberta();
        Orbo::SobNumerador(conn, [&] {
            // Set again here so that a run of this function starts from the number asked for,
            // whatever an earlier run left in g.
            g.Numero = guia.numero;
            g.Renumerada = false;
            const bool existe = temCabecalho(conn, g.Numero);
            if (existe && guiaNova) {
                // Another workstation stored this number after the guide was
                // opened: the guide takes the next free one.
                const QString proximo = MainMod::ProximoCodigoNumerico(QStringLiteral("Numero"),
                                                                       QStringLiteral("MovGeneros"));
                if (proximo.isEmpty())
                    DatabaseError::raise(nullptr, &conn);
                g.Numero = EDiv::Zerar(proximo, int(kDigitosNumero));
                g.Renumerada = true;
            }
            // existe still speaks of the number asked for. A renumbered guide needs a header of
            // its own although existe is true; an existing guide skips this and keeps its header.
            if (!existe || g.Renumerada) {
                const QVariant zero = QVariant::fromValue(Money());
                if (!conn.execute(kInsereCabecalho, {g.Numero, guia.cliente, data, zero, zero, zero, zero, utilizador,
                                                     Orbo::Get_DataSysServer(&conn)}))
                    DatabaseError::raise(nullptr, &conn);
            }
            // The rate the VAT code has now, not the one the form showed.
            const Money taxa = PesquisaTabelas::IVAtaxa_cur(linha.IVATabela);
            if (!conn.execute(kInsereLinha,
                              {g.Numero, data, linha.Produto, linha.Descricao, linha.DescricaoIngles, linha.Unidade,
                               QVariant::fromValue(linha.Quantidade), QVariant::fromValue(linha.PrecoCompra),
                               QVariant::fromValue(linha.Margem), QVariant::fromValue(linha.PrecoVenda),
                               linha.IVATabela, QVariant::fromValue(taxa), utilizador,
                               Orbo::Get_DataSysServer(&conn)}))
                DatabaseError::raise(nullptr, &conn);
            // Runs after the insert so that the new line counts in the totals, and on g.Numero,
            // which may differ from guia.numero.
            Generos::RecalculaGuia(g.Numero);
        });
        // Reached when SobNumerador returned without an exception.
        g.Gravada = true;
    } catch (const DatabaseError &e) {
        g.Erro = e.error();
    } catch (const MoneyOverflow &) {
        g.Erro = ErrorInfo(6, QStringLiteral("Overflow"));
    }
    // A number taken inside the failed transaction was not stored, so the caller gets back the one
    // it asked for.
    if (!g.Gravada) {
        g.Numero = guia.numero;
        g.Renumerada = false;
    }
    return g;
}

} // namespace wk
