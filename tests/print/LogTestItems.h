#pragma once

#include "print/LogExportExcel.h"

namespace wk {

// A log item in Arial 10 for the log and converter tests.
inline LogExportExcel::Item logItem(const QVariant &value, int alignment = 0, float posX = 10, float posY = 20,
                                    int page = 1)
{
    LogExportExcel::Item result;
    result.value = value;
    result.alignment = alignment;
    result.posX = posX;
    result.posY = posY;
    result.page = page;
    result.fontName = QStringLiteral("Arial");
    result.fontSize = 10;
    return result;
}

} // namespace wk
