#include "app/qtpolish.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace gz {

bool installQtPolish()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Once per run: a second call finds the translator already in place.
    if (app->findChild<QTranslator*>(u"qtbase_pl"_s, Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(u"qtbase_pl"_s);
    if (!translator->load(u"qtbase_pl"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace gz
