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
    [[noreturn]] void fail() const;
    [[noreturn]] void fail(int rc) const;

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
    bool step(); // true while a row is there
    void reset();
    sqlite3_stmt* handle() const { return m_st; }
    int changes() const { return sqlite3_changes(m_conn.handle()); }

private:
    const Connection& m_conn;
    sqlite3_stmt* m_st = nullptr;
};

// Commits when the scope ends normally, rolls back when an error is in flight.
class Transaction
{
public:
    explicit Transaction(Connection& c);
    ~Transaction() noexcept(false); // a failed commit throws when no error is in flight
    void commit();

private:
    Connection& m_conn;
    int m_uncaught;
    bool m_done = false;
};

} // namespace gz
