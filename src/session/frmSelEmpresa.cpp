#include "session/frmSelEmpresa.h"

#include "platform/ProgramInfo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wk {

frmSelEmpresa::frmSelEmpresa(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSelEmpresa"));
    setWindowTitle(ProgramInfo::title());
    auto *label = new QLabel(QStringLiteral("A selecção da empresa ainda não está disponível."), this);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(480, 200);
}

} // namespace wk
