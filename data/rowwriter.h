#pragma once
#include "data/rowstore.h"
#include "data/sqlite.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gz {

// Writes a dataset's rows to its table. A change finds its row by the rowid and by every
// value as it was read ("where-all"), each compared and bound exactly as stored: a row
// that another program changed or deleted is not matched, so it is never overwritten.
// Only the cells that differ are written.
class RowWriter
{
public:
    RowWriter(Connection* conn, RowStore& store) : m_conn(conn), m_store(store) {}

    // The table and the columns as read; forgets the prepared statements.
    void setTable(const QString& table, const QStringList& columns);
    void clear();

    // Adds a row holding the values marked in `set` (the table's defaults and keys give
    // the others) and reads it back into the store: the new storage row. Throws DbError.
    int insert(const std::vector<QVariant>& values, const std::vector<bool>& set);
    // The table's row `orig` (as read) takes the cells in which `cur` differs. False when
    // the table no longer holds that row as read. Throws DbError for other refusals.
    bool update(int orig, int cur);
    bool remove(int orig);
    // The table's row as it is now, read into the store: its storage row, -1 when gone.
    // With `orig` (a row as read) the row must also keep orig's `id`, where the table has
    // that column: a rowid SQLite gave again to a new row does not make it the same row.
    int reread(int64_t rowid, int orig = -1);

private:
    Statement& prepared(const QString& sql);
    const QString& whereAll();
    void bind(Statement& st, int index, int row, int col);
    void bindWhereAll(Statement& st, int first, int orig);

    Connection* m_conn;
    RowStore& m_store;
    QString m_table;
    QString m_quotedTable;
    QStringList m_quoted; // the columns, quoted
    QString m_whereAll;
    int m_idCol = -1; // the column `id`, which names a row beside its rowid
    // Writes of one dataset repeat the same few statements: each is prepared once.
    std::unordered_map<QString, std::unique_ptr<Statement>> m_statements;
};

QString quoteIdentifier(const QString& name);

} // namespace gz
