#pragma once
#include "data/dberror.h"
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace gz {

// Thin RAII wrappers over the SQLite C API. Every failure becomes a DbError
// with SQLite's own message.
class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file for reading and writing; never creates one.
    void open(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    void exec(const char* sql);
    // Throws SQLite's message for the last failure (rc: the failed call's result code),
    // recording the statement that failed.
    [[noreturn]] void fail(const char* statement = nullptr) const;
    [[noreturn]] void fail(int rc, const char* statement = nullptr) const;

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

class Statement
{
public:
    Statement(const Connection& c, const QString& sql);
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds a typed value: null, whole number, real, text (UTF-8), bytes.
    void bind(int index, const QVariant& v);
    void bind(const QString& name, const QVariant& v);
    bool step(); // true while a row is there; a failure resets the statement and throws
    void reset(); // also ends the read the statement holds: reset as soon as its rows are read
    sqlite3_stmt* handle() const { return m_st; }
    int changes() const { return sqlite3_changes(m_conn.handle()); }

private:
    const Connection& m_conn;
    sqlite3_stmt* m_st = nullptr;
};

// A write transaction: commit() stores it; leaving the scope without a commit (an
// error, a failed commit) rolls it back. The destructor never throws.
class Transaction
{
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_conn;
    bool m_done = false;
};

// Writes that stand or fall together: a savepoint inside a transaction, a transaction
// of its own outside one. release() keeps what was done since it began; leaving the
// scope without it undoes all of it. The destructor never throws.
class Savepoint
{
public:
    explicit Savepoint(Connection& c);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();
    bool released() const { return m_done; }

private:
    Connection& m_conn;
    bool m_outer; // began a transaction of its own
    bool m_done = false;
};

} // namespace gz
