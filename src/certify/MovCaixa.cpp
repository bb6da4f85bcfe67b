#include "certify/MovCaixa.h"

#include "certify/DivisaoPagamento.h"
#include "certify/LogGeral.h"
#include "common/CurrencyRounding.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Calculos.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kDialogo = QStringLiteral("frmLancMovCaixa");

const QString kExiste =
    QStringLiteral("SELECT NumRegisto FROM MovCaixa WHERE Tipo = ? AND Numero = ? AND Ano = ? AND PagaComo = ?");
const QString kFormasPagamento = QStringLiteral("SELECT Codigo, Descricao, Reembolso FROM PagaComo ORDER BY Descricao");

// One pass: a payment method and its total as passed or read from the split.
struct Passagem
{
    QString pagaComo;
    Money total;
};

// The year of the document's date, four digits. A text that is no date
// fails as the year of a non-date does.
QString anoDe(const QString &data)
{
    const QDate date = DateText::fromStorage(EDiv::PData(data));
    if (!date.isValid())
        throw DatabaseError(ErrorInfo(13, QStringLiteral("Tipo incompatível")));
    return QString::number(date.year()).rightJustified(4, u'0');
}

// An amount of the document converted from its currency and rounded with the
// cash decimals and mode of its kind.
Money converte(Money valor, QString &cambio, long decimais, long modo)
{
    return CurrencyRounding::round(Calculos::ConverteMoeda(valor, cambio, QStringLiteral("+")), decimais, modo);
}

// DataSys: the caller's stamp when it is after 2000 and its hour, minute and
// second are all non-zero; otherwise the server's clock on the connection.
QDateTime dataSys(const QDateTime &datDataSys, Connection &conn)
{
    QDateTime stamp;
    if (datDataSys.isValid() && datDataSys.date().year() > 2000 && datDataSys.time().hour() != 0
        && datDataSys.time().minute() != 0 && datDataSys.time().second() != 0)
        stamp = datDataSys;
    else
        stamp = Orbo::Get_DataSysServer(&conn);
    // Whole seconds, so Hora and the stored stamp agree.
    stamp.setTime(QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()));
    return stamp;
}

// What a pass's row takes besides the posting and the pass: the values
// worked out for it.
struct ValoresCaixa
{
    QString afecta, tipo, ano, armazem, cambio;
    double valCambio = 0;
    std::array<Money, 4> valor{}, desconto{}, valIva{}, ivaIntra{};
    Money valorTotal;
    QDateTime stamp;
};

// A pass's row: its columns, in the order of the insert, and their values.
struct LinhaCaixa
{
    QStringList colunas;
    QVariantList valores;
};

LinhaCaixa linhaCaixa(const MovCaixa::Lancamento &l, const Passagem &p, const ValoresCaixa &v)
{
    const Session &s = Session::instance();
    QStringList colunas{QStringLiteral("Caixa"), QStringLiteral("Data"), QStringLiteral("Afecta"),
                        QStringLiteral("Tipo"), QStringLiteral("Numero"), QStringLiteral("Ano"),
                        QStringLiteral("PagaComo"), QStringLiteral("Armazem")};
    QVariantList valores{l.strCaixa, EDiv::PData(l.strData), v.afecta, v.tipo, l.strNumero, v.ano, p.pagaComo,
                         v.armazem};
    const auto porEscalao = [&](const QString &nome, auto valorDe) {
        for (int i = 0; i < 4; ++i) {
            colunas << nome.arg(i + 1);
            valores << valorDe(i);
        }
    };
    porEscalao(QStringLiteral("Valor%1"), [&](int i) { return QVariant::fromValue(v.valor[i]); });
    porEscalao(QStringLiteral("Desconto%1"), [&](int i) { return QVariant::fromValue(v.desconto[i]); });
    porEscalao(QStringLiteral("ValIva%1"), [&](int i) { return QVariant::fromValue(v.valIva[i]); });
    porEscalao(QStringLiteral("TabIva%1"), [&](int i) { return QVariant(l.strTabIva[i]); });
    porEscalao(QStringLiteral("TaxIva%1"), [&](int i) { return QVariant::fromValue(l.curTaxIva[i]); });
    colunas << QStringLiteral("ValorTotal");
    valores << QVariant::fromValue(v.valorTotal);
    porEscalao(QStringLiteral("IvaIntra%1"), [&](int i) { return QVariant::fromValue(v.ivaIntra[i]); });
    colunas << QStringLiteral("Cambio") << QStringLiteral("ValCambio") << QStringLiteral("Observa")
            << QStringLiteral("NomeEntidade") << QStringLiteral("Integrou") << QStringLiteral("Utilizador")
            << QStringLiteral("DataSys") << QStringLiteral("Hora");
    valores << v.cambio << v.valCambio << l.strObserva << l.strNomeEntidade << QStringLiteral("N")
            << s.strCodigoUtilizador << v.stamp << v.stamp.toString(QStringLiteral("HH:mm"));
    return {colunas, valores};
}

// The insert of a row of these columns.
QString insercao(const QStringList &colunas)
{
    const QString marcas = QStringList(colunas.size(), QStringLiteral("?")).join(u',');
    return QStringLiteral("INSERT INTO MovCaixa (%1) VALUES (%2)").arg(colunas.join(u','), marcas);
}

// One pass's row: false when the document already stands in the cash book
// under that payment method.
bool lancaPassagem(const MovCaixa::Lancamento &l, const Passagem &p, const QString &ano,
                   std::shared_ptr<Connection> &ligacao)
{
    Connection &conn = *ligacao;
    const QString tipo = l.strTipo.trimmed();
    const QVariant existe = conn.scalar(kExiste, {tipo, l.strNumero, ano, p.pagaComo});
    if (conn.lastError().isError())
        throw DatabaseError(conn.lastError());
    if (existe.isValid())
        return false;

    Session &s = Session::instance();
    ValoresCaixa v;
    v.tipo = tipo;
    v.ano = ano;
    v.afecta = l.strAfecta;
    std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    const QString reembolso = Orbo::SelectCampo_str(QStringLiteral("PagaComo"), QStringLiteral("Reembolso"),
                                                    QStringLiteral("Codigo"), p.pagaComo, {}, principal);
    if (Orbo::TextoParaNumero(reembolso, QStringLiteral(","), QStringLiteral(".")) == 1.0)
        v.afecta = QStringLiteral("NA");
    v.armazem = l.strArmazem.trimmed().isEmpty() ? s.strArmazemUtilizador : l.strArmazem;

    v.cambio = l.strCambio;
    for (int i = 0; i < 4; ++i) {
        v.valor[i] = converte(l.curValor[i], v.cambio, s.lngCaiDecMerGeral, s.lngCaiArreMerGeral);
        v.desconto[i] = converte(l.curDesconto[i], v.cambio, s.lngCaiDecDescGeral, s.lngCaiArreDescGeral);
        v.valIva[i] = converte(l.curValIva[i], v.cambio, s.lngCaiDecIvaGeral, s.lngCaiArreIvaGeral);
    }
    v.valorTotal = converte(p.total, v.cambio, s.lngCaiDecTotalGeral, s.lngCaiArreTotalGeral);
    for (int i = 0; i < 4; ++i)
        v.ivaIntra[i] = Orbo::IVA_IntraComunitario_cur(l.strTabIva[i], v.valor[i] - v.desconto[i],
                                                       QStringLiteral("CX"), l.strCaixa);
    if (v.cambio.trimmed().isEmpty())
        v.cambio = s.strCambioDefeito;
    v.valCambio = Orbo::TextoParaNumero(Orbo::SelectCampo_str(QStringLiteral("Cambios"), QStringLiteral("Valor"),
                                                              QStringLiteral("Codigo"), v.cambio, {}, principal),
                                        QStringLiteral(","), QStringLiteral("."));
    v.stamp = dataSys(l.datDataSys, conn);

    const LinhaCaixa linha = linhaCaixa(l, p, v);
    if (!conn.execute(insercao(linha.colunas), linha.valores))
        throw DatabaseError(conn.lastError());

    LogGeral::RegistaLogGeral(QStringLiteral("CA"), QStringLiteral("N"), l.strTipo, l.strNumero, ano, l.strCaixa,
                              QString(), QString(), l.strDescricaoLog, p.total, QString(), &ligacao);
    return true;
}

} // namespace

QStringList MovCaixa::Instrucoes()
{
    return {kExiste, insercao(linhaCaixa(Lancamento(), {}, {}).colunas), kFormasPagamento};
}

MovCaixa::Lancamento::Lancamento()
{
    const Session &s = Session::instance();
    strDescricaoLog = QStringLiteral("Ag.Marítima");
    strCaixa = s.strCaixaUtilizador;
    strObserva = QStringLiteral("Ag. Marítima");
    strCambio = s.strCambioDefeito;
    strArmazem = s.strArmazemUtilizador;
}

bool MovCaixa::LancaMovCaixa(const Lancamento &l)
{
    bool resultado = false;
    const bool cancelada = l.lvwPagaComo && l.lvwPagaComo->cancelada;
    if (l.strAfecta.trimmed().toUpper() != QLatin1String("NA") && !cancelada) {
        std::shared_ptr<Connection> ligacao = l.connLiga;
        Orbo::ligacaoOuPrincipal(ligacao);

        // One pass per split row, or one with the payment method and total given.
        QList<Passagem> passagens;
        if (l.lvwPagaComo && !l.lvwPagaComo->linhas.isEmpty()) {
            for (const DivisaoPagamento::Linha &linha : l.lvwPagaComo->linhas)
                passagens.append({linha.Codigo, Money::fromDouble(Orbo::TextoParaNumero(
                                                    linha.Valor, QStringLiteral(","), QStringLiteral(".")))});
        } else {
            passagens.append({l.strPagaComo, l.curTotal});
        }
        const bool daDivisao = l.lvwPagaComo && !l.lvwPagaComo->linhas.isEmpty();
        for (const Passagem &p : std::as_const(passagens)) {
            // A split row of zero or less is no payment: no row, no log entry.
            if (daDivisao && p.total <= Money())
                continue;
            resultado = lancaPassagem(l, p, anoDe(l.strData), ligacao);
        }
    }
    if (Orbo::IsLoaded(kDialogo))
        Orbo::Form_Fecha(kDialogo);
    return resultado;
}

QList<MovCaixa::FormaPagamento> MovCaixa::FormasPagamento()
{
    QList<FormaPagamento> formas;
    std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return formas;
    Recordset rs;
    if (!rs.open(*principal, kFormasPagamento))
        return formas;
    for (; !rs.isEOF(); rs.moveNext())
        formas.append({rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")),
                       Orbo::TextoParaNumero(rs.text(QStringLiteral("Reembolso")), QStringLiteral(","),
                                             QStringLiteral(".")) == 1.0});
    return formas;
}

} // namespace wk
