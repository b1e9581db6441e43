#pragma once
#include "data/dberror.h"
#include "data/filter.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QHash>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace gz {

class Connection;
class Statement;

// Declared type of a column; decides how its stored value maps to a QVariant.
enum class ColType : uint8_t { Integer, Real, Text, Date, DateTime, Boolean, Other };

// A named, shared, in-memory dataset over one table: all rows of its statement are read
// on open and kept in memory; the windows walk, filter and change them; changes are
// written at once (immediate) or kept pending until ApplyUpdates (cached).
// Writes find the row by its rowid and by every value read, so a row changed behind the
// program's back is refused rather than overwritten.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum Kind { Query, Table };
    enum WriteMode { Cached, Immediate };
    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };

    struct Options {
        QString orderBy;              // in-memory order by this column, if set
        bool orderOnOpenOnly = false; // sorted when read; a stored row keeps its place until the next open
        bool filterCaseInsensitive = false;
        bool filterNoPartial = false; // a trailing '*' in a filter text is then an ordinary character
    };

    Dataset(const QString& name, Connection* conn, Kind kind, const QString& statementOrTable,
            WriteMode mode, Options options, QObject* parent = nullptr);
    Dataset(const QString& name, Connection* conn, Kind kind, const QString& statementOrTable,
            WriteMode mode, QObject* parent = nullptr)
        : Dataset(name, conn, kind, statementOrTable, mode, Options {}, parent) {}
    ~Dataset() override;

    const QString& name() const { return m_name; }
    WriteMode writeMode() const { return m_mode; }
    Kind kind() const { return m_kind; }
    const QString& tableName() const { return m_table; }
    QString statement() const { return m_sql; }

    // open / close
    void Open();
    void Close();
    bool Active() const { return m_state != dsInactive; }
    void setActive(bool on) { on ? Open() : Close(); }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == dsEdit || m_state == dsInsert; }
    bool modified() const; // a value of the row being edited was changed

    // walking; positions count the rows visible under the filter
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecordCount() const;
    int recNo() const { return m_cur; }   // -1 when empty
    void moveTo(int pos);                 // stores or drops an edited row first
    bool isEmpty() const { return RecordCount() == 0; }

    // columns, matched without regard to letter case
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const; // -1 if absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    ColType fieldType(int col) const;
    int fieldCount() const { return int(m_cols.size()); }

    // values of the current row
    QVariant value(const QString& name) const;
    QVariant value(int col) const;
    void setValue(const QString& name, const QVariant& v);
    void setValue(int col, const QVariant& v);
    QString displayText(const QString& name) const;
    // values of any visible row, for grids and printouts
    QVariant valueAt(int pos, int col) const;
    QString displayTextAt(int pos, int col) const;

    // editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void ApplyUpdates();
    void CancelUpdates();
    int pendingCount() const { return int(m_pending.size()); }

    // filter: "column = 12" or "column = 'text'"
    void setFilter(const QString& text);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // Filters to the rows whose column equals value, as the filter "column = value" would,
    // and turns the filter on. Served by an equality index on the column, built on first
    // use and kept current, so that a large link table is narrowed to one owner at once.
    void restrictTo(const QString& column, const QVariant& value);

    // replacing the statement closes the dataset; Open runs the new text
    void setStatement(const QString& sql, const QVariantMap& params = {});

    // display helpers shared with the windows
    static QString formatForDisplay(const QVariant& v, ColType type);

signals:
    void aboutToReset();
    void reset();                 // opened, closed, refiltered, reloaded
    void rowAboutToBeInserted(int pos);
    void rowInserted(int pos);
    void rowAboutToBeRemoved(int pos);
    void rowRemoved(int pos);
    void rowChanged(int pos);     // values of a visible row changed
    void currentChanged(int pos); // a different row became current
    void stateChanged(gz::Dataset::State state);

private:
    struct Column {
        QString name;
        QString key; // lower case
        ColType type;
    };
    // Rows are held packed, one after another in large blocks: a tag byte per cell, then
    // its value (whole numbers in 1 or 8 bytes, reals in 8, text as UTF-8 with its length),
    // with the rowid in front. Rows are never changed in place: a changed row is appended
    // anew, so the values as read stay available for the where-all check.
    class Store
    {
    public:
        void reset(int ncols);
        int size() const { return int(m_rows.size()); }
        int appendFromStatement(sqlite3_stmt* st, int firstCol, int ncols, int64_t rowid);
        int appendValues(const std::vector<QVariant>& raw, int64_t rowid);
        QVariant raw(int row, int col) const;
        // A cell stored as a number gives it; false for any other cell.
        bool number(int row, int col, double& out, bool& isNull) const;
        int64_t rowid(int row) const;
        bool sameCell(int a, int b, int col) const; // the same stored form
        void bindCell(sqlite3_stmt* st, int index, int row, int col) const;
        void shrink() { m_rows.shrink_to_fit(); }

    private:
        const char* cell(int row, int col) const;
        int commit(); // moves the row in m_scratch into a block
        int m_ncols = 0;
        std::vector<const char*> m_rows;
        struct FreeBlock {
            size_t mapped = 0; // a mapped block's size; 0 for one from malloc
            void operator()(char* p) const;
        };
        using Block = std::unique_ptr<char, FreeBlock>;
        static Block allocateBlock(size_t size);
        std::vector<Block> m_blocks;
        size_t m_blockUsed = 0, m_blockSize = 0;
        std::string m_scratch;
    };
    struct Pending {
        enum Kind { Ins, Upd, Del } kind;
        int cur;  // storage row with the values to write
        int orig; // storage row as read (Upd, Del)
        int pos;  // place in m_rows when deleted, to restore on CancelUpdates
    };

    void requireActive() const;
    void requireEditing() const;
    const std::vector<int>& vis() const { return m_filtered ? m_vis : m_rows; }
    int currentId() const;
    void setCurrent(int pos, bool force = false);
    void checkBrowseMode();
    void beginNew(int pos);
    void finishEdit(); // back to browse
    QVariant toQt(const QVariant& raw, ColType t) const;
    QVariant toRaw(const QVariant& v, ColType t) const;
    QVariant rawCurrent(int col) const;
    bool matchesFilter(int id) const;
    void rebuildView();
    void applyFilter(); // after a change of the filter: the view again, the first row current
    // equality indexes, one per column and kind of filter
    struct ColumnIndex {
        int col;
        FilterSpec::Kind kind;
        EqualityIndex index;
    };
    ColumnIndex& indexFor(int col, FilterSpec::Kind kind);
    uint64_t indexKey(const ColumnIndex& ix, int id) const;
    void liveAdded(int id);   // a storage row became one of the dataset's rows
    void liveRemoved(int id); // ... or stopped being one
    std::vector<std::unique_ptr<ColumnIndex>> m_indexes;
    mutable std::vector<int, BigAllocator<int>> m_posOf; // storage id -> place in m_rows; checked on use
    void replaceId(int oldId, int newId);
    int rowsIndexOf(int id) const;
    void placeByOrder(int id);

    // SQL
    void writeInsert(int bufId, int& outId);
    void writeUpdate(int origId, int newId);
    void writeDelete(int origId);
    void bindWhereAll(Statement& st, int firstIndex, int origId) const;
    int readBack(int64_t rowid);
    const QString& whereAllSql();
    QString m_whereAll;
    Statement& prepared(const QString& sql);
    std::unordered_map<QString, std::unique_ptr<Statement>> m_statements;

    QString m_name;
    Connection* m_conn;
    Kind m_kind;
    QString m_sql;
    QString m_table;
    QVariantMap m_params;
    WriteMode m_mode;
    Options m_opt;
    int m_orderCol = -1;

    std::vector<Column> m_cols;
    QHash<QString, int> m_colIndex;
    Store m_store;
    std::vector<int> m_rows; // storage ids in dataset order; -1 for a row being inserted
    std::vector<int> m_vis;  // the same under the filter
    int m_cur = -1;
    bool m_eof = true, m_bof = true;
    State m_state = dsInactive;

    std::vector<QVariant> m_buf; // values of the row being edited, in storage form
    std::vector<bool> m_changed;
    int m_editId = -1;           // storage row being edited (-1 when inserting)

    std::vector<Pending> m_pending;

    QString m_filterText;
    bool m_filtered = false;
    FilterSpec m_filterSpec;
    bool m_filterParsed = false; // m_filterSpec states m_filterText
    int m_filterCol = -1;
};

} // namespace gz
