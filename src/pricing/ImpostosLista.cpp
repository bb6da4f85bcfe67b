/*
 * Splits a tax list text into a client's codes or a supplier's entries. Both public methods share
 * one split and skip blanks, but only the supplier's keeps positions and throws, so one bad entry
 * there yields no list at all.
 */
#include "pricing/ImpostosLista.h"

#include "common/EDiv.h"
#include "pricing/ImpostosErro.h"

namespace wk {

namespace {

const QString kSeparador = QStringLiteral("§");
constexpr int kPosicoesFornecedor = 20;

// The pieces after the first separator, trimmed; empty when there is none.
QStringList entradas(const QString &impostos)
{
    if (!impostos.contains(kSeparador))
        return {};
    QStringList partes;
    EDiv::StripString(impostos, kSeparador, partes);
    partes.removeFirst();
    return partes;
}

} // namespace

QStringList ImpostosLista::codigosCliente(const QString &impostos)
{
    QStringList codigos;
    for (const QString &entrada : entradas(impostos)) {
        if (!entrada.trimmed().isEmpty())
            codigos << entrada.trimmed();
    }
    return codigos;
}

QList<ImpostosLista::Entrada> ImpostosLista::entradasFornecedor(const QString &impostos, const QString &strFornecedor)
{
    QList<Entrada> lista;
    const QStringList partes = entradas(impostos);
    for (int i = 0; i < partes.size(); ++i) {
        const QString entrada = partes.at(i).trimmed();
        if (entrada.isEmpty())
            continue;
        // Taken from the index with blanks still counted, so in "§§T;NS" the entry gets position
        // 2.
        const int posicao = i + 1;
        if (posicao > kPosicoesFornecedor)
            throw ImpostosErro(QStringLiteral("A lista de impostos do fornecedor %1 tem mais de %2 entradas.")
                                   .arg(strFornecedor)
                                   .arg(kPosicoesFornecedor));
        // Protects the cuts below: a negative length makes left() return the whole text, so "NS"
        // would become its own code.
        if (entrada.size() < 3)
            throw ImpostosErro(QStringLiteral("A entrada \"%1\" da lista de impostos do fornecedor %2 é inválida.")
                                   .arg(entrada, strFornecedor));
        const qsizetype l = entrada.size();
        // For "T;NS", l is 4: left(1) gives "T", mid(2, 1) "N" and mid(3, 1) "S"; index 1 is
        // dropped whatever it holds.
        lista << Entrada{posicao, entrada.left(l - 3), entrada.mid(l - 2, 1), entrada.mid(l - 1, 1)};
    }
    return lista;
}

} // namespace wk
