#include "app/ProgramAppearance.h"

#include "common/DesignedFont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace wk {

namespace {

// A translator owned by the application object, installed when its catalogue
// loads; `load` is one of QTranslator's loads.
template<typename Load>
bool installTranslator(Load load)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!load(*translator)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

void ProgramAppearance::apply()
{
    QApplication::setFont(DesignedFont::font());
    QApplication::setWindowIcon(icon());
    loadQtTranslations();
}

QIcon ProgramAppearance::icon()
{
    QIcon icone;
    for (const int lado : {16, 24, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/icone/WKelmNavlor-%1.png").arg(lado), QSize(lado, lado));
    return icone;
}

bool ProgramAppearance::loadQtTranslations()
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale portugues(QLocale::Portuguese, QLocale::Portugal);
    // The last translator installed is asked first: Brazilian first, the
    // European catalogues over it.
    bool algum = installTranslator([&](QTranslator &t) { return t.load(QStringLiteral("qtbase_pt_BR"), pasta); });
    algum |= installTranslator([&](QTranslator &t) { return t.load(QStringLiteral("qt_pt_PT"), pasta); });
    algum |= installTranslator(
        [&](QTranslator &t) { return t.load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"), pasta); });
    return algum;
}

} // namespace wk
