#include "data/sqlite.h"
#include <QByteArray>

using namespace Qt::Literals::StringLiterals;

namespace gz {

void Connection::open(const QString& path)
{
    close();
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file is reported, not replaced by an empty one.
    // A connection is used by one thread at a time (at start the documents' rows may be
    // read on a worker while nothing else uses that file), so SQLite need not lock per call.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(msg + u": "_s + path);
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    // Another program holding the file briefly should not fail a save at once.
    sqlite3_busy_timeout(m_db, 500);
}

void Connection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::fail(const char* statement) const
{
    if (!m_db)
        throw DbError(u"Brak połączenia z bazą danych"_s, QString::fromUtf8(statement));
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromUtf8(statement),
                  sqlite3_extended_errcode(m_db));
}

void Connection::fail(int rc, const char* statement) const
{
    if (m_db && sqlite3_errcode(m_db) == rc)
        fail(statement);
    throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(statement), rc);
}

void Connection::exec(const char* sql)
{
    if (!m_db)
        fail();
    char* err = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        throw DbError(msg, QString::fromUtf8(sql), sqlite3_extended_errcode(m_db));
    }
}

Statement::Statement(const Connection& c, const QString& sql) : m_conn(c)
{
    if (!c.isOpen())
        c.fail();
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(c.handle(), utf8.constData(), int(utf8.size()), &m_st, nullptr) != SQLITE_OK)
        c.fail(utf8.constData());
}

void Statement::bind(int index, const QVariant& v)
{
    int rc;
    if (v.isNull()) {
        rc = sqlite3_bind_null(m_st, index);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(m_st, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_st, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(m_st, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(m_st, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_conn.fail(rc, sqlite3_sql(m_st));
}

void Statement::bind(const QString& name, const QVariant& v)
{
    const QByteArray n = name.toUtf8();
    const int idx = sqlite3_bind_parameter_index(m_st, n.constData());
    if (idx == 0)
        throw DbError(u"Nieznany parametr: "_s + name, QString::fromUtf8(sqlite3_sql(m_st)));
    bind(idx, v);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_st); // keeps the message of the failed step
    m_conn.fail(sqlite3_sql(m_st));
}

void Statement::reset()
{
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

Transaction::Transaction(Connection& c) : m_conn(c)
{
    m_conn.exec("BEGIN IMMEDIATE");
}

void Transaction::commit()
{
    m_conn.exec("COMMIT"); // a refused commit leaves the transaction open for the rollback
    m_done = true;
}

Transaction::~Transaction()
{
    if (!m_done && m_conn.handle())
        sqlite3_exec(m_conn.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

Savepoint::Savepoint(Connection& c) : m_conn(c), m_outer(c.handle() && sqlite3_get_autocommit(c.handle()))
{
    m_conn.exec(m_outer ? "BEGIN IMMEDIATE" : "SAVEPOINT gz_write");
}

void Savepoint::release()
{
    m_conn.exec(m_outer ? "COMMIT" : "RELEASE gz_write");
    m_done = true;
}

Savepoint::~Savepoint()
{
    if (m_done || !m_conn.handle())
        return;
    sqlite3_exec(m_conn.handle(), m_outer ? "ROLLBACK" : "ROLLBACK TO gz_write; RELEASE gz_write", nullptr, nullptr,
                 nullptr);
}

} // namespace gz
