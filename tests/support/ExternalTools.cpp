/*
 * Reads files, PDFs and bar code pictures for tests, mostly through installed command line tools.
 * A missing tool adds a test failure and gives an empty result, so the test itself goes on.
 * pdfPages() and pdfSignatureVerdicts() pick lines out of runTool()'s joined output, while
 * pdfText() and barcodeTexts() start their own process because they need standard output alone.
 */
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace wk::test {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The exit code is not looked at: the caller judges by the text, in which standard error follows
// standard output.
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (scripts/install-deps.sh)";
        return {};
    }
    QProcess process;
    process.start(executable, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    return process.readAllStandardOutput() + process.readAllStandardError();
}

QString pdfText(const QString &path, bool layout)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments << QStringLiteral("-layout");
    // "-" as the output file sends the text to standard output.
    arguments << path << QStringLiteral("-");
    const QString executable = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (executable.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed (scripts/install-deps.sh)";
        return {};
    }
    QProcess process;
    process.start(executable, arguments);
    // A PDF that pdftotext rejects gives an empty text without adding a failure, so the caller's
    // own check has to notice it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
    // From "Pages:          3" the six characters of the label are cut, and the trimmed rest gives
    // 3.
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QStringList pdfSignatureVerdicts(const QString &path)
{
    QStringList verdicts;
    const QString report = QString::fromUtf8(runTool(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), path}));
    // Takes what follows the first colon: "Signature Validation: Signature is Valid." gives
    // "Signature is Valid."
    for (const QString &line : report.split(u'\n'))
        if (line.contains(QLatin1String("Signature Validation:")))
            verdicts << line.section(u':', 1).trimmed();
    return verdicts;
}

QStringList barcodeTexts(const QString &imagePath)
{
    const QString executable = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (executable.isEmpty()) {
        ADD_FAILURE() << "zbarimg is not installed (scripts/install-deps.sh)";
        return {};
    }
    QProcess process;
    // --raw leaves out the code type that zbarimg otherwise puts before the text. The exit code is
    // not checked, because it is non-zero also when the picture holds no code, which here means an
    // empty list.
    process.start(executable, {QStringLiteral("--quiet"), QStringLiteral("--raw"), imagePath});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "zbarimg did not finish";
        return {};
    }
    // Standard output only: zbarimg also talks to the session bus on error.
    QStringList texts;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (!line.trimmed().isEmpty())
            texts << line.trimmed();
    return texts;
}

} // namespace wk::test
