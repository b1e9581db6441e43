#pragma once
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace gz {

// The rows of a dataset, held packed one after another in large blocks: the rowid (in
// one to ten bytes), then per cell a tag byte and its value (whole numbers in 1 or 8 bytes, reals in 8, text and
// bytes as stored, with their length). A row is never changed in place: a changed row is
// appended anew, so the values as read stay available for the where-all check, and a
// row number stays valid for as long as the store lives.
class RowStore
{
public:
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    RowStore(RowStore&&) noexcept = default;
    RowStore& operator=(RowStore&&) noexcept = default;

    void reset(int ncols); // empty, for rows of ncols cells
    int columns() const { return m_ncols; }
    int size() const { return int(m_rows.size()); }
    void shrink(); // after the last row of a read: spare memory goes back

    // Appends a row and returns its number.
    int appendFromStatement(sqlite3_stmt* st, int firstCol, int64_t rowid); // the statement's current row
    int appendValues(const std::vector<QVariant>& values, int64_t rowid);    // null, qlonglong, double, QByteArray, text
    // Row `from` with the cells marked in `set` replaced by `values`; the others are
    // copied byte for byte.
    int appendEdited(int from, const std::vector<QVariant>& values, const std::vector<bool>& set, int64_t rowid);

    int64_t rowid(int row) const;
    QVariant value(int row, int col) const; // as stored: null, qlonglong, double, QString, QByteArray
    // A cell stored as a number gives it; false for any other cell (isNull tells a null).
    bool number(int row, int col, double& out, bool& isNull) const;
    bool isNull(int row, int col) const;
    bool sameCell(int a, int b, int col) const; // the same stored form, byte for byte
    // Binds the cell to a statement parameter exactly as stored; the bytes stay in the
    // store, which outlives the statement's step. Returns SQLite's result code.
    int bindCell(sqlite3_stmt* st, int index, int row, int col) const;

private:
    const char* cell(int row, int col) const;
    char* room(size_t n);                    // a place for up to n bytes in the last block
    int place(const char* row, size_t n);    // the row written there takes its n bytes
    int commit();                            // moves the row in m_scratch into a block
    void startScratch(int64_t rowid);
    int m_ncols = 0;
    std::vector<const char*> m_rows;
    struct FreeBlock {
        size_t size = 0;
        void operator()(char* p) const;
    };
    using Block = std::unique_ptr<char, FreeBlock>;
    std::vector<Block> m_blocks;
    size_t m_blockUsed = 0, m_blockSize = 0;
    std::string m_scratch;
    struct SourceCell {
        int type = 0;
        int64_t i = 0;
        double d = 0;
        const char* data = nullptr;
        size_t size = 0;
    };
    std::vector<SourceCell> m_source; // the statement's row, measured before it is written
};

} // namespace gz
