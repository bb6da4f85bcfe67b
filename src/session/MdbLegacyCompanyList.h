#pragma once

#include "session/LegacyCompanyList.h"

namespace wk {

// Reads the legacy company list with mdbtools (libmdb): the table Firmas of
// an Access file, its columns Server, UID and PWD. libmdb cannot tell an
// empty text from Null; an empty value is taken as Null.
class MdbLegacyCompanyList : public LegacyCompanyList
{
public:
    explicit MdbLegacyCompanyList(QString filePath);
    bool rows(QList<Row> &rows) override;

private:
    QString m_filePath;
};

} // namespace wk
