// MainMod: the company's parameters and the user's settings into the session.
#include "startup/MainMod.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "data/PresentColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QMetaType>

#include <cmath>
#include <limits>
#include <optional>

namespace wk {

namespace {

// One row as the load reads it: every column by name; a column that is
// missing or Null gives nothing, and its variable stays as it was. Made with
// `names`, it reads nothing and lists the columns asked for.
class RowReader
{
public:
    // Both pointers are borrowed and must outlive the reader. A null rs without names is allowed
    // and makes every read give nothing.
    explicit RowReader(const Recordset *rs, QStringList *names = nullptr) : m_rs(rs), m_names(names) {}

    // All the typed readers below fetch through here, which is what makes the listing mode
    // complete: whatever they ask for is recorded, and they then see no value and leave their
    // target alone.
    std::optional<QVariant> value(const QString &column) const
    {
        // Tested before the recordset, because the listing mode is used with a null rs.
        if (m_names) {
            m_names->append(column);
            return std::nullopt;
        }
        // The order matters: the pointer is tested before use, and the recordset is known to be
        // open before its position and fields are asked for.
        if (!m_rs || !m_rs->isOpen() || m_rs->isEOF() || !m_rs->hasField(column))
            return std::nullopt;
        QVariant v = m_rs->value(column);
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v;
    }

    // A column of another type is accepted too and stored as its text form.
    void text(const QString &column, QString &target) const
    {
        if (const auto v = value(column))
            target = textOf(*v);
    }

    // Whole numbers: the value rounded half to even, within the type's range.
    template<typename Int>
    void whole(const QString &column, Int &target, double lowest, double highest) const
    {
        const auto v = value(column);
        if (!v)
            return;
        const auto number = numberOf(*v);
        if (!number)
            return;
        // 2.5 gives 2 and 3.5 gives 4.
        const double rounded = std::nearbyint(*number); // the default mode rounds halves to even
        // The comparison is made on the double, before the cast, because converting a double that
        // does not fit the integer type is undefined. An out-of-range value is dropped, not
        // clamped.
        if (rounded < lowest || rounded > highest)
            return;
        target = static_cast<Int>(rounded);
    }
    // long may be wider than 32 bits on some platforms; the fixed qint32 limits keep the accepted
    // range the same on all of them.
    void integer32(const QString &column, long &target) const
    {
        whole(column, target, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    }
    // The target is an int, yet only 16-bit values are accepted: 40000 leaves it as it was.
    void integer16(const QString &column, int &target) const
    {
        whole(column, target, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    }

    void currency(const QString &column, Money &target) const
    {
        const auto v = value(column);
        if (!v)
            return;
        // A value that is already Money is copied as it is, without a detour through double that
        // could cost digits.
        if (v->typeId() == qMetaTypeId<Money>()) {
            target = v->value<Money>();
            return;
        }
        const auto number = numberOf(*v);
        if (!number)
            return;
        try {
            target = Money::fromDouble(*number);
        } catch (const std::exception &) {
            // out of the currency's range: the variable stays
        }
    }

    // GridLine and ContinuaAdicionar: the leading number of the text, as a
    // 16-bit integer, 1 true and 0 false (anything else shows IntToBool's
    // message and gives false).
    void flag(const QString &column, bool &target) const
    {
        const auto v = value(column);
        if (!v)
            return;
        // Unlike the whole-number readers, this one goes through the text form, so a text column
        // with something after the number can still be read.
        const double rounded = std::nearbyint(NumberReader::toDouble(textOf(*v)));
        // Outside 16 bits the function returns before IntToBool: 40000 shows no message and keeps
        // the variable, while 2 reaches IntToBool, shows its message and stores false.
        if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
            return;
        target = EDiv::IntToBool(static_cast<int>(rounded));
    }

private:
    // Money is a custom type inside the QVariant, so its own toString() is used instead of the
    // variant's general conversion.
    static QString textOf(const QVariant &v)
    {
        if (v.typeId() == qMetaTypeId<Money>())
            return v.value<Money>().toString();
        return v.toString();
    }

    static std::optional<double> numberOf(const QVariant &v)
    {
        if (v.typeId() == qMetaTypeId<Money>())
            return v.value<Money>().toDouble();
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return d;
    }

    const Recordset *m_rs;
    QStringList *m_names;
};

// The parameters the session keeps, from one row (nothing of a missing one).
void readParameters(const RowReader &row, Session &s)
{
    // loadParamGeral runs this function twice, first to list the column names and then to read the
    // row. Each column must therefore be requested unconditionally through row: one requested only
    // under some condition could be absent from the SELECT.
    constexpr double kMin32 = std::numeric_limits<qint32>::min();
    constexpr double kMax32 = std::numeric_limits<qint32>::max();

    row.currency(QStringLiteral("taxajuromora"), s.curTaxaJuroMora);
    row.currency(QStringLiteral("impostoselo"), s.curImpostoSelo);
    row.text(QStringLiteral("tipojuromora"), s.strTipoJuroMora);
    row.integer32(QStringLiteral("registosVisualizar"), s.lngRegistosVisualizar);
    row.text(QStringLiteral("tipoavencas"), s.strTipoAvencas);
    row.text(QStringLiteral("txivaavencas"), s.strTxIvaAvencas);
    row.currency(QStringLiteral("LimiteRecapitulativos"), s.curLimiteRecapitulativos);
    row.integer32(QStringLiteral("casadec"), s.lngCasasDecimais);
    row.integer32(QStringLiteral("casadecpreco"), s.lngCasasDecimaisPreco);
    row.integer32(QStringLiteral("casadecquant"), s.lngCasasDecimaisQuant);
    row.integer32(QStringLiteral("casadecquantOutUni"), s.lngCasasDecimaisQuantOutUni);
    row.integer16(QStringLiteral("ActualizaUPC"), s.intActualizaUPC);
    row.text(QStringLiteral("cambiodef"), s.strCambioDefeito);
    row.text(QStringLiteral("cambioeuro"), s.strCambioEuro);
    row.integer16(QStringLiteral("zerarclientes"), s.intZerarClientes);
    row.integer16(QStringLiteral("zerarfornece"), s.intZerarFornece);
    row.integer16(QStringLiteral("zerarproduto"), s.intZerarProduto);
    row.integer16(QStringLiteral("ControlaProdutoFornecedor"), s.intControlaProdutoFornecedor);

    // The client and supplier documents: rounding modes, then decimals, of
    // each amount in turn.
    const QStringList amounts = {QStringLiteral("valor"),    QStringLiteral("iva"),      QStringLiteral("desc"),
                                 QStringLiteral("merlin"),   QStringLiteral("desclin"),  QStringLiteral("ivalin"),
                                 QStringLiteral("mergeral"), QStringLiteral("descgeral"), QStringLiteral("ivageral"),
                                 QStringLiteral("totalgeral")};
    // The four pointer arrays run parallel to amounts, and position is the only link between them.
    // Index 3 is "merlin", so each array holds its MerLin variable there; a change of order in one
    // place must be made in all five.
    long *const cliArre[] = {&s.lngCliArreValor,    &s.lngCliArreIva,      &s.lngCliArreDesc,     &s.lngCliArreMerLin,
                             &s.lngCliArreDescLin,  &s.lngCliArreIvaLin,   &s.lngCliArreMerGeral, &s.lngCliArreDescGeral,
                             &s.lngCliArreIvaGeral, &s.lngCliArreTotalGeral};
    long *const cliDec[] = {&s.lngCliDecValor,    &s.lngCliDecIva,      &s.lngCliDecDesc,     &s.lngCliDecMerLin,
                            &s.lngCliDecDescLin,  &s.lngCliDecIvaLin,   &s.lngCliDecMerGeral, &s.lngCliDecDescGeral,
                            &s.lngCliDecIvaGeral, &s.lngCliDecTotalGeral};
    long *const forArre[] = {&s.lngForArreValor,    &s.lngForArreIva,      &s.lngForArreDesc,     &s.lngForArreMerLin,
                             &s.lngForArreDescLin,  &s.lngForArreIvaLin,   &s.lngForArreMerGeral, &s.lngForArreDescGeral,
                             &s.lngForArreIvaGeral, &s.lngForArreTotalGeral};
    long *const forDec[] = {&s.lngForDecValor,    &s.lngForDecIva,      &s.lngForDecDesc,     &s.lngForDecMerLin,
                            &s.lngForDecDescLin,  &s.lngForDecIvaLin,   &s.lngForDecMerGeral, &s.lngForDecDescGeral,
                            &s.lngForDecIvaGeral, &s.lngForDecTotalGeral};
    // The column name is prefix plus amount: "forarre" with "mergeral" (index 6) reads
    // "forarremergeral" into lngForArreMerGeral. Four prefixes with ten amounts give 40 columns.
    const std::pair<QString, long *const *> groups[] = {{QStringLiteral("cliarre"), cliArre},
                                                        {QStringLiteral("clidec"), cliDec},
                                                        {QStringLiteral("forarre"), forArre},
                                                        {QStringLiteral("fordec"), forDec}};
    for (const auto &[prefix, targets] : groups) {
        // The loop is bounded by amounts, and the plain pointers carry no length. A name added
        // there needs a pointer in all four arrays, or the loop reads past their ends.
        for (int i = 0; i < amounts.size(); ++i)
            row.whole(prefix + amounts.at(i), *targets[i], kMin32, kMax32);
    }

    // Only the four amounts ending in "geral" are read under these two prefixes, so they stay
    // outside the tables above, which expect all ten.
    row.integer32(QStringLiteral("caidecmergeral"), s.lngCaiDecMerGeral);
    row.integer32(QStringLiteral("caidecdescgeral"), s.lngCaiDecDescGeral);
    row.integer32(QStringLiteral("caidecivageral"), s.lngCaiDecIvaGeral);
    row.integer32(QStringLiteral("caidectotalgeral"), s.lngCaiDecTotalGeral);
    row.integer32(QStringLiteral("caiarremergeral"), s.lngCaiArreMerGeral);
    row.integer32(QStringLiteral("caiarredescgeral"), s.lngCaiArreDescGeral);
    row.integer32(QStringLiteral("caiarreivageral"), s.lngCaiArreIvaGeral);
    row.integer32(QStringLiteral("caiarretotalgeral"), s.lngCaiArreTotalGeral);
    row.integer32(QStringLiteral("banarre"), s.lngBanArre);
    row.integer32(QStringLiteral("bandec"), s.lngBanDec);
    row.text(QStringLiteral("MensagCli"), s.strMensagCli);
    row.text(QStringLiteral("Mensagfor"), s.strMensagFor);
    row.text(QStringLiteral("Mensagpro"), s.strMensagPro);
    row.text(QStringLiteral("MensagproPMC"), s.strMensagProPMC);
    row.text(QStringLiteral("controlaquant"), s.strControlaQuant);
    row.text(QStringLiteral("docaberto"), s.strDocAberto);
    row.text(QStringLiteral("forndiversos"), s.strFornDiversos);
    row.text(QStringLiteral("proddiversos"), s.strProdDiversos);
    row.text(QStringLiteral("proddiversos2"), s.strProdDiversos2);
    row.text(QStringLiteral("ano"), s.strAnoEmAberto);
    row.text(QStringLiteral("mes"), s.strMesEmAberto);
    row.text(QStringLiteral("controlaano"), s.strControlaAno);
    row.text(QStringLiteral("controlames"), s.strControlaMes);
    // A bad flag shows its message once although this function runs twice, since the listing pass
    // gets no value and never reaches IntToBool.
    row.flag(QStringLiteral("GridLine"), s.blnGridLine);
    row.flag(QStringLiteral("ContinuaAdicionar"), s.blnContinuaAdicionar);
    row.text(QStringLiteral("AfectaDep"), s.strAfectaDep);
    row.text(QStringLiteral("AfectaLev"), s.strAfectaLev);
    row.integer16(QStringLiteral("prontovestir"), s.intProntoVestir);
    const QString attributes[] = {QStringLiteral("NomeEstacao"), QStringLiteral("NomeSexo"),
                                  QStringLiteral("NomeReferencia"), QStringLiteral("NomeModelo"),
                                  QStringLiteral("NomeCor"),     QStringLiteral("NomeTamanho"),
                                  QStringLiteral("NomeComprimento")};
    // The session array is filled from index 1: "NomeEstacao" goes to element 1 and
    // "NomeComprimento" to element 7, while element 0 is not touched.
    for (int i = 0; i < 7; ++i)
        row.text(attributes[i], s.strNomesAtributos[static_cast<size_t>(i) + 1]);
    row.text(QStringLiteral("AnoCalculo"), s.strAnoCalculo);
}

// ParamGeral's columns the session keeps, those of them the table has, by
// name: the company's secrets (its signing certificate) are none of them, so
// every company login reads them.
void loadParamGeral(Connection &conn, Session &s)
{
    QStringList wanted;
    // First pass: the null recordset and the list make the reader collect names, and the session
    // is passed only to satisfy the signature; nothing in it changes.
    readParameters(RowReader(nullptr, &wanted), s);
    // Added by hand because readParameters does not ask for it: when it cannot be read it becomes
    // true, whereas the other parameters keep their old value.
    wanted << QStringLiteral("ImpCabecalhos");
    const QString select = PresentColumns::select(conn, QStringLiteral("ParamGeral"), wanted);
    Recordset rs;
    // An empty select text means there is nothing to query, so open() is not called.
    const bool opened = !select.isEmpty() && rs.open(conn, select, Recordset::Cursor::Static);
    // Second pass, with the same requests against the real row. When nothing was opened the null
    // reader leaves the parameters as they were, and the same holds for an opened result without a
    // row.
    readParameters(RowReader(opened ? &rs : nullptr), s);
    // True when the column cannot be read at all (no column, no row).
    if (!opened || rs.isEOF() || !rs.hasField(QStringLiteral("ImpCabecalhos")))
        s.blnImpCabecalhos = true;
    else
        s.blnImpCabecalhos = rs.text(QStringLiteral("ImpCabecalhos")) == QLatin1String("1");
}

// A query that cannot run and a user without a row are treated differently: the first leaves the
// three values alone, the second clears them.
void loadUserSettings(Connection &conn, Session &s)
{
    Recordset rs;
    if (!conn.isOpen()
        || !rs.open(conn, QStringLiteral("SELECT * FROM UtilConfGeral WHERE utilizador = ?"), {s.strCodigoUtilizador}))
        return;
    if (rs.isEOF()) {
        // Another user's warehouse and cash box must not carry over.
        s.strArmazemUtilizador.clear();
        s.strCaixaUtilizador.clear();
        s.strTipoFacUtilizador.clear();
        return;
    }
    const RowReader row(&rs);
    row.text(QStringLiteral("armazem"), s.strArmazemUtilizador);
    row.text(QStringLiteral("caixa"), s.strCaixaUtilizador);
    row.text(QStringLiteral("tipofac"), s.strTipoFacUtilizador);
}

// The key is the warehouse that loadUserSettings has just put in the session. If no row is found
// for it, the six lines are not changed.
void loadWarehouseLines(Connection &conn, Session &s)
{
    Recordset rs;
    if (!conn.isOpen()
        || !rs.open(conn, QStringLiteral("SELECT * FROM Armazens WHERE codigo = ?"), {s.strArmazemUtilizador})
        || rs.isEOF())
        return;
    const RowReader row(&rs);
    // The numbering starts at 2: index 0 pairs column "linha2" with strLinhaArmazem2, and index 5
    // pairs "linha7" with strLinhaArmazem7.
    QString *const lines[] = {&s.strLinhaArmazem2, &s.strLinhaArmazem3, &s.strLinhaArmazem4,
                              &s.strLinhaArmazem5, &s.strLinhaArmazem6, &s.strLinhaArmazem7};
    for (int i = 0; i < 6; ++i) {
        // The value is trimmed here, unlike the texts read through text(), so a line of blanks
        // becomes empty.
        if (const auto v = row.value(QStringLiteral("linha%1").arg(i + 2)))
            *lines[i] = v->toString().trimmed();
    }
}

} // namespace

void MainMod::CarregarParamGeral()
{
    Session &s = Session::instance();
    Connection &conn = *Orbo::connPrincipal();
    // The session must already hold strCodigoUtilizador, the key of the second step. That step
    // sets strArmazemUtilizador, the key of the third, so these two cannot change places.
    loadParamGeral(conn, s);
    loadUserSettings(conn, s);
    loadWarehouseLines(conn, s);
}

} // namespace wk
