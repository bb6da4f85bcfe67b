// MainMod: the open-period date check, the next numeric code and the
// one-field query.
#include "startup/MainMod.h"

#include "common/DateReader.h"
#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QDate>

#include <cmath>

namespace wk {

namespace {

void refuse(const QString &text)
{
    Dialogs::message(MessageIcon::Critical, text);
}

} // namespace

// The checks run in a fixed order and the first that fails ends the call. A blank date is turned
// down without a dialog, while a date outside the permitted year or month is turned down with one.
// A blank warehouse code returns true right after the check against strAnoCalculo, so the open
// year and month are compared only once a warehouse row has been read.
bool MainMod::ValidaDataAberta(const QString &strData, const QString &strArmazem)
{
    if (strData.trimmed().isEmpty())
        return false;
    const Session &s = Session::instance();
    const QDate date = DateReader::read(strData.trimmed());
    // A text that is no date has no year (0) and no month.
    const int year = date.isValid() ? date.year() : 0;
    const int month = date.isValid() ? date.month() : 0;
    // The open years are compared as text, so the year is padded to four digits: year 987 becomes
    // "0987".
    const QString yearText = date.isValid() ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) : QString();

    // This one compares as numbers. With strAnoCalculo "2020" a date in 2019 is refused and one in
    // 2020 goes on. Text that is no date counts as year 0, so any positive strAnoCalculo refuses
    // it here.
    if (NumberReader::toDouble(s.strAnoCalculo) > year) {
        refuse(QStringLiteral("Ano diferente do Ano da Criação da Empresa\rAno de Abertura = ") + s.strAnoCalculo);
        return false;
    }
    if (strArmazem.trimmed().isEmpty())
        return true;

    Recordset rs;
    // A reference to the connection Orbo holds, so it is not closed here; only the recordset is.
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (!conn->isOpen()
        || !rs.open(*conn, QStringLiteral("SELECT * FROM Armazens WHERE codigo = ?"), {strArmazem}) || rs.isEOF())
        return true; // a warehouse that cannot be read counts as missing

    const QString controlaAno = rs.text(QStringLiteral("ControlaAno"));
    const QString ano = rs.text(QStringLiteral("Ano"));
    const QString controlaMes = rs.text(QStringLiteral("ControlaMes"));
    const QString mes = rs.text(QStringLiteral("Mes"));
    rs.close();

    // The warehouse's own flag goes first and the session's year is the fallback. With ControlaAno
    // "1" and Ano "2024", a date in 2024 passes even if strAnoEmAberto is "2023".
    if (controlaAno == QLatin1String("1")) {
        if (ano != yearText) {
            refuse(QStringLiteral("Ano diferente do Ano em Aberto   [Armazem]\rAno em Aberto = ") + ano);
            return false;
        }
    } else if (s.strControlaAno == QLatin1String("1") && s.strAnoEmAberto != yearText) {
        refuse(QStringLiteral("Ano diferente do Ano em Aberto (Geral)\rAno em Aberto = ") + s.strAnoEmAberto);
        return false;
    }

    if (controlaMes == QLatin1String("1")) {
        // Months are compared as whole numbers, with any fraction cut off. The month follows the
        // same fallback as the year but has its own flag, so the year may come from the warehouse
        // and the month from the session.
        const int open = static_cast<int>(NumberReader::toDouble(mes));
        if (open != month) {
            refuse(QStringLiteral("Mês diferente do Mês em Aberto   [Armazem]\rMês em Aberto = ")
                   + EDiv::Meses(open, true));
            return false;
        }
    } else if (s.strControlaMes == QLatin1String("1")) {
        const int open = static_cast<int>(NumberReader::toDouble(s.strMesEmAberto));
        if (open != month) {
            refuse(QStringLiteral("Mês diferente do Mês em Aberto (Geral)\rMês em Aberto = ")
                   + EDiv::Meses(open, true));
            return false;
        }
    }
    return true;
}

QString MainMod::ProximoCodigoNumerico(const QString &strCampo, const QString &strTabela, const QVariantMap &condicao)
{
    return Orbo::ProximoCodigoNumerico(strCampo, strTabela, condicao);
}

QString MainMod::SelectCampo_str(const QString &strTabela, const QString &strCampo, const QString &strCampoChave,
                                 const QString &strValorChave, const QVariantMap &condicao,
                                 std::shared_ptr<Connection> &conn)
{
    return Orbo::SelectCampo_str(strTabela, strCampo, strCampoChave, strValorChave, condicao, conn);
}

QString MainMod::SelectCampo_str(const QString &strTabela, const QString &strCampo, const QString &strCampoChave,
                                 const QString &strValorChave, const QVariantMap &condicao)
{
    // Starts empty and is passed by reference; this call's share in whatever connection is put
    // there ends on return.
    std::shared_ptr<Connection> conn;
    return SelectCampo_str(strTabela, strCampo, strCampoChave, strValorChave, condicao, conn);
}

} // namespace wk
