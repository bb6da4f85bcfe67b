#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace wk {

class Connection;

// The handheld table file of a salesman: lettered fixed-width records read
// from the handheld work tables (TabelasPDA), in one of three variants chosen
// by the transaction type (5014 sales, 5016 works, 5025 veterinary). Every
// record kind is data: its table, order of rows, caption and fields (column,
// width, alignment, conversion); one writer turns any kind's rows into lines.
//
// A line is the kind's letter, each field trimmed and padded with spaces to
// its width (EDiv::Zerar), then CR LF. A Null gives an empty field; a value
// longer than its field throws CampoRegistoError naming the table, the column
// and the row's NumRegisto (nothing is returned). A failing read throws
// DatabaseError. The file goes out as Windows-1252 bytes (Bytes).
class ArquivoPDA
{
public:
    enum class Alinhamento { Esquerda, Direita };
    enum class Conversao {
        Texto,    // the value as stored (text, whole numbers, dates kept as text)
        Numero,   // an amount: EDiv::CurToSQL (shortest form, "." decimal mark)
        Decimais, // a number of decimals: the leading number of the text, shortest form
    };
    struct Campo
    {
        QString coluna;
        int largura = 0;
        Alinhamento alinhamento = Alinhamento::Esquerda;
        Conversao conversao = Conversao::Texto;
    };
    struct Tipo
    {
        QChar letra;
        QString tabela;
        QString ordem;   // ORDER BY columns
        QString legenda; // the progress caption; the count and ")" follow it, but for A
        QList<Campo> campos;
        bool umaLinha = false;        // A: the salesman's first row only, no count in the caption
        bool todosVendedores = false; // every salesman's rows (the count stays the salesman's)
    };
    struct Variante
    {
        QString transaccao; // "5014", "5016", "5025"
        QString ficheiro;   // the file name in the temporary folder
        QString textoFila;  // the queue row's text
        QList<Tipo> tipos;  // in file order, A first
    };

    // The three variants.
    static const QList<Variante> &Variantes();
    // The variant of a transaction type, compared exactly; nullptr for any other.
    static const Variante *DaTransaccao(const QString &strTransaccao);

    // One row of the kind as its line: `valores` in the order of the kind's
    // fields; `registo` (the row's NumRegisto) names the row in an overflow.
    static QString Linha_str(const Tipo &tipo, const QVariantList &valores, const QVariant &registo = {});

    // The statement that reads the kind's rows (NumRegisto, then the fields'
    // columns), the salesman as its one bound value unless todosVendedores.
    static QString Instrucao_str(const Tipo &tipo);
    // The kind's lines for the salesman (bound as given, untrimmed), in the
    // kind's order; porLinha is called once per row read.
    static QString Texto_str(Connection &conn, const Tipo &tipo, const QString &strVendedor,
                             const std::function<void()> &porLinha = {});
    // The salesman's rows of the kind's table with NumRegisto above 0
    // (Orbo::ContaRegistos_lng; 0 on failure), for the caption.
    static long Conta_lng(const Tipo &tipo, const QString &strVendedor, Connection *conn = nullptr);
    // The caption with the count: "Tabela de Clientes (12)"; A's as it stands.
    static QString Legenda_str(const Tipo &tipo, long lngContagem);

    // The whole text of a variant for the salesman: its kinds joined in order.
    static QString Ficheiro_str(Connection &conn, const Variante &variante, const QString &strVendedor,
                                const std::function<void()> &porLinha = {});
    // The text as the file holds it: Windows-1252 bytes.
    static QByteArray Bytes(const QString &texto);

    // Every statement the writer runs, for the company's statement check.
    static QStringList Instrucoes();
};

} // namespace wk
