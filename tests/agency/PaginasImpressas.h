#pragma once

#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/cPrinter.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace wk::test {

// The pages of a print control as text, one line per item in drawing order,
// positions in millimetres from the top-left margin corner. A left-aligned
// text is given by the left and bottom edges of its box (where cPrinter::L
// puts its line), a right-aligned one by the right edge it ends at
// ("texto-direita", cPrinter::r) and a centred one by its centre
// ("texto-centro"), each with the bottom edge:
//
//   página 1 210.0x297.0
//   texto 10.00 34.00 "00001" Times New Roman 10
//   texto-direita 189.00 65.00 "100.00" Times New Roman 10
//   linha 10.00 21.00 190.00 21.00 0.10
inline QStringList paginasComoTexto(const PrintControl &vp, double margemEsquerda, double margemTopo)
{
    const auto mm = [](double twips) { return twips / 56.7; };
    const auto n = [](double value) { return QString::number(value, 'f', 2); };
    QStringList linhas;
    for (int numero = 1; numero <= vp.pageCount(); ++numero) {
        const PrintPage &pagina = vp.page(numero);
        linhas << QStringLiteral("página %1 %2x%3")
                      .arg(numero)
                      .arg(QString::number(mm(pagina.paper.width()), 'f', 1),
                           QString::number(mm(pagina.paper.height()), 'f', 1));
        for (const PrintItem &item : pagina.items) {
            switch (item.kind) {
            case PrintItem::Kind::Text: {
                QString fonte = item.font.name + u' ' + QString::number(item.font.size);
                if (item.font.bold)
                    fonte += QStringLiteral(" negrito");
                if (item.font.italic)
                    fonte += QStringLiteral(" itálico");
                if (item.font.underline)
                    fonte += QStringLiteral(" sublinhado");
                // The alignment codes go in threes: left, centre, right.
                const bool justificado = item.align >= PrintControl::JustTop;
                const int horizontal = justificado ? 0 : item.align % 3;
                const double x = horizontal == 2   ? item.rect.right()
                                 : horizontal == 1 ? item.rect.center().x()
                                                   : item.rect.left();
                const QString tipo = horizontal == 2   ? QStringLiteral("texto-direita")
                                     : horizontal == 1 ? QStringLiteral("texto-centro")
                                                       : QStringLiteral("texto");
                linhas << QStringLiteral("%1 %2 %3 \"%4\" %5")
                              .arg(tipo, n(mm(x) - margemEsquerda), n(mm(item.rect.bottom()) - margemTopo), item.text,
                                   fonte);
                break;
            }
            case PrintItem::Kind::Line:
                linhas << QStringLiteral("linha %1 %2 %3 %4 %5")
                              .arg(n(mm(item.shape().line.x1()) - margemEsquerda), n(mm(item.shape().line.y1()) - margemTopo),
                                   n(mm(item.shape().line.x2()) - margemEsquerda), n(mm(item.shape().line.y2()) - margemTopo),
                                   n(mm(item.shape().penWidth)));
                break;
            default:
                linhas << QStringLiteral("outro %1").arg(int(item.kind));
                break;
            }
        }
    }
    return linhas;
}

// The pages `printer` has drawn, as paginasComoTexto gives them from its
// margins.
inline QStringList paginasDoPrinter(const cPrinter &printer)
{
    float topo = 0, esquerda = 0;
    printer.GetMargens(&topo, &esquerda);
    return paginasComoTexto(*printer.VSPrinter(), esquerda, topo);
}

// The items of page `numero` (1-based) of `paginas`, without its heading.
inline QStringList itensDaPagina(const QStringList &paginas, int numero)
{
    QStringList itens;
    int atual = 0;
    for (const QString &linha : paginas) {
        if (linha.startsWith(QStringLiteral("página ")))
            ++atual;
        else if (atual == numero)
            itens << linha;
    }
    return itens;
}

// Compares the lines with a reference file of tests/agency/references. With
// WK_UPDATE_REFERENCES=1 in the environment the file is written instead.
inline void comparaComReferencia(const QStringList &linhas, const QString &nome)
{
    const QString caminho = QStringLiteral(WK_AGENCY_REFERENCES) + u'/' + nome;
    QFile ficheiro(caminho);
    if (qEnvironmentVariableIntValue("WK_UPDATE_REFERENCES") == 1) {
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ficheiro.write((linhas.join(u'\n') + u'\n').toUtf8());
        return;
    }
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly)) << caminho.toStdString();
    QStringList esperadas = QString::fromUtf8(ficheiro.readAll()).split(u'\n');
    if (!esperadas.isEmpty() && esperadas.last().isEmpty())
        esperadas.removeLast();
    for (qsizetype i = 0; i < std::min(esperadas.size(), linhas.size()); ++i)
        ASSERT_EQ(linhas.at(i).toStdString(), esperadas.at(i).toStdString()) << nome.toStdString() << " linha " << i + 1;
    EXPECT_EQ(linhas.size(), esperadas.size()) << nome.toStdString();
}

} // namespace wk::test
