#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wk::test {

// The whole content of a file, empty when it cannot be read.
QByteArray readFile(const QString &path);

// Runs an installed command and gives its standard output and error; a
// command that is missing or does not finish within a minute fails the test.
QByteArray runTool(const QString &program, const QStringList &arguments);

// The text of a PDF by pdftotext (UTF-8; pages apart by form feeds), with
// its layout kept when asked.
QString pdfText(const QString &path, bool layout = false);

// The number of pages pdfinfo gives for a PDF; -1 when it gives none.
int pdfPages(const QString &path);

// pdfsig's verdict on each signature of a PDF, in order ("Signature is
// Valid." ...). Its exit status is 0 whatever it finds: the text counts.
QStringList pdfSignatureVerdicts(const QString &path);

// The texts of the bar codes zbarimg finds in a picture file, one per code
// (none when it finds no code).
QStringList barcodeTexts(const QString &imagePath);

} // namespace wk::test
