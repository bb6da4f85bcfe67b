// Orbo: what completes a product line of MovProduto: the storage location to
// propose, the cost prices and the time of saved lines.
#include "data/Orbo.h"

#include "common/NumberReader.h"
#include "data/DatabaseError.h"
#include "data/PRECOS.h"
#include "data/SaldoProduto_SP.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

// An answer of PRECOS::UltimoPrecoArmazem_var as an amount (its "no line"
// answer is the integer 0).
Money comoMoney(const QVariant &valor)
{
    // The stored type is tested, not converted: an answer of another type, the integer 0 included,
    // becomes a default Money.
    return valor.metaType() == QMetaType::fromType<Money>() ? valor.value<Money>() : Money();
}

} // namespace

// Proposes a location from three sources in turn: the product's fixed location, the location of
// its movement lines with the most stock, and the location of a movement line regardless of stock.
// With ConnLiga null the main connection is used. When ConnLiga points to a missing or closed
// connection, the caller's own pointer is replaced by the main one and stays so after the return.
QString OrboRegras::VerLocalizacao(const QString &strProduto, const QString &strArmazem, const QString &strTipo,
                                   bool blnApenasComExistencia, bool blnApenasComExistencia_E_MaisRecenteSemExistencia,
                                   std::shared_ptr<Connection> *ConnLiga, const QString &strLote)
{
    std::shared_ptr<Connection> principal;
    std::shared_ptr<Connection> *ligacao = ConnLiga;
    if (!ligacao) {
        // This copy shares ownership, so the connection outlives the call even if the main pointer
        // is changed meanwhile.
        principal = Orbo::connPrincipal();
        ligacao = &principal;
    } else if (!*ligacao || !(*ligacao)->isOpen()) {
        *ligacao = Orbo::connPrincipal();
    }
    // Every read would fail on a closed connection: the answer stays "".
    if (!*ligacao || !(*ligacao)->isOpen())
        return {};
    Connection &conn = **ligacao;
    const SqlDialect &dialect = conn.dialect();

    // The product's lines in the warehouse, of the batch when one is given.
    QString linhas = QStringLiteral(" FROM MovProduto WHERE Codigo = ? AND Armazem = ?");
    // Values stand in the order of the question marks in linhas. Both reads of movement lines
    // below use the pair, so a condition added to one needs its value added to the other at the
    // same place.
    QVariantList params{strProduto, strArmazem};
    if (!strLote.trimmed().isEmpty()) {
        linhas += QStringLiteral(" AND Lote = ?");
        params << strLote;
    }

    // The fixed location counts for stock entries and transfers only.
    if (!strTipo.trimmed().isEmpty()) {
        Recordset fixa;
        if (fixa.open(conn,
                      dialect.firstRows(QStringLiteral("SELECT Localizacao FROM ProdutosLocalizacoes "
                                                       "WHERE Produto = ? AND Armazem = ?"),
                                        1),
                      {strProduto, strArmazem})
            && !fixa.isEOF()) {
            const QString localizacao = fixa.text(QStringLiteral("Localizacao"));
            // The text is taken out and the recordset closed before the next read goes out on the
            // same connection.
            fixa.close();
            const QString afecta = Orbo::SelectCampo_str(QStringLiteral("TabTipoMov"), QStringLiteral("AfectaStk"),
                                                         QStringLiteral("Codigo"), strTipo, {}, *ligacao);
            // A fixed location ends the search here whatever its stock, and even when its text is
            // empty. With another AfectaStk value the movement lines decide.
            if (afecta == u"E+" || afecta == u"TR")
                return localizacao;
        }
    }

    // The first Localizacao of the lines in the given order, "" when there
    // is none or the read fails.
    const auto primeira = [&](const QString &ordem) {
        Recordset rs;
        if (!rs.open(conn, dialect.firstRows(QStringLiteral("SELECT Localizacao") + linhas + ordem, 1), params)
            || rs.isEOF())
            return QString();
        return rs.text(QStringLiteral("Localizacao"));
    };

    // Stock plays no part without the first flag, and the second flag is then not looked at: lines
    // in A1 and B2 propose B2, the higher code.
    if (!blnApenasComExistencia)
        return primeira(QStringLiteral(" ORDER BY Localizacao DESC"));

    // The codes are gathered first and the recordset goes out of scope at the end of the block, so
    // no cursor is left open while the stock of each location is worked out below.
    QStringList localizacoes;
    {
        Recordset rs;
        if (rs.open(conn, QStringLiteral("SELECT DISTINCT Localizacao") + linhas
                              + QStringLiteral(" ORDER BY Localizacao DESC"),
                    params)) {
            for (; !rs.isEOF(); rs.moveNext())
                localizacoes << rs.text(QStringLiteral("Localizacao"));
        }
    }
    // The greatest stock above 0; on equal stocks the higher code, read
    // first, stays.
    QString melhor;
    // Starts at zero and is compared with a strict "greater than", so zero or negative stock is
    // not proposed. With C holding 5, B 8 and A 8, read in that order, C is taken, B replaces it,
    // and A does not exceed 8: the answer is B.
    Money maiorExistencia;
    // An empty Localizacao can be the one with the most stock, so an empty melhor cannot tell
    // "found" from "not found".
    bool encontrou = false;
    for (const QString &localizacao : std::as_const(localizacoes)) {
        const Money existencia = SaldoProduto_SP::SaldoProduto_cur(strProduto, strArmazem, localizacao, strLote);
        if (existencia > maiorExistencia) {
            maiorExistencia = existencia;
            melhor = localizacao;
            encontrou = true;
        }
    }
    if (encontrou)
        return melhor;
    // Reached only when no location has stock above zero. The newest line by Data gives the
    // location, and the higher NumRegisto decides between lines of the same Data.
    if (blnApenasComExistencia_E_MaisRecenteSemExistencia)
        return primeira(QStringLiteral(" ORDER BY Data DESC, NumRegisto DESC"));
    return {};
}

// Copies the product's current costs into one movement line, then the warehouse's costs if the
// company keeps them. Failed statements throw, and the returned QVariant is empty on every path.
// Both updates run in whatever transaction the caller has on Conn; none is opened here.
QVariant OrboRegras::ActualizaCustos_MovProduto(std::shared_ptr<Connection> &Conn, const QString &strProduto,
                                                const QString &strArmazem, long lngNumRegistoMovProduto)
{
    if (!Conn || !Conn->isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());
    Connection &conn = *Conn;

    Recordset produto;
    if (!produto.open(conn,
                      conn.dialect().firstRows(QStringLiteral("SELECT UltprecoCompra, UltPrecoCusto, PrecoMedioCusto "
                                                              "FROM Produtos WHERE Codigo = ?"),
                                               1),
                      {strProduto}))
        DatabaseError::raise(produto, conn);
    // An unknown product is not an error: the line keeps the costs it has.
    if (produto.isEOF())
        return {};
    const Money ultimaCompra = produto.money(QStringLiteral("UltprecoCompra"));
    const Money ultimoCusto = produto.money(QStringLiteral("UltPrecoCusto"));
    const Money custoMedio = produto.money(QStringLiteral("PrecoMedioCusto"));
    produto.close();

    // QVariant has no constructor for long, so the number is widened to qlonglong before it is
    // bound.
    const qlonglong linha = lngNumRegistoMovProduto;
    if (!conn.execute(QStringLiteral("UPDATE MovProduto SET PMCusto = ?, UPCompra = ?, UPCusto = ? WHERE NumRegisto = ?"),
                      {QVariant::fromValue(custoMedio), QVariant::fromValue(ultimaCompra),
                       QVariant::fromValue(ultimoCusto), linha}))
        DatabaseError::raise(nullptr, &conn);

    // The warehouse's own costs, when the company keeps them.
    const QString pmcArmazem = Orbo::SelectCampo_str(QStringLiteral("ParamGeral"), QStringLiteral("PMCArmazem"), {}, {},
                                                     {}, Conn);
    // Any setting other than 1 ends here, with the product's costs saved and the three Armazem_
    // columns untouched.
    if (NumberReader::toDouble(pmcArmazem) != 1.0)
        return {};
    // The three calls differ only in which flag is true: the first for the last purchase price,
    // the second for the last cost, the third for the average cost. Moving a flag would put a
    // price in the wrong column.
    const Money armazemCompra =
        comoMoney(PRECOS::UltimoPrecoArmazem_var(Conn, strProduto, strArmazem, {}, true, false, false, false));
    const Money armazemCusto =
        comoMoney(PRECOS::UltimoPrecoArmazem_var(Conn, strProduto, strArmazem, {}, false, true, false, false));
    const Money armazemMedio =
        comoMoney(PRECOS::UltimoPrecoArmazem_var(Conn, strProduto, strArmazem, {}, false, false, true, false));
    if (!Conn->execute(QStringLiteral("UPDATE MovProduto SET Armazem_UPCompra = ?, Armazem_UPCusto = ?, "
                                      "Armazem_PMCusto = ? WHERE NumRegisto = ?"),
                       {QVariant::fromValue(armazemCompra), QVariant::fromValue(armazemCusto),
                        QVariant::fromValue(armazemMedio), linha}))
        DatabaseError::raise(nullptr, Conn.get());
    return {};
}

// Writes Hora on one movement line or on all lines of a document. strHora works both ways: a given
// time is written as it is, while a blank one is looked up and handed back to the caller.
QVariant OrboRegras::Actualiza_Hora_MovPro(std::shared_ptr<Connection> &Conn, const QString &strCliFor,
                                           long lngNumRegisto,
                                           const QString &strTipo, const QString &strNumero, const QString &strAno,
                                           QString &strHora)
{
    // Every statement would fail on a closed connection.
    if (!Conn || !Conn->isOpen())
        return {};
    Connection &conn = *Conn;

    QString linhas;
    QVariantList params;
    // A positive number picks that single line; zero or less picks the lines by Tipo, Numero and
    // Ano.
    if (lngNumRegisto > 0) {
        linhas = QStringLiteral("NumRegisto = ?");
        params << qlonglong(lngNumRegisto);
    } else {
        linhas = QStringLiteral("Tipo = ? AND Numero = ? AND Ano = ?");
        params << strTipo << strNumero << strAno;
    }

    if (strHora.trimmed().isEmpty()) {
        // The moment the document or the line was saved, read on the
        // caller's connection: its open transaction may hold the document.
        QString select;
        QVariantList chave;
        // The kind decides where the time comes from: the client or supplier document, or, when
        // empty, the movement line itself, keyed by its number. The match is exact, so another
        // kind, a lower-case "c" included, leaves select empty and no line is updated.
        if (strCliFor == u"C" || strCliFor == u"F") {
            select = QStringLiteral("SELECT DataSys FROM %1 WHERE Tipo = ? AND Numero = ? AND Ano = ?")
                         .arg(strCliFor == u"C" ? QStringLiteral("MovCliente") : QStringLiteral("MovFornece"));
            chave << strTipo << strNumero << strAno;
        } else if (strCliFor.isEmpty()) {
            select = QStringLiteral("SELECT DataSys FROM MovProduto WHERE NumRegisto = ?");
            chave << qlonglong(lngNumRegisto);
        }
        QString hora;
        if (!select.isEmpty()) {
            Recordset rs;
            // On a failed read strHora keeps what the caller passed; a read without a row or with
            // a null DataSys sets it to "" further down.
            if (!rs.open(conn, conn.dialect().firstRows(select, 1), chave))
                return {};
            if (!rs.isEOF() && !rs.isNull(QStringLiteral("DataSys")))
                hora = Orbo::FormataDataSys_Hora(rs.dateTime(QStringLiteral("DataSys")));
        }
        strHora = hora;
        if (strHora.isEmpty())
            return {};
    }

    // The time goes first because the question mark of SET comes before those of WHERE.
    QVariantList valores{strHora};
    valores += params;
    conn.execute(QStringLiteral("UPDATE MovProduto SET Hora = ? WHERE ") + linhas, valores);
    return {};
}

} // namespace wk
