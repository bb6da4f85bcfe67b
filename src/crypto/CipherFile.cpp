/*
 * Opens a cipher operation's input and its temporary output, copies bytes between devices and puts
 * the finished output in place. A successful open has to come before commit, because both file
 * pointers are null until open creates them.
 */
#include "crypto/CipherFile.h"

#include <QByteArray>
#include <QFileInfo>

namespace wk {

CipherFile::CipherFile() = default;
CipherFile::~CipherFile() = default;

bool CipherFile::exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool CipherFile::open(const QString &inFile, const QString &outFile, bool overwrite)
{
    if (!exists(inFile))
        return false;
    if (exists(outFile) && !overwrite)
        return false;
    if (outFile.isEmpty())
        return false;
    m_in = std::make_unique<QFile>(inFile);
    if (!m_in->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_inSize = m_in->size();
    m_out = std::make_unique<QSaveFile>(outFile);
    return m_out->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CipherFile::commit()
{
    // Both paths may name the same file, and Windows refuses to replace a file that is still open,
    // so the input goes first.
    m_in->close();
    return m_out->commit();
}

qint64 CipherFile::readFully(QIODevice &device, char *data, qint64 max)
{
    qint64 done = 0;
    while (done < max) {
        const qint64 got = device.read(data + done, max - done);
        if (got < 0)
            return -1;
        // Zero means the end of the data: the caller gets a short count, which copy treats as
        // failure.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool CipherFile::copy(QIODevice &in, QIODevice &out, qint64 count)
{
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    while (count > 0) {
        const qint64 want = qMin<qint64>(count, buffer.size());
        if (readFully(in, buffer.data(), want) != want)
            return false;
        if (out.write(buffer.constData(), want) != want)
            return false;
        count -= want;
    }
    return true;
}

} // namespace wk
