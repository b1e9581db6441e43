#pragma once
// Shared by the benchmark programs: running SQL on a scratch database.
#include <QDir>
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

inline sqlite3* openDb(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    return db;
}

// One of the program's databases ("agro.db" or "lumivara") made in `dir` from its shipped
// schema and left open for filling.
inline sqlite3* shippedDb(const QString& dir, const QString& name)
{
    sqlite3* db = openDb(QDir(dir).filePath(name));
    const QString schema = name == QStringLiteral("agro.db") ? QStringLiteral("agro.sql") : QStringLiteral("lumivara.sql");
    execFile(db, QStringLiteral(GZ_SOURCE_DIR "/data/sql/") + schema);
    return db;
}

} // namespace gz::bench
