/*
 * Walks every tree view inside a file dialog and widens each column narrower than its heading's
 * size hint; columns already wide enough keep their width.
 */
#include "platform/FileDialogColumns.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace wk {

void FileDialogColumns::fit(QFileDialog &dialog)
{
    for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
        QHeaderView *header = view->header();
        for (int section = 0; section < header->count(); ++section) {
            const int needs = header->sectionSizeHint(section);
            if (header->sectionSize(section) < needs)
                header->resizeSection(section, needs);
        }
    }
}

} // namespace wk
