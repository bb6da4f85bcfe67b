// EDiv: the option dialog.
#include "common/EDiv.h"

#include "common/Session.h"
#include "common/WAlert1.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace wk {

int EDiv::Alert(const QString &Titulo, const QVariantList &Opcoes)
{
    // A fresh window for every question: each starts from its designed state.
    WAlert1 window;
    window.setWindowTitle(Titulo);
    QStringList options;
    for (const QVariant &option : Opcoes)
        options.append(option.toString());
    window.setOptions(options);
    EDiv::CenterForm(&window);
    Session::instance().intOpcaoAlert = 0;
    Dialogs::exec(window);
    const int answer = Session::instance().intOpcaoAlert;
    QCoreApplication::processEvents();
    return answer;
}

} // namespace wk
