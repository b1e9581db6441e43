#include "data/paths.h"
#include <QCoreApplication>
#include <QDir>

namespace gz {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString appFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

QString appFile(const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(QDir(appFolder()).filePath(rel));
}

void setAppFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

} // namespace gz
