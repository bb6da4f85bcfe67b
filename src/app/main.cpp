#include "platform/ProgramInfo.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(wk::ProgramInfo::fileName());

    QMainWindow window;
    window.setWindowTitle(wk::ProgramInfo::title());
    auto *label = new QLabel(QStringLiteral("WKelmNavlor"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
