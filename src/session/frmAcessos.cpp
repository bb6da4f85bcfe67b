// frmAcessos: the component (gate, rows of a form, program row, registration,
// deletion). The editor window is in frmAcessosEditor.cpp.
#include "session/frmAcessos.h"

#include "common/LoadedForms.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "session/AcessosTabela.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmProcessando.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>

namespace wk {

namespace {

// The pointer is dereferenced without a test, so connPrincipal has to exist before any rights
// method runs.
Connection &mainConnection()
{
    return *Orbo::connPrincipal();
}

// Blanks around the code are ignored, so " 01 " matches, but "1" does not: the leading zero
// counts.
bool isBuiltInUser(const QString &code)
{
    const QString trimmed = code.trimmed();
    return trimmed == QLatin1String("00") || trimmed == QLatin1String("01");
}

// A form inside the main window sits in a QMdiSubWindow, and a child stays invisible while its
// parent is hidden, so the frame is shown first.
void showForm(QWidget &form)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form.parentWidget()))
        frame->show();
    form.show();
}

// Accepts null, which is what a QPointer yields once the form has been destroyed.
void unloadForm(QWidget *form)
{
    if (form)
        LoadedForms::unload(form);
}

// blnCriandoAcessos for the lifetime of the guard.
class CriandoAcessos
{
public:
    // The flag is set and cleared, not saved and restored, so guards must not be nested: the inner
    // one would clear it while the outer one is still alive.
    CriandoAcessos() { Session::instance().blnCriandoAcessos = true; }
    ~CriandoAcessos() { Session::instance().blnCriandoAcessos = false; }
    CriandoAcessos(const CriandoAcessos &) = delete;
    CriandoAcessos &operator=(const CriandoAcessos &) = delete;
};

} // namespace

frmAcessos &frmAcessos::instance()
{
    static QPointer<frmAcessos> window;
    // A window that has left LoadedForms may still exist until its deletion runs, so the pointer
    // alone is not enough. The replacement starts with no user, counter 0 and no error.
    if (!window || !LoadedForms::all().contains(window.data()))
        window = new frmAcessos;
    return *window;
}

bool frmAcessos::FormAcessos(QWidget &frmForm, const QString &Utilizador, const QString &strCaption,
                             const QString &strName, bool blnShowForm)
{
    const Session &session = Session::instance();
    // processEvents() can run code that destroys the form, so it is tested again through this
    // pointer before being shown.
    QPointer<QWidget> form(&frmForm);
    if (isBuiltInUser(session.strCodigoUtilizador)) {
        QCoreApplication::processEvents();
        if (blnShowForm && form)
            showForm(*form);
        return true;
    }

    // The given name and caption count only as a pair; with either one empty, the form's own name
    // and title make the key.
    const QString formKey = (!strCaption.isEmpty() && !strName.isEmpty())
                                ? Orbo::ChaveAcesso(strName, strCaption)
                                : Orbo::ChaveAcesso(frmForm.objectName(), frmForm.windowTitle());
    AcessosTabela table(mainConnection());
    QVariant value;
    const AcessosTabela::Lookup formRow = table.value(Utilizador, formKey, &value);
    if (formRow != AcessosTabela::Lookup::Found) {
        // First request (or a row that could not be read): registered refused.
        setUtilizador(session.strCodigoUtilizador);
        GetBotoes(frmForm, strCaption, QStringLiteral("0"));
        return false;
    }
    // A null value lets the form through. Text that is not a number converts to 0 and so refuses.
    if (!value.isNull() && value.toInt() == 0) {
        unloadForm(form);
        return false;
    }

    // Allowed: each command button by its own row.
    for (QAbstractButton *button : frmForm.findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive))
            continue;
        const QString caption = button->text().toUpper().trimmed();
        // Enabled without a lookup, whatever the rows say, so that the user can still leave the
        // form.
        if (AcessosTabela::beginsWithCloseWord(caption)) {
            button->setEnabled(true);
            continue;
        }
        QVariant buttonValue;
        switch (table.value(Utilizador, Orbo::ChaveAcesso(frmForm.objectName(), frmForm.windowTitle(), name),
                            &buttonValue)) {
        case AcessosTabela::Lookup::Found:
            // Stricter than the form row: here null, or a number such as 2, disables the button.
            button->setEnabled(!buttonValue.isNull() && buttonValue.toInt() == 1);
            break;
        case AcessosTabela::Lookup::Missing:
        // A failed read is treated like a missing row, and m_error is left as it was.
        case AcessosTabela::Lookup::Failed:
            button->setEnabled(true);
            break;
        }
    }
    QCoreApplication::processEvents();
    if (blnShowForm && form)
        showForm(*form);
    QCoreApplication::processEvents();
    return true;
}

bool frmAcessos::GetBotoes(QWidget &frmForm, const QString &CapForm, const QString &strNew, QString *capFormUsado)
{
    m_error = {};
    QPointer<QWidget> form(&frmForm);
    // Runs on each return below. The buttons belong to the form, so it has to stay alive until
    // their rows are written.
    const auto unload = qScopeGuard([&form] { unloadForm(form); });

    const QString caption = CapForm.isEmpty() ? frmForm.windowTitle() : CapForm;
    if (capFormUsado)
        *capFormUsado = caption;

    // CriaTodososAcessos resets the counter to 1, so its first form shows 2 on a bar that runs
    // from 0 to 30. Calls from the gate keep raising it.
    ++m_contador;
    frmProcessando &progress = frmProcessando::instance();
    progress.SetValor(m_contador);
    progress.Frame1->setTitle(caption);
    progress.repaint();

    const QString formName = frmForm.objectName();
    const QString formKey = Orbo::ChaveAcesso(formName, caption);
    AcessosTabela table(mainConnection());
    AcessosTabela::Row row;
    row.utilizador = m_utilizador;
    row.chave = formKey;
    // "1" gives 1 and "0" gives 0; text that is not a number also gives 0, which registers the
    // form refused.
    row.value = strNew.trimmed().toInt();
    row.chave1 = formKey;
    row.form = formName;
    row.caption = caption;
    if (!table.insertIfMissing(row)) {
        m_error = table.lastError();
        return false;
    }
    for (QAbstractButton *button : frmForm.findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (!AcessosTabela::isRestrictedButton(name, button->text()))
            continue;
        // The copy keeps chave1, so a button's row still holds its form's key there while chave
        // becomes its own.
        AcessosTabela::Row buttonRow = row;
        buttonRow.chave = Orbo::ChaveAcesso(formName, caption, name);
        buttonRow.value = 1;
        buttonRow.ctrl = name;
        buttonRow.ctrlcap = AcessosTabela::cleanCaption(button->text());
        // No transaction is opened here, so rows written before a failure stay. Running the
        // registration again adds just the missing ones.
        if (!table.insertIfMissing(buttonRow)) {
            m_error = table.lastError();
            return false;
        }
    }
    return true;
}

bool frmAcessos::CriaAcessoAplicacao()
{
    m_error = {};
    const QString program = ProgramInfo::fileName();
    AcessosTabela table(mainConnection());
    AcessosTabela::Row row;
    row.utilizador = m_utilizador;
    // The program's file name is the whole key. Form, caption and control are left at their
    // defaults.
    row.chave = program;
    row.value = 0;
    row.chave1 = program;
    if (!table.insertIfMissing(row)) {
        m_error = table.lastError();
        return false;
    }
    return true;
}

bool frmAcessos::CheckUtilizApp()
{
    m_error = {};
    AcessosTabela table(mainConnection());
    QVariant value;
    switch (table.value(m_utilizador, ProgramInfo::fileName(), &value)) {
    case AcessosTabela::Lookup::Found:
        // As in the gate, null counts as allowed and 0 refuses.
        return value.isNull() || value.toInt() != 0;
    case AcessosTabela::Lookup::Missing:
        // m_error stays empty here, which lets a caller tell a missing row from a failed read.
        return false;
    case AcessosTabela::Lookup::Failed:
        m_error = table.lastError();
        return false;
    }
    return false;
}

bool frmAcessos::CriaTodososAcessos(const QString &strUtilizador, int intAcesso)
{
    Q_UNUSED(intAcesso) // every form row is written allowed
    m_error = {};
    MainWindowLink::SetWindowState(Qt::WindowMinimized);
    m_contador = 1;
    {
        frmProcessando &progress = frmProcessando::instance();
        progress.pgMin(0);
        progress.pgMax(30);
        progress.ShowForm();
        progress.repaint();
    }
    // However the registration ends: the progress window goes and the main
    // window comes back.
    const auto finish = qScopeGuard([] {
        // The test keeps instance() from being called, and perhaps making a new window, when the
        // progress window is already gone.
        if (frmProcessando::isLoaded())
            frmProcessando::instance().UnloadForm();
        MainWindowLink::SetWindowState(Qt::WindowMaximized);
    });

    setUtilizador(strUtilizador);
    if (!CriaAcessoAplicacao())
        return false;
    // The gate passes these users without reading rows, so the program row is enough for them.
    if (isBuiltInUser(strUtilizador))
        return true;

    // Declared after finish and therefore destroyed before it: the flag is already cleared when
    // the main window comes back.
    const CriandoAcessos loading;
    for (const GatedForms::Entry &entry : GatedForms::all()) {
        QWidget *form = GatedForms::create(entry.name);
        if (!form) {
            m_error = ErrorInfo(ErrorInfo::kObjectClosed,
                                QStringLiteral("Não foi possível carregar o formulário %1").arg(entry.name));
            return false;
        }
        // The empty caption makes GetBotoes use the form's own title. Each form lives for one
        // round, since GetBotoes unloads it on success and on failure.
        if (!GetBotoes(*form, QString(), QStringLiteral("1")))
            return false;
    }
    return true;
}

bool frmAcessos::ApagaTodososAcessos(const QString &strUtilizador)
{
    m_error = {};
    AcessosTabela table(mainConnection());
    const bool done = strUtilizador == QLatin1String("TODOS") ? table.deleteAll() : table.deleteUser(strUtilizador);
    if (!done)
        m_error = table.lastError();
    return done;
}

} // namespace wk
