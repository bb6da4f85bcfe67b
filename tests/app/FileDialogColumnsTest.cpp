// The program's file dialogs, in the program's appearance, show every
// column heading whole.
#include "platform/FileDialogColumns.h"
#include "app/ProgramAppearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>

namespace wk {
namespace {

TEST(FileDialogColumns, EveryHeadingOfTheFilesListStandsWhole)
{
    ProgramAppearance::apply();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("Extracto Navios 2026.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("Indique a Localização do Ficheiro a Exportar:"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QApplication::processEvents();
    const QList<QTreeView *> views = dialog.findChildren<QTreeView *>();
    ASSERT_FALSE(views.isEmpty());
    // Qt starts the columns after the name at a width of its own, narrower
    // than "Data de Modificação" in the program's face on a display.
    for (QTreeView *view : views) {
        for (int section = 1; section < view->header()->count(); ++section)
            view->header()->resizeSection(section, 30);
    }

    FileDialogColumns::fit(dialog);
    for (QTreeView *view : views) {
        const QHeaderView *header = view->header();
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section))
                << header->model()->headerData(section, Qt::Horizontal).toString().toStdString();
        }
    }
}

} // namespace
} // namespace wk
