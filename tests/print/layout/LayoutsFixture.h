/*
 * Fills a company database with known rows and hands back the keys that select them for a print.
 * Every row goes through one bound INSERT helper that reports a failed statement to GoogleTest and
 * returns false, so the chained inserts stop at the first failure. The selecting functions never
 * touch the database: their literals repeat those of the inserting functions, and the two must
 * change together. Amounts and texts are also expected literally by the tests that print them. The
 * agency rows go in before the ship-ledger ones, because only the latter check whether the ship
 * already exists.
 */
#pragma once

// One document of each starting layout in a company database: an agency
// document with two lines (and the next closed one and an open one of the
// same shipowner and ship beside it), a ship-ledger entry (and another entry of its type) and a
// provisions guide with two lines (and a line of another guide). Each comes
// with what selects it for a print: the layout, its main table and the
// (column, value) pairs with the order.
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "print/layout/CondicaoImpressao.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>

namespace wk::layouts_fixture {

// Carries the arguments that differ from one print to the next; the tests hand all three to
// PrintDoc_2004::Imprime. It holds values only, so a test can copy one and change a pair, as the
// open agency document does.
struct Documento
{
    // Also serves the PDF test as the file's base name, so two documents of one layout would share
    // a file there.
    QString layout;
    QString mainTable;
    // First the pairs that pick the rows, then the columns that order them.
    CondicaoImpressao condicao;
};

// Takes the amount as text with a decimal point, so it never passes through a double. The QVariant
// holds a Money, not a string: "1250.5" is bound as that amount and the tests expect it printed as
// 1.250,50.
inline QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(valor)));
}

// Inserts one row; the column names are the fixture's own, the values bound.
inline bool insere(Connection &conn, const QString &tabela, const QVariantMap &valores)
{
    QStringList colunas;
    QStringList marcas;
    QVariantList parametros;
    // One pass fills the three lists, so the nth column, the nth marker and the nth value belong
    // together. A QVariantMap iterates in key order, not in the order written at the call, which
    // does no harm because the columns are named in the statement.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        colunas << it.key();
        marcas << QStringLiteral("?");
        parametros << it.value();
    }
    // Two columns of NavlorNavios give "INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?,
    // ?)". Table and column names enter the text unquoted, so they must be fixed identifiers;
    // hostile test texts may only come in as values.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    if (conn.execute(sql, parametros))
        return true;
    // ADD_FAILURE marks the test as failed but does not leave it, hence the false below: callers
    // need it to stop before they print a half-filled document.
    ADD_FAILURE() << sql.toStdString() << ": " << conn.lastError().description().toStdString();
    return false;
}

// --- "01": the agency document FA 00000012/2026 of shipowner 0000000001 and
// ship 00001, closed, with its customer document ---------------------------
inline Documento documentoAgencia()
{
    // All five pairs are needed. The neighbouring documents share type, shipowner and ship, and
    // the hostile-code test adds others with the same type, number, year and ship, which only
    // Cliente tells apart. No insert here sets NumRegisto, yet the forty-line test expects the
    // lines in the order they were inserted.
    return {QStringLiteral("01"),
            QStringLiteral("NavlorMovItem"),
            {{{QStringLiteral("Numero"), QStringLiteral("00000012")},
              {QStringLiteral("Tipo"), QStringLiteral("FA")},
              {QStringLiteral("Ano"), QStringLiteral("2026")},
              {QStringLiteral("Cliente"), QStringLiteral("0000000001")},
              {QStringLiteral("Navio"), QStringLiteral("00001")}},
             {QStringLiteral("NumRegisto")}}};
}

// The open agency document of the same shipowner and ship (no number, year
// or customer document yet).
inline Documento documentoAgenciaAberto()
{
    Documento doc = documentoAgencia();
    // By reference, so the blanks land in the copy being returned. Type, shipowner and ship stay
    // as in the closed document.
    for (CondicaoImpressao::Campo &campo : doc.condicao.campos) {
        if (campo.coluna == u"Numero" || campo.coluna == u"Ano")
            campo.valor = QStringLiteral("");
    }
    return doc;
}

// One line of an agency document of the fixture's shipowner and ship: by
// default of FA 00000012/2026 (numero "" for the open document).
inline bool insereLinhaAgencia(Connection &conn, const QString &codigo, const QString &descricao,
                               const QVariant &despesa, const QVariant &receita,
                               const QString &numero = QStringLiteral("00000012"))
{
    // isEmpty() is true for a null QString as well as a zero-length one, so the QString() passed
    // for the open document's line counts as open. Year and date are then left blank along with
    // the number.
    const bool aberto = numero.isEmpty();
    return insere(conn, QStringLiteral("NavlorMovItem"),
                  {{"Codigo", codigo}, {"Descricao", descricao}, {"Despesa", despesa}, {"Receita", receita},
                   {"Tipo", QStringLiteral("FA")}, {"Numero", numero},
                   {"Ano", aberto ? QStringLiteral("") : QStringLiteral("2026")},
                   {"Data", aberto ? QStringLiteral("") : QStringLiteral("2026-01-05")},
                   {"Cliente", QStringLiteral("0000000001")}, {"Navio", QStringLiteral("00001")}});
}

inline bool insereDocumentoAgencia(Connection &conn)
{
    // The amounts are typed, not computed, and have to agree: the receipts 250.5 + 1000 make the
    // 1250.5 of both Valor and TotalDoc. The address here differs from the one in MovCliente on
    // purpose of the checks: the closed print must show the latter and the open print this one.
    // Rows already inserted stay when a later insert fails.
    return insere(conn, QStringLiteral("Clientes"),
                  {{"Codigo", QStringLiteral("0000000001")}, {"Descricao", QStringLiteral("Armadores do Tejo, Lda")},
                   {"Morada", QStringLiteral("Rua do Cais, 1")}, {"Local", QStringLiteral("Lisboa")},
                   {"CodPost", QStringLiteral("1000-001")}, {"Contribuinte", QStringLiteral("500000000")}})
           && insere(conn, QStringLiteral("NavlorNavios"),
                     {{"Codigo", QStringLiteral("00001")}, {"Descricao", QStringLiteral("Santa Maria")}})
           && insere(conn, QStringLiteral("NavlorMov"),
                     {{"Cliente", QStringLiteral("0000000001")}, {"Navio", QStringLiteral("00001")},
                      {"Tipo", QStringLiteral("FA")}, {"Numero", QStringLiteral("00000012")},
                      {"Ano", QStringLiteral("2026")}, {"Data", QStringLiteral("2026-01-05")},
                      {"Cambio", QStringLiteral("E")}, {"DataArrival", QStringLiteral("2026-01-02")},
                      {"HoraArrival", QStringLiteral("08:30")}, {"DataSaling", QStringLiteral("2026-01-04")},
                      {"HoraSaling", QStringLiteral("17:00")}, {"CallingPort", QStringLiteral("Lisboa")},
                      {"Adiantamento", dinheiro("100")}, {"Valor", dinheiro("1250.5")}})
           && insereLinhaAgencia(conn, QStringLiteral("001"), QStringLiteral("Pilotagem"), dinheiro("200"),
                                 dinheiro("250.5"))
           && insereLinhaAgencia(conn, QStringLiteral("002"), QStringLiteral("Reboque"), dinheiro("0"),
                                 dinheiro("1000"))
           // The customer document keeps the shipowner as the closing found
           // him, at the further address 002 chosen there.
           && insere(conn, QStringLiteral("MovCliente"),
                     {{"Codigo", QStringLiteral("0000000001")}, {"Afecta", QStringLiteral("D+")},
                      {"Modulo", QStringLiteral("CL")}, {"Tipo", QStringLiteral("FA")},
                      {"Numero", QStringLiteral("00000012")}, {"Ano", QStringLiteral("2026")},
                      {"Data", QStringLiteral("2026-01-05")}, {"TotalDoc", dinheiro("1250.5")},
                      {"Descricao", QStringLiteral("Armadores do Tejo, Lda")}, {"CodigoMorada", QStringLiteral("002")},
                      {"Morada", QStringLiteral("Avenida 24 de Julho, 88")}, {"Local", QStringLiteral("Alcântara")},
                      {"CodPostal", QStringLiteral("1350-352")}, {"Contribuinte", QStringLiteral("500000000")},
                      {"NotaCertificacao", QStringLiteral("AbCd-Processado por programa certificado")}})
           // The next documents of the same shipowner and ship: one closed
           // the same year, one still open.
           && insere(conn, QStringLiteral("NavlorMov"),
                     {{"Cliente", QStringLiteral("0000000001")}, {"Navio", QStringLiteral("00001")},
                      {"Tipo", QStringLiteral("FA")}, {"Numero", QStringLiteral("00000013")},
                      {"Ano", QStringLiteral("2026")}, {"Data", QStringLiteral("2026-01-05")},
                      {"Cambio", QStringLiteral("E")}, {"Valor", dinheiro("40")}})
           && insereLinhaAgencia(conn, QStringLiteral("004"), QStringLiteral("Água"), dinheiro("30"),
                                 dinheiro("40"), QStringLiteral("00000013"))
           && insere(conn, QStringLiteral("NavlorMov"),
                     {{"Cliente", QStringLiteral("0000000001")}, {"Navio", QStringLiteral("00001")},
                      {"Tipo", QStringLiteral("FA")}, {"Cambio", QStringLiteral("E")},
                      {"Valor", dinheiro("75")}})
           && insereLinhaAgencia(conn, QStringLiteral("003"), QStringLiteral("Amarração"), dinheiro("0"),
                                 dinheiro("75"), QString());
}

// --- "02": the ship-ledger entry AG 00000003/2026 of ship 00001 -------------
inline Documento lancamentoNavio()
{
    // The ship is not among the pairs. The second entry has the same type and year, so the number
    // alone keeps it out of the print.
    return {QStringLiteral("02"),
            QStringLiteral("NavlorMovNavios"),
            {{{QStringLiteral("Numero"), QStringLiteral("00000003")},
              {QStringLiteral("Tipo"), QStringLiteral("AG")},
              {QStringLiteral("Ano"), QStringLiteral("2026")}},
             {QStringLiteral("NumRegisto")}}};
}

// The ship 00001 may already be there (insereDocumentoAgencia).
inline bool insereLancamentoNavio(Connection &conn)
{
    // COUNT(*) returns a row even when nothing matches, so an absent ship reads as 0. Without this
    // check, insereDocumentos would insert ship 00001 twice.
    const bool temNavio =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorNavios WHERE Codigo = ?"), {QStringLiteral("00001")})
            .toLongLong()
        > 0;
    // The two entries differ only in number, total and remark. The remark is read as UTF-8 because
    // it has accents; fromLatin1 would turn each accented letter into two characters.
    auto entrada = [&conn](const char *numero, const char *total, const char *observa) {
        return insere(conn, QStringLiteral("NavlorMovNavios"),
                      {{"Navio", QStringLiteral("00001")}, {"Tipo", QStringLiteral("AG")},
                       {"Numero", QString::fromLatin1(numero)}, {"Ano", QStringLiteral("2026")},
                       {"Data", QStringLiteral("2026-01-05")}, {"Total", dinheiro(total)},
                       {"Afecta", QStringLiteral("R")}, {"Observa", QString::fromUtf8(observa)},
                       {"Descricao", QStringLiteral("Escala de Janeiro:\npilotagem e reboque.")}, {"HashControl", 1},
                       {"NotaCertificacao", QStringLiteral("XyZw-Processado por programa certificado")}});
    };
    // The parentheses matter: && binds tighter than ||, so without them an existing ship would
    // make the whole expression true and skip the type and both entries.
    return (temNavio
            || insere(conn, QStringLiteral("NavlorNavios"),
                      {{"Codigo", QStringLiteral("00001")}, {"Descricao", QStringLiteral("Santa Maria")}}))
           && insere(conn, QStringLiteral("NavlorTipos"),
                     {{"Codigo", QStringLiteral("AG")}, {"Descricao", QStringLiteral("Agência Marítima")},
                      {"Afecta", QStringLiteral("R")}, {"Papel", QStringLiteral("02")}})
           && entrada("00000003", "1250.5", "Doc. Agência Marítima") && entrada("00000004", "80", "Outra entrada");
}

// --- "03": the provisions guide 00000021 of client 0000000007 ---------------
inline Documento guia()
{
    // The number is enough here: the line of guide 00000022 has a different one and stays out.
    return {QStringLiteral("03"),
            QStringLiteral("MovProGeneros"),
            {{{QStringLiteral("Numero"), QStringLiteral("00000021")}}, {QStringLiteral("NumRegisto")}}};
}

inline bool insereGuia(Connection &conn)
{
    // Quantities are bound as Money too, so "10" is expected in print as 10,00. Only the
    // description is read as UTF-8; product and unit codes must stay plain ASCII.
    auto linha = [&conn](const char *numero, const char *produto, const char *descricao, const char *unidade,
                         const char *quantidade, const char *preco) {
        return insere(conn, QStringLiteral("MovProGeneros"),
                      {{"Numero", QString::fromLatin1(numero)}, {"Data", QStringLiteral("2026-01-06")},
                       {"Produto", QString::fromLatin1(produto)}, {"Descricao", QString::fromUtf8(descricao)},
                       {"Unidade", QString::fromLatin1(unidade)}, {"Quantidade", dinheiro(quantidade)},
                       {"PrecoVenda", dinheiro(preco)}, {"IVATaxa", dinheiro("23")},
                       {"IVATabela", QStringLiteral("01")}});
    };
    // The header totals are typed to match the lines: 10 x 1.5 + 5 x 3 = 30, 23% of that is 6.9,
    // and together 36.9. A changed price or quantity needs new totals here and in the test's
    // expected texts.
    return insere(conn, QStringLiteral("GenerosClientes"),
                  {{"Codigo", QStringLiteral("0000000007")}, {"Descricao", QStringLiteral("Navio Atlântico")},
                   {"Morada", QStringLiteral("Doca de Alcântara")}, {"Local", QStringLiteral("Lisboa")},
                   {"Contribuinte", QStringLiteral("999999990")}})
           && insere(conn, QStringLiteral("MovGeneros"),
                     {{"Numero", QStringLiteral("00000021")}, {"Cliente", QStringLiteral("0000000007")},
                      {"Data", QStringLiteral("2026-01-06")}, {"Iliquido", dinheiro("30")},
                      {"IVA", dinheiro("6.9")}, {"TotalDoc", dinheiro("36.9")},
                      {"LocalCarga", QStringLiteral("Armazém Geral")},
                      {"HoraCarga", QStringLiteral("06-01-2026 08:00")},
                      {"LocalDescarga", QStringLiteral("Cais 3")},
                      {"HoraDescarga", QStringLiteral("06-01-2026 10:00")}})
           && linha("00000021", "ARROZ", "Arroz agulha", "KG", "10", "1.5")
           && linha("00000021", "AZEITE", "Azeite virgem", "LT", "5", "3")
           && insere(conn, QStringLiteral("MovGeneros"),
                     {{"Numero", QStringLiteral("00000022")}, {"Cliente", QStringLiteral("0000000007")},
                      {"Data", QStringLiteral("2026-01-07")}})
           && linha("00000022", "SAL", "Sal fino", "KG", "1", "0.5");
}

// All three documents.
inline bool insereDocumentos(Connection &conn)
{
    // Evaluated left to right, so the agency insert, which adds the ship unconditionally, runs
    // before the ledger insert that looks for it. The guide uses tables of its own and could stand
    // anywhere.
    return insereDocumentoAgencia(conn) && insereLancamentoNavio(conn) && insereGuia(conn);
}

} // namespace wk::layouts_fixture
