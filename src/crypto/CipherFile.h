#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace wk {

// The input and output of a cipher class's file operation. The output is
// written to a temporary file beside it and only replaces the old file when
// the whole result is written, so a failure at any point leaves an existing
// output file as it was; the input and output may name the same file.
class CipherFile
{
public:
    CipherFile();
    ~CipherFile();
    CipherFile(const CipherFile &) = delete;
    CipherFile &operator=(const CipherFile &) = delete;

    // False, touching nothing, when `inFile` does not exist, when `outFile`
    // exists and `overwrite` is false, or when either cannot be opened.
    bool open(const QString &inFile, const QString &outFile, bool overwrite);

    QFile &input() { return *m_in; }
    qint64 inputSize() const { return m_inSize; }
    QSaveFile &output() { return *m_out; }

    // Closes the input and puts the output in place of the old file.
    bool commit();

    // True when the path names a file whose length can be read.
    static bool exists(const QString &path);

    // Reads up to `max` bytes, going on after short reads; the count read, or
    // -1 on a read error.
    static qint64 readFully(QIODevice &device, char *data, qint64 max);

    // Copies `count` bytes from `in` to `out`; false on any failure.
    static bool copy(QIODevice &in, QIODevice &out, qint64 count);

private:
    std::unique_ptr<QFile> m_in;
    std::unique_ptr<QSaveFile> m_out;
    qint64 m_inSize = 0;
};

} // namespace wk
