#pragma once

#include <QtGlobal>

namespace wk {

// When the cipher classes raise Progress while they work through a buffer of
// `total` units (bytes or blocks counted by their offsets): after the unit at
// offset o, once o has reached the threshold, the percentage is
// floor(o / total * 100) and the next threshold (p + 1) / 100 * total + 1,
// rounded half to even. So the first unit reports 0 and later reports come
// about once per whole percent, always below 100.
class CipherProgress
{
public:
    explicit CipherProgress(qint64 total) : m_total(total) {}

    // True, with the percentage to raise, when a report is due after `offset`.
    bool step(qint64 offset, int &percent)
    {
        if (offset < m_threshold)
            return false;
        percent = compute(offset);
        return true;
    }

private:
    int compute(qint64 offset);

    qint64 m_total;
    qint64 m_threshold = 0;
};

} // namespace wk
