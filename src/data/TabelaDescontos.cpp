// TabelaDescontos: the price and discounts of the applicable row of the
// discount table TabDescontos.
#include "data/TabelaDescontos.h"

#include "common/Clock.h"
#include "common/EDiv.h"
#include "data/Orbo.h"
#include "data/SaldoProduto_SP.h"
#include "platform/DateText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlLike.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <optional>

namespace wk {

namespace {

constexpr int kSemJanela = INT_MAX; // a row without a time window

// "hh:mm" of a time the caller typed ("9:5" and "09:05:30" give "09:05");
// a text that is no time is compared as it is, trimmed.
QString horaFormatada(const QString &strHora)
{
    const QString texto = strHora.trimmed();
    for (const char *formato : {"H:m", "H:m:s"}) {
        const QTime hora = QTime::fromString(texto, QLatin1String(formato));
        if (hora.isValid())
            return hora.toString(QStringLiteral("HH:mm"));
    }
    return texto;
}

// The number of days of a stored range, both ends included; nothing when
// either end is no "yyyy-mm-dd" date.
std::optional<int> diasDoIntervalo(const QString &dataInicial, const QString &dataFinal)
{
    const QDate inicio = DateText::fromStorage(dataInicial);
    const QDate fim = DateText::fromStorage(dataFinal);
    if (!inicio.isValid() || !fim.isValid())
        return std::nullopt;
    const qint64 dias = inicio.daysTo(fim) + 1;
    if (dias < 1 || dias > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(dias);
}

bool vazio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// The rows of one client, product and warehouse (and movement type, when
// one is given): the condition and its bound values.
struct Condicao
{
    QString sql;
    QVariantList valores;
};

Condicao condicaoDasLinhas(const QString &strCliente, const QString &strProduto, const QString &strArmazem,
                           const QString &strTipo, bool comTipo)
{
    Condicao c;
    c.sql = QStringLiteral(" WHERE Cliente = ? AND Produto = ?");
    c.valores << strCliente << strProduto;
    // Armazem is a list of codes each followed by ";" ("01;03;"): a
    // warehouse matches a whole entry, the first or one after a ";", so
    // that "1" does not match "01;". A blank warehouse matches any list.
    if (vazio(strArmazem)) {
        c.sql += QStringLiteral(" AND Armazem LIKE ?") + SqlLike::escapeClause();
        c.valores << SqlLike::contains(strArmazem + u';');
    } else {
        const QString entrada = SqlLike::literal(strArmazem) + u';';
        c.sql += QStringLiteral(" AND (Armazem LIKE ?") + SqlLike::escapeClause() + QStringLiteral(" OR Armazem LIKE ?")
                 + SqlLike::escapeClause() + u')';
        c.valores << entrada + u'%' << QStringLiteral("%;") + entrada + u'%';
    }
    // A row for any movement type, or one whose Tipo holds strTipo.
    if (comTipo) {
        c.sql += QStringLiteral(" AND (Tipo IS NULL OR Tipo = '' OR Tipo LIKE ?") + SqlLike::escapeClause() + u')';
        c.valores << SqlLike::contains(strTipo);
    }
    return c;
}

// What the chosen row sets.
struct LinhaEscolhida
{
    QString PrecoDesc;
    Money PrecoDigit;
    QString PrecoPro;
    Money Desc[3];
    QString DescCli;
    QString DescPro;
    qint64 DescontoValor = 0;
    QString DataInicial;
    QString DataFinal;
};

// The product's seven sale prices and three sale discounts, or the client's
// three discounts: read once, when a step needs them.
class Leitura
{
public:
    Leitura(Connection &conn, QString sql, QString codigo, QStringList colunas)
            : m_conn(conn), m_sql(std::move(sql)), m_codigo(std::move(codigo)), m_colunas(std::move(colunas))
    {
    }
    // The column's value; nothing when there is no row or the read fails.
    std::optional<Money> valor(const QString &coluna)
    {
        if (!m_lida) {
            m_lida = true;
            Recordset rs;
            if (rs.open(m_conn, m_conn.dialect().firstRows(m_sql, 1), {m_codigo}) && !rs.isEOF()) {
                m_linha = true;
                for (const QString &c : std::as_const(m_colunas))
                    m_valores.insert(c, rs.money(c));
            }
        }
        if (!m_linha)
            return std::nullopt;
        return m_valores.value(coluna);
    }

private:
    Connection &m_conn;
    QString m_sql;
    QString m_codigo;
    QStringList m_colunas;
    bool m_lida = false;
    bool m_linha = false;
    QHash<QString, Money> m_valores;
};

} // namespace

void TabelaDescontos::PrecoDescontos_TabDescontos(const QString &strCliente, const QString &strProduto,
                                                  const QString &strArmazem, const QString &strData,
                                                  QString &strEncontrou, Money &curPreco, Money &curDesc1,
                                                  Money &curDesc2, Money &curDesc3, QString &strTipoPreco,
                                                  QString &strPrecario, const QString &strTipo, const QString &strHora,
                                                  std::shared_ptr<Connection> *ConnLiga, short &intDescontoValor)
{
    // The caller's connection when open, else connPrincipal; none open:
    // only the kind is emptied.
    strTipoPreco.clear();
    const bool comTipo = !vazio(strTipo);
    std::shared_ptr<Connection> principal;
    std::shared_ptr<Connection> *ligacao = ConnLiga;
    if (!ligacao) {
        principal = Orbo::connPrincipal();
        ligacao = &principal;
    } else if (!*ligacao || !(*ligacao)->isOpen()) {
        *ligacao = Orbo::connPrincipal();
    }
    if (!*ligacao || !(*ligacao)->isOpen())
        return;
    Connection &conn = **ligacao;
    strEncontrou = QStringLiteral("N");

    // The rows of the client, product and warehouse, and the date and time
    // to test.
    const Condicao linhas = condicaoDasLinhas(strCliente, strProduto, strArmazem, strTipo, comTipo);
    const QString data = EDiv::PData(strData);
    const QString hora =
        vazio(strHora) ? Clock::now().time().toString(QStringLiteral("HH:mm")) : horaFormatada(strHora);

    qint64 escolhido = 0;

    // An undated row of the client, product and warehouse wins over every
    // other row when the company says so, provided that some row meets the
    // full condition.
    bool passaAoFim = false;
    const QString mandaDataVazia = Orbo::SelectCampo_str(
        QStringLiteral("ParamGeral"), QStringLiteral("TabDescontosMandaDataVazia"), {}, {}, {}, *ligacao);
    if (mandaDataVazia.trimmed() == u"1") {
        const Condicao semTipo = condicaoDasLinhas(strCliente, strProduto, strArmazem, strTipo, false);
        Recordset semData;
        if (semData.open(conn,
                         conn.dialect().firstRows(QStringLiteral("SELECT NumRegisto FROM TabDescontos") + semTipo.sql
                                                      + QStringLiteral(" AND (DataInicial IS NULL OR DataInicial = '')"
                                                                       " AND (DataFinal IS NULL OR DataFinal = '')"
                                                                       " ORDER BY NumRegisto"),
                                                  1),
                         semTipo.valores)
            && !semData.isEOF()) {
            const qint64 numRegisto = semData.toLong(QStringLiteral("NumRegisto"));
            semData.close();
            passaAoFim = true;
            const QVariant n =
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TabDescontos") + linhas.sql, linhas.valores);
            if (n.isValid() && n.toLongLong() > 0)
                escolhido = numRegisto;
        }
    }

    // The scan, latest start first, and the choice: a dated row whose
    // range is strictly shorter and whose window is not longer replaces the
    // current choice; the first undated row counts only while nothing is
    // chosen, and any dated row replaces it.
    if (!passaAoFim) {
        // The slots, read whole before anything else runs on the connection
        // (the stock read below would cut a pending result short).
        struct Vaga
        {
            qint64 numRegisto = 0;
            int dias = 0; // -1: an undated candidate; 0: no candidate
            int minutos = 0;
            Money controloQuant;
        };
        QList<Vaga> vagas;
        bool comControlo = false;
        {
            Recordset rs;
            if (rs.open(conn,
                        QStringLiteral("SELECT NumRegisto, DataInicial, DataFinal, "
                                       "ControloQuant, HoraIni, HoraFim "
                                       "FROM TabDescontos")
                            + linhas.sql + QStringLiteral(" ORDER BY DataInicial DESC, NumRegisto"),
                        linhas.valores)) {
                for (; !rs.isEOF(); rs.moveNext()) {
                    Vaga v;
                    v.numRegisto = rs.toLong(QStringLiteral("NumRegisto"));
                    v.controloQuant = rs.money(QStringLiteral("ControloQuant"));
                    comControlo = comControlo || v.controloQuant > Money();
                    const QString dataInicial = rs.text(QStringLiteral("DataInicial"));
                    const QString dataFinal = rs.text(QStringLiteral("DataFinal"));
                    const QString horaIni = rs.text(QStringLiteral("HoraIni"));
                    const QString horaFim = rs.text(QStringLiteral("HoraFim"));
                    const bool semJanela = horaIni == u"00:00" && horaFim == u"00:00";
                    if (dataInicial.isEmpty() && dataFinal.isEmpty()) {
                        if (semJanela) {
                            v.dias = -1;
                            v.minutos = kSemJanela;
                        }
                    } else if (!dataInicial.isEmpty() && !dataFinal.isEmpty() && dataInicial <= data
                               && dataFinal >= data) {
                        // A row with one end empty is no candidate.
                        if (const std::optional<int> n = diasDoIntervalo(dataInicial, dataFinal)) {
                            if (semJanela) {
                                v.dias = *n;
                                v.minutos = kSemJanela;
                            } else if (horaIni <= hora && horaFim >= hora) {
                                v.dias = *n;
                                const long diferenca = std::labs(Orbo::ConverteHora_Minutos(horaIni)
                                                                 - Orbo::ConverteHora_Minutos(horaFim));
                                v.minutos = static_cast<int>(std::min<long>(diferenca, INT_MAX));
                            }
                        }
                    }
                    vagas.append(v);
                }
            }
        }

        // The stock of the product in the warehouse (in all when it is
        // blank) is the same for every row: read once, when a row asks.
        Money existencia;
        if (comControlo) {
            SaldoProduto_SP::Filtros filtros;
            filtros.Produto = strProduto;
            filtros.Armazem = strArmazem;
            existencia = SaldoProduto_SP::SaldoProduto_cur(filtros, *ligacao);
        }

        int melhoresDias = INT_MAX;
        int melhoresMinutos = INT_MAX;
        for (const Vaga &v : std::as_const(vagas)) {
            if (v.controloQuant > Money() && existencia < v.controloQuant)
                continue; // no candidate
            if (v.dias >= 1 && v.dias < melhoresDias && v.minutos <= melhoresMinutos) {
                melhoresDias = v.dias;
                melhoresMinutos = v.minutos;
                escolhido = v.numRegisto;
            } else if (v.dias == -1 && escolhido == 0) {
                escolhido = v.numRegisto;
            }
        }
    }

    // The chosen row.
    QChar encontrou = u'N';
    QString validade;
    std::optional<LinhaEscolhida> linha;
    if (escolhido > 0) {
        Recordset rs;
        if (rs.open(conn,
                    QStringLiteral("SELECT PrecoDesc, PrecoDigit, PrecoPro, Desc1Digit, "
                                   "Desc2Digit, Desc3Digit, "
                                   "DescCli, DescPro, DataInicial, DataFinal, DescontoValor "
                                   "FROM TabDescontos WHERE NumRegisto = ?"),
                    {escolhido})
            && !rs.isEOF()) {
            LinhaEscolhida l;
            l.PrecoDesc = rs.text(QStringLiteral("PrecoDesc"));
            l.PrecoDigit = rs.money(QStringLiteral("PrecoDigit"));
            l.PrecoPro = rs.text(QStringLiteral("PrecoPro"));
            l.Desc[0] = rs.money(QStringLiteral("Desc1Digit"));
            l.Desc[1] = rs.money(QStringLiteral("Desc2Digit"));
            l.Desc[2] = rs.money(QStringLiteral("Desc3Digit"));
            l.DescCli = rs.text(QStringLiteral("DescCli"));
            l.DescPro = rs.text(QStringLiteral("DescPro"));
            l.DescontoValor = rs.toLong(QStringLiteral("DescontoValor"));
            l.DataInicial = rs.text(QStringLiteral("DataInicial"));
            l.DataFinal = rs.text(QStringLiteral("DataFinal"));
            linha = l;
        }
    }

    if (linha) {
        const LinhaEscolhida &l = *linha;
        validade = EDiv::GData(l.DataInicial).left(5) + u'/' + EDiv::GData(l.DataFinal);

        static const QStringList kPrecosVenda = {QStringLiteral("PrecoVenda1"), QStringLiteral("PrecoVenda2"),
                                                 QStringLiteral("PrecoVenda3"), QStringLiteral("PrecoVenda4"),
                                                 QStringLiteral("PrecoVenda5"), QStringLiteral("PrecoVenda6"),
                                                 QStringLiteral("PrecoVenda7")};
        static const QStringList kDescontosVenda = {QStringLiteral("DescontoVenda1"), QStringLiteral("DescontoVenda2"),
                                                    QStringLiteral("DescontoVenda3")};
        static const QStringList kDescontosCliente = {QStringLiteral("Desconto1"), QStringLiteral("Desconto2"),
                                                      QStringLiteral("Desconto3")};
        Leitura produto(conn,
                        QStringLiteral("SELECT ") + (kPrecosVenda + kDescontosVenda).join(QStringLiteral(", "))
                            + QStringLiteral(" FROM Produtos WHERE Codigo = ?"),
                        strProduto, kPrecosVenda + kDescontosVenda);
        Leitura cliente(conn,
                        QStringLiteral("SELECT ") + kDescontosCliente.join(QStringLiteral(", "))
                            + QStringLiteral(" FROM Clientes WHERE Codigo = ?"),
                        strCliente, kDescontosCliente);

        Money *const descontos[3] = {&curDesc1, &curDesc2, &curDesc3};
        // The three discounts from the client's or the product's columns; a
        // missing row leaves them as they are.
        const auto descontosDe = [&](Leitura &origem, const QStringList &colunas) {
            for (int i = 0; i < 3; ++i) {
                if (const std::optional<Money> v = origem.valor(colunas.at(i)))
                    *descontos[i] = *v;
            }
            encontrou = u'S';
        };
        // The typed price, else the product's price list named by PrecoPro
        // ("1" to "7"; any other value gives no price).
        const auto preco = [&] {
            if (!l.PrecoDigit.isZero()) {
                curPreco = l.PrecoDigit;
                encontrou = u'S';
                return;
            }
            if (vazio(l.PrecoPro))
                return;
            strPrecario = l.PrecoPro;
            if (l.PrecoPro.size() != 1 || l.PrecoPro.at(0) < u'1' || l.PrecoPro.at(0) > u'7')
                return;
            const int lista = l.PrecoPro.at(0).unicode() - u'1';
            if (const std::optional<Money> v = produto.valor(kPrecosVenda.at(lista)))
                curPreco = *v;
            encontrou = u'S';
        };
        const auto valorDesconto = [&](qint64 valor) {
            if (valor >= std::numeric_limits<short>::min() && valor <= std::numeric_limits<short>::max())
                intDescontoValor = static_cast<short>(valor);
        };

        if (l.PrecoDesc == u"P") {
            // A price.
            strTipoPreco = QStringLiteral("P");
            preco();
        } else if (l.PrecoDesc == u"D") {
            // Discounts: the client's, the product's or the row's own.
            strTipoPreco = QStringLiteral("D");
            curDesc1 = curDesc2 = curDesc3 = Money();
            intDescontoValor = 0;
            if (!vazio(l.DescCli)) {
                descontosDe(cliente, kDescontosCliente);
            } else if (!vazio(l.DescPro)) {
                descontosDe(produto, kDescontosVenda);
            } else {
                for (int i = 0; i < 3; ++i)
                    *descontos[i] = l.Desc[i];
                valorDesconto(l.DescontoValor);
                encontrou = u'S';
            }
        } else if (l.PrecoDesc == u"T") {
            // A price and discounts: the row's typed ones, replaced by the
            // client's or the product's when the row says so.
            strTipoPreco = QStringLiteral("T");
            preco();
            curDesc1 = curDesc2 = curDesc3 = Money();
            intDescontoValor = 0;
            for (int i = 0; i < 3; ++i) {
                if (!l.Desc[i].isZero()) {
                    *descontos[i] = l.Desc[i];
                    encontrou = u'S';
                }
            }
            valorDesconto(l.DescontoValor);
            if (!vazio(l.DescCli))
                descontosDe(cliente, kDescontosCliente);
            else if (!vazio(l.DescPro))
                descontosDe(produto, kDescontosVenda);
        }
    }

    // "S" or "N", then the chosen row's validity.
    strEncontrou = QString(encontrou) + validade;
}

} // namespace wk
