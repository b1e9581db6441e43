#include "data/rowwriter.h"
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace gz {

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

void RowWriter::setTable(const QString& table, const QStringList& columns)
{
    clear();
    m_table = table;
    m_quotedTable = quoteIdentifier(table);
    m_quoted.clear();
    m_idCol = -1;
    for (const QString& c : columns) {
        if (m_idCol < 0 && c.compare(u"id"_s, Qt::CaseInsensitive) == 0)
            m_idCol = int(m_quoted.size());
        m_quoted << quoteIdentifier(c);
    }
}

void RowWriter::clear()
{
    m_statements.clear();
    m_whereAll.clear();
}

Statement& RowWriter::prepared(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<Statement>(*m_conn, sql)).first;
    it->second->reset();
    return *it->second;
}

const QString& RowWriter::whereAll()
{
    if (m_whereAll.isEmpty()) {
        m_whereAll = u" where rowid = ?"_s;
        for (const QString& c : m_quoted)
            m_whereAll += u" and "_s + c + u" is ?"_s;
    }
    return m_whereAll;
}

void RowWriter::bind(Statement& st, int index, int row, int col)
{
    const int rc = m_store.bindCell(st.handle(), index, row, col);
    if (rc != SQLITE_OK)
        m_conn->fail(rc, sqlite3_sql(st.handle()));
}

void RowWriter::bindWhereAll(Statement& st, int first, int orig)
{
    sqlite3_bind_int64(st.handle(), first, m_store.rowid(orig));
    for (int c = 0; c < int(m_quoted.size()); ++c)
        bind(st, first + 1 + c, orig, c);
}

int RowWriter::reread(int64_t rowid, int orig)
{
    const bool byId = orig >= 0 && m_idCol >= 0;
    Statement& st = prepared(u"select rowid, * from "_s + m_quotedTable + u" where rowid = ?"_s
                             + (byId ? u" and "_s + m_quoted[m_idCol] + u" is ?"_s : QString()));
    sqlite3_bind_int64(st.handle(), 1, rowid);
    if (byId)
        bind(st, 2, orig, m_idCol);
    if (!st.step())
        return -1;
    const bool sameColumns = sqlite3_column_count(st.handle()) - 1 == m_store.columns();
    const int row = sameColumns ? m_store.appendFromStatement(st.handle(), 1, rowid) : -1;
    st.reset(); // a statement left on a row keeps the file locked against other programs
    if (!sameColumns)
        throw DbError(u"Tabela %1 ma inne kolumny niż odczytane"_s.arg(m_table), QString::fromUtf8(sqlite3_sql(st.handle())));
    return row;
}

int RowWriter::insert(const std::vector<QVariant>& values, const std::vector<bool>& set)
{
    QStringList names, marks;
    std::vector<size_t> cols;
    for (size_t c = 0; c < set.size(); ++c) {
        if (!set[c])
            continue;
        names << m_quoted[qsizetype(c)];
        marks << u"?"_s;
        cols.push_back(c);
    }
    const QString sql = names.isEmpty()
        ? u"insert into "_s + m_quotedTable + u" default values"_s
        : u"insert into "_s + m_quotedTable + u" ("_s + names.join(u", "_s) + u") values ("_s + marks.join(u", "_s)
            + u')';
    // The insert and its read-back stand or fall together: a failure leaves no row behind.
    Savepoint sp(*m_conn);
    Statement& st = prepared(sql);
    for (size_t i = 0; i < cols.size(); ++i)
        st.bind(int(i) + 1, values[cols[i]]);
    st.step();
    const int row = reread(sqlite3_last_insert_rowid(m_conn->handle()));
    if (row < 0)
        throw DbError(u"Dodany wiersz nie został odczytany z tabeli %1."_s.arg(m_table), sql);
    sp.release();
    return row;
}

bool RowWriter::update(int orig, int cur)
{
    QString sql = u"update "_s + m_quotedTable + u" set "_s;
    std::vector<int> changed;
    for (int c = 0; c < int(m_quoted.size()); ++c) {
        if (m_store.sameCell(orig, cur, c))
            continue;
        if (!changed.empty())
            sql += u", "_s;
        sql += m_quoted[c] + u" = ?"_s;
        changed.push_back(c);
    }
    if (changed.empty())
        return true;
    Statement& st = prepared(sql + whereAll());
    for (size_t i = 0; i < changed.size(); ++i)
        bind(st, int(i) + 1, cur, changed[i]);
    bindWhereAll(st, int(changed.size()) + 1, orig);
    st.step();
    return st.changes() == 1;
}

bool RowWriter::remove(int orig)
{
    Statement& st = prepared(u"delete from "_s + m_quotedTable + whereAll());
    bindWhereAll(st, 1, orig);
    st.step();
    return st.changes() == 1;
}

} // namespace gz
