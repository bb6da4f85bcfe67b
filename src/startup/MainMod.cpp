/*
 * Runs the start of the program and holds small routines that other code shares. Main() supplies
 * the real command line, folder and lock to the second Main, which does the work in a fixed order:
 * command, instance lock, registry separators, search wildcard, company selection. A command is
 * handled before the lock is tried, so it also works while another instance runs. Helpers report
 * trouble by throwing through fail(), and Main turns the exception into one message.
 */
#include "startup/MainMod.h"

#include "common/CurrencyRounding.h"
#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/SingleInstance.h"
#include "platform/db/Recordset.h"
#include "startup/cRegistry.h"

#include <QApplication>
#include <QWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace wk {

const QString MainMod::kInstanceRefused =
    QStringLiteral("Só pode iniciar uma instância da aplicação de cada vez!");
const QString MainMod::kStartFailed = QStringLiteral("Não foi possível abrir a Entidade Seleccionada");
const QString MainMod::kInternationalKey = QStringLiteral("control panel\\international");

namespace {

const QString kCommandMark = QStringLiteral("<@>");

// The text travels as UTF-8: toStdString() here and fromStdString() in Main's handler match, so
// accented letters survive.
[[noreturn]] void fail(const QString &description)
{
    throw std::runtime_error(description.toStdString());
}

// Field 3: a number rounded to a 16-bit integer (half to even).
void checkShortNumber(const QString &field)
{
    bool ok = false;
    const double number = NumberText::parse(field, &ok);
    if (!ok)
        fail(QStringLiteral("Tipo incompatível"));
    // The range is tested after rounding: 32767.5 becomes 32768 and is refused, while -32768.5
    // becomes -32768 and passes.
    const double rounded = std::nearbyint(number);
    if (rounded < -32768.0 || rounded > 32767.0)
        fail(QStringLiteral("Capacidade excedida"));
}

std::function<void()> &companySelection()
{
    static std::function<void()> open;
    return open;
}

bool anyWindowOpen()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return true;
    return false;
}

} // namespace

bool MainMod::Main()
{
    // Held for the whole run: the lock is what refuses a second instance.
    static SingleInstance instance;
    return Main(commandLine(), ProgramInfo::folder(), instance);
}

bool MainMod::Main(const QString &commandLine, const QString &programFolder, SingleInstance &instance)
{
    try {
        if (TrataLinhaComando(commandLine, programFolder))
            return false;
        // isAcquired() comes first so that a lock the caller already holds is not requested again.
        if (!instance.isAcquired() && !instance.tryAcquire()) {
            Dialogs::message(MessageIcon::Critical, kInstanceRefused);
            return false;
        }
        const cRegistry registry;
        const long area = cRegistry::HKEY_CURRENT_USER_;
        // Each separator is written only when it differs, so a correct setting is left alone.
        if (registry.GetString(area, kInternationalKey, QStringLiteral("sDecimal")) != QLatin1String("."))
            registry.SaveString(area, kInternationalKey, QStringLiteral("sDecimal"), QStringLiteral("."));
        if (registry.GetString(area, kInternationalKey, QStringLiteral("sThousand")) != QLatin1String(","))
            registry.SaveString(area, kInternationalKey, QStringLiteral("sThousand"), QStringLiteral(","));
        // Set before the selection opens, so that whatever it starts already finds the wildcard in
        // the session.
        Session::instance().strSimboloPesquisa = QStringLiteral("%");
        if (!companySelection())
            return false;
        companySelection()();
        return true;
    } catch (const std::exception &error) {
        Dialogs::message(MessageIcon::Critical,
                         kStartFailed + QChar(13) + QString::fromStdString(error.what()));
        // The selection may have shown a window before it threw. In that case the event loop must
        // still run, so the answer follows what is on screen.
        return anyWindowOpen();
    }
}

void MainMod::setCompanySelection(std::function<void()> open)
{
    companySelection() = std::move(open);
}

bool MainMod::TrataLinhaComando(const QString &commandLine, const QString &programFolder)
{
    const QString line = commandLine.trimmed();
    if (line.isEmpty() || !line.startsWith(kCommandMark))
        return false;
    const QString rest = line.mid(kCommandMark.size());
    // Only a bare "<@>" fails here; "<@><@>x" passes with an empty command name and "x" as the
    // second field.
    if (rest.isEmpty())
        fail(QStringLiteral("Índice fora do intervalo"));
    // Indexes are one below the field numbers: "<@>ACT_CHK<@>srv<@>2<@>ana" gives "ACT_CHK" at 0,
    // "srv" at 1, "2" at 2 and "ana" at 3.
    const QStringList fields = rest.split(kCommandMark);

    Session &session = Session::instance();
    if (fields.size() >= 2)
        session.strServidorSQL = fields.at(1);
    // The number is checked and then dropped. A bad one throws after the server has been stored
    // but before the login is.
    if (fields.size() >= 3)
        checkShortNumber(fields.at(2));
    if (fields.size() >= 4)
        session.strLoginSQL = fields.at(3);
    // Field 5 carries a password on the command line; it is not kept.

    if (fields.at(0).toUpper() == QLatin1String("ACT_CHK")) {
        QString folder = programFolder;
        if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        const QString path = folder
            + MarcaVersao(ProgramInfo::fileName(), ProgramInfo::major(), ProgramInfo::minor(),
                          ProgramInfo::revision());
        QFile marker(path);
        // Opening is enough to create the marker; Truncate empties one that is already there.
        if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("Não foi possível criar o ficheiro ") + QDir::toNativeSeparators(path));
        marker.close();
    }
    return true;
}

QString MainMod::MarcaVersao(const QString &fileName, int major, int minor, int revision)
{
    // For "Prog", 2, 5 and 13 the name is "Prog0205013.txt".
    return fileName + EDiv::Zerar(QString::number(major), 2) + EDiv::Zerar(QString::number(minor), 2)
        + EDiv::Zerar(QString::number(revision), 3) + QStringLiteral(".txt");
}

QString MainMod::commandLine()
{
    return QCoreApplication::arguments().mid(1).join(u' ');
}

bool MainMod::RecordsetVazio(Recordset &rs)
{
    // Both ends must hold at once: after stepping past the last row of a filled result only
    // isEOF() is true.
    return rs.isBOF() && rs.isEOF();
}

double MainMod::TextoParaNumero(QString text, const QString &separadorMilhares,
                                const QString &separadorDecimal)
{
    return Orbo::TextoParaNumero(std::move(text), separadorMilhares, separadorDecimal);
}

Money MainMod::ArredondaCur(Money value, long decimals, long mode)
{
    return CurrencyRounding::round(value, decimals, mode);
}

} // namespace wk
