// The reference side of startup_bench: a bare Qt dialog, shown as the
// program's first window is, reported by the same ShownReporter once painted.
#include "app/ShownReporter.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    wk::ShownReporter::installIfAsked();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("BareDialog"));
    dialog.show();
    return app.exec();
}
