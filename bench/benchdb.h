#pragma once
// Shared by the benchmark programs: running SQL on a scratch database.
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace gz::bench {

inline void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s", err);
}

// Runs one of the shipped schema files on db, in one transaction.
inline void execFile(sqlite3* db, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    exec(db, ("BEGIN;" + f.readAll() + "\nCOMMIT;").constData());
}

} // namespace gz::bench
