#include "data/startcheck.h"
#include "data/backup.h"
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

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
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return version == schemaVersion(steps);
}

bool StartCheck::canRunBesideOpening(const QString& folder)
{
    const QDir dir(folder);
    return opensUnchanged(dir.filePath(QStringLiteral("agro.db")), agroMigrations())
        && opensUnchanged(dir.filePath(QStringLiteral("lumivara")), documentMigrations());
}

} // namespace gz
