// The program's start, from the process started to the company selection
// painted with its company list filled (one company on an embedded server,
// with the server entry and SQL login the program's own administration
// commands make), beside a bare Qt dialog's process started and painted.
//
// Start/program:0: WKelmNavlor with WK_REPORT_SHOWN set, timed until it
// writes "shown frmSelEmpresa" (ShownReporter, once the first window is
// painted; the selection fills its list as it loads, before it is shown);
// then ended, outside the timing.
// Start/program:1: a process showing a bare QDialog with the same reporter,
// timed until it writes that it is painted.
//
// Both run under QT_QPA_PLATFORM=offscreen (set when unset; run under
// xvfb-run with it unset for xcb), in a scratch folder of their own (server,
// settings). Target: within 2.7x of the bare dialog, and under 0.3 s at a
// load under 2.
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

const QString kProgram = QStringLiteral(WK_PROGRAM_PATH);
const QString kBareDialog = QStringLiteral(WK_BARE_DIALOG_PATH);
const QString kPassword = QStringLiteral("Arranque2026");

std::unique_ptr<QTemporaryDir> scratch;
QProcessEnvironment environment;
bool ready = false;

// Runs one administration command with `input` on its standard input.
bool admin(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(kProgram, QStringList{QStringLiteral("--admin")} + arguments);
    if (!process.waitForStarted())
        return false;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s%s\n", qPrintable(arguments.join(u' ')),
                     process.readAllStandardOutput().constData(), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool prepare()
{
    scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid())
        return false;
    environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("WK_EMBEDDED_ROOT"), scratch->filePath(QStringLiteral("Servidor")));
    environment.insert(QStringLiteral("WK_SETTINGS_ROOT"), scratch->filePath(QStringLiteral("Definicoes")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch->path());
    environment.insert(QStringLiteral("HOME"), scratch->path());
    const QByteArray password = kPassword.toUtf8() + '\n';
    return admin({QStringLiteral("create-company"), QStringLiteral("--server"), QStringLiteral("(local)"),
                  QStringLiteral("--code"), QStringLiteral("0001"), QStringLiteral("--name"),
                  QStringLiteral("Agência Arranque"), QStringLiteral("--year"),
                  QString::number(QDate::currentDate().year())},
                 password)
        && admin({QStringLiteral("add-server"), QStringLiteral("--server"), QStringLiteral("(local)"),
                  QStringLiteral("--login"), QStringLiteral("SUPERVISOR")},
                 password);
}

// Starts `program` and answers the time until it writes "shown <name>", in
// seconds; negative when it wrote something else or ended first. The process
// is ended afterwards.
double timeUntilShown(const QString &program, const QString &name)
{
    QProcess process;
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("WK_REPORT_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray output;
    double seconds = -1;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        if (output.contains('\n')) {
            if (output.startsWith("shown " + name.toUtf8() + '\n'))
                seconds = double(clock.nsecsElapsed()) / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished(20000);
    if (seconds < 0)
        std::fprintf(stderr, "%s: %s%s\n", qPrintable(program), output.constData(),
                     process.readAllStandardError().constData());
    return seconds;
}

void Start(benchmark::State &state)
{
    if (!ready) {
        state.SkipWithError("no embedded server");
        return;
    }
    const bool program = state.range(0) == 0;
    for (auto _ : state) {
        const double seconds = program ? timeUntilShown(kProgram, QStringLiteral("frmSelEmpresa"))
                                       : timeUntilShown(kBareDialog, QStringLiteral("BareDialog"));
        if (seconds < 0) {
            state.SkipWithError("the window was not shown");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(Start)->ArgName("program")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ready = prepare();
    std::printf("embedded server: %s\n", ready ? "ready" : "not available");
    std::vector<RatioReporter::Pair> pairs{
        {"the program's start to its company selection", "Start/program:0",
         "Start/program:1", 2.7},
    };
    RatioReporter reporter("The start's time over a bare dialog's", std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
