#include "data/startcheck.h"
#include "data/backup.h"
#include "data/dberror.h"
#include "data/sqlite.h"
#include <QDir>
#include <QFileInfo>

namespace gz {

StartCheck::StartCheck(QStringList paths) : m_paths(std::move(paths))
{
    // The worker writes only m_verdicts, which nothing reads before it is joined.
    m_worker = std::thread([this] {
        for (const QString& path : std::as_const(m_paths))
            m_verdicts << checkDatabase(path, true);
    });
}

StartCheck::~StartCheck()
{
    wait();
}

void StartCheck::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

const QStringList& StartCheck::verdicts()
{
    wait();
    return m_verdicts;
}

bool StartCheck::sound()
{
    for (const QString& why : verdicts())
        if (!why.isEmpty())
            return false;
    return true;
}

bool StartCheck::opensUnchanged(const QString& path, const std::vector<Migration>& steps)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        Connection c;
        c.open(path);
        return fileVersion(c) == schemaVersion(steps);
    } catch (const DbError&) {
        return false; // not a database: checked first, the old way
    }
}

bool StartCheck::canRunBesideOpening(const QString& folder)
{
    const QDir dir(folder);
    return opensUnchanged(dir.filePath(QStringLiteral("agro.db")), agroMigrations())
        && opensUnchanged(dir.filePath(QStringLiteral("lumivara")), documentMigrations());
}

} // namespace gz
