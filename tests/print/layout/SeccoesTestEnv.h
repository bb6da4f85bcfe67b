#pragma once

#include "PrintDoc_2004Acesso.h"

#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/PrintControl.h"
#include "print/PrintTables.h"
#include "print/cPrinter.h"
#include "support/DbTestEnv.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace wk {

// A layout print's sections on either engine: PDocumentos and PCampos on the
// test's database, connPrincipal open on it, a printer with a document open
// on a control without a window, and the print instance with layout "07".
class SeccoesTestEnv : public DbTestEnv
{
protected:
    static constexpr double kMargem = 6.5; // the top and left margins, mm

    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({PrintTables::pDocumentos(), PrintTables::pCampos()});
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Orbo::connPrincipal() = conn;
        QString ecran = QStringLiteral("S");
        ASSERT_EQ(prt.init(&vp, QStringLiteral("Documento"), 0, ecran), 0);
        acesso.strConfig() = QStringLiteral("07");
    }
    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        DbTestEnv::TearDown();
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(db().execute(sql, params)) << sql.toStdString() << ": "
                                               << db().lastError().description().toStdString();
    }

    // The layout row of "07" with these columns.
    void layout(const QVariantMap &colunas)
    {
        QVariantMap c = colunas;
        c.insert(QStringLiteral("Codigo"), QStringLiteral("07"));
        insere(QStringLiteral("PDocumentos"), c);
    }

    // An enabled item of "07" in section `posdoc` (Arial 10, 60 mm wide,
    // extenso and obsc 0 unless given); its ID.
    qint64 item(int posdoc, const QVariantMap &colunas)
    {
        QVariantMap c{{QStringLiteral("codigodoc"), QStringLiteral("07")},
                      {QStringLiteral("posdoc"), posdoc},
                      {QStringLiteral("enabled"), 1},
                      {QStringLiteral("extenso"), 0},
                      {QStringLiteral("obsc"), 0},
                      {QStringLiteral("fname"), QStringLiteral("Arial")},
                      {QStringLiteral("fsize"), 10},
                      {QStringLiteral("comprimento"), 60}};
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            c.insert(it.key(), it.value());
        insere(QStringLiteral("PCampos"), c);
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT MAX(ID) AS N FROM PCampos"), Recordset::Cursor::Static));
        return rs.toLong(QStringLiteral("N"));
    }
    // A fixed text placed by align 0 at `y`.
    qint64 texto(int posdoc, const QString &texto, int y = 0, const QVariantMap &mais = {})
    {
        QVariantMap c = mais;
        c.insert(QStringLiteral("tipo"), 0);
        c.insert(QStringLiteral("fieldid"), texto);
        c.insert(QStringLiteral("y"), y);
        c.insert(QStringLiteral("x"), c.value(QStringLiteral("x"), 10));
        return item(posdoc, c);
    }
    // A field (its value column "ID" and its ID) placed by align 0 at `y`.
    qint64 campo(int posdoc, int y = 0, const QVariantMap &mais = {})
    {
        QVariantMap c = mais;
        c.insert(QStringLiteral("tipo"), 1);
        c.insert(QStringLiteral("fieldid"), QStringLiteral("Descricao"));
        c.insert(QStringLiteral("y"), y);
        c.insert(QStringLiteral("x"), c.value(QStringLiteral("x"), 20));
        return item(posdoc, c);
    }

    // The fsize and nlobs of an Arial memo beginning with "M" whose box,
    // from `topo`, ends at `fim` (as cPrinter::m reports it, whole mm).
    QVariantMap memoAte(int topo, int fim)
    {
        const PrintFont antes = vp.font();
        for (int tamanho = 4; tamanho <= 72; ++tamanho)
            for (int linhas = 1; linhas <= 8; ++linhas) {
                vp.setFontName(QStringLiteral("Arial"));
                vp.setFontSize(tamanho);
                float h = cPrinter::ConvertTWmm(vp.textHeight(QStringLiteral("M"))) * float(linhas);
                h = h + h * 10 / 100;
                if (std::abs(topo + h - fim) < 0.3) {
                    vp.setFont(antes);
                    return {{QStringLiteral("fsize"), tamanho}, {QStringLiteral("nlobs"), linhas}};
                }
            }
        ADD_FAILURE() << "no memo ends at " << fim;
        return {};
    }
    static QString coluna(qint64 id) { return QStringLiteral("ID") + QString::number(id); }

    // Rows of a query's result made in memory: one column per ID, each row
    // its values in that order.
    static Recordset linhas(const QList<qint64> &ids, const QList<QVariantList> &valores)
    {
        QStringList colunas;
        for (qint64 id : ids)
            colunas << coluna(id);
        return Recordset::fromRows(colunas, valores);
    }
    // n rows of one column: "<prefixo>1" to "<prefixo>n".
    static Recordset numeradas(qint64 id, int n, const QString &prefixo = QStringLiteral("L"))
    {
        QList<QVariantList> valores;
        for (int i = 1; i <= n; ++i)
            valores.append({prefixo + QString::number(i)});
        return linhas({id}, valores);
    }

    // A text of a page and the line it stands on (mm from the top margin).
    struct Texto
    {
        QString texto;
        int linha;
        int topo;
        int alinhamento;
    };
    std::vector<Texto> textos(int pagina) const
    {
        std::vector<Texto> r;
        for (const PrintItem &i : vp.page(pagina).items)
            if (i.kind == PrintItem::Kind::Text)
                r.push_back({i.text, mm(i.rect.bottom()), mm(i.rect.top()), i.align});
        return r;
    }
    // The lines of the texts `texto` of a page, in drawing order.
    std::vector<int> linhasDe(int pagina, const QString &texto) const
    {
        std::vector<int> r;
        for (const Texto &t : textos(pagina))
            if (t.texto == texto)
                r.push_back(t.linha);
        return r;
    }
    // The texts of a page beginning with `prefixo`, in drawing order.
    QStringList comecados(int pagina, const QString &prefixo) const
    {
        QStringList r;
        for (const Texto &t : textos(pagina))
            if (t.texto.startsWith(prefixo))
                r << t.texto;
        return r;
    }
    std::vector<PrintItem> desenhos(int pagina) const
    {
        std::vector<PrintItem> r;
        for (const PrintItem &i : vp.page(pagina).items)
            if (i.kind != PrintItem::Kind::Text)
                r.push_back(i);
        return r;
    }
    // Whole millimetres from the top (left) margin of a twips position on
    // the paper.
    static int mm(double twips) { return int(std::lround(twips / 56.7 - kMargem)); }

    PrintControl vp;
    cPrinter prt;
    PrintDoc_2004 doc;
    PrintDoc_2004Acesso acesso{doc};
    QString cambio;

private:
    void insere(const QString &tabela, const QVariantMap &colunas)
    {
        QStringList nomes;
        QStringList marcas;
        QVariantList valores;
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
            nomes << it.key();
            marcas << QStringLiteral("?");
            valores << it.value();
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(u','), marcas.join(u',')),
             valores);
    }
};

} // namespace wk
