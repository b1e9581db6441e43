#include "data/rowstore.h"
#include "data/bigalloc.h"
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gz {

namespace {

constexpr size_t kBlock = kHugePage;
constexpr size_t kMaxVarint = 10; // the longest coded number: a rowid, a length
constexpr size_t kMaxRowid = kMaxVarint;
enum Tag : uint8_t { TNull, TInt8, TInt, TReal, TText, TBlob };

template <typename T>
void put(std::string& s, const T& v)
{
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T get(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void putInt(std::string& s, int64_t v)
{
    if (v >= -128 && v <= 127) {
        s.push_back(char(TInt8));
        s.push_back(char(int8_t(v)));
    } else {
        s.push_back(char(TInt));
        put(s, v);
    }
}

// Lengths and rowids are written 7 bits a byte, lowest first: a short text costs one byte
// more than its letters. Returns the bytes written (at most ten).
size_t putVarint(char* p, uint64_t v)
{
    size_t n = 0;
    while (v >= 0x80) {
        p[n++] = char(uint8_t(v) | 0x80);
        v >>= 7;
    }
    p[n++] = char(v);
    return n;
}

uint64_t getVarint(const char*& p)
{
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = uint8_t(*p++);
        v |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
}

size_t varintSize(uint64_t v)
{
    size_t k = 1;
    for (; v >= 0x80; v >>= 7)
        ++k;
    return k;
}

void putBytes(std::string& s, uint8_t tag, const char* data, size_t n)
{
    char head[1 + kMaxVarint];
    head[0] = char(tag);
    s.append(head, 1 + putVarint(head + 1, n));
    s.append(data, n);
}

// The rowid leads the row, zigzag-coded: most rowids take two or three bytes instead of
// eight, and a negative one (a row not yet stored) stays short too.
size_t putRowid(char* p, int64_t rowid)
{
    return putVarint(p, (uint64_t(rowid) << 1) ^ uint64_t(rowid >> 63));
}

int64_t getRowid(const char*& p)
{
    const uint64_t v = getVarint(p);
    return int64_t(v >> 1) ^ -int64_t(v & 1);
}

const char* skipRowid(const char* p)
{
    while (uint8_t(*p++) & 0x80) {
    }
    return p;
}

size_t getLength(const char*& p)
{
    return size_t(getVarint(p));
}

// The cell at p and the bytes it takes.
size_t cellSize(const char* p)
{
    const char* q = p;
    switch (uint8_t(*q++)) {
    case TNull: break;
    case TInt8: q += 1; break;
    case TInt:
    case TReal: q += 8; break;
    default: {
        const size_t n = getLength(q);
        q += n;
    }
    }
    return size_t(q - p);
}

void putValue(std::string& s, const QVariant& v)
{
    if (v.isNull()) {
        s.push_back(char(TNull));
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        putInt(s, v.toLongLong());
        break;
    case QMetaType::Double:
        s.push_back(char(TReal));
        put(s, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        putBytes(s, TBlob, b.constData(), size_t(b.size()));
        break;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        putBytes(s, TText, b.constData(), size_t(b.size()));
    }
    }
}

} // namespace

void RowStore::FreeBlock::operator()(char* p) const
{
    if (size >= kBlock)
        bigFree(p, size);
    else
        std::free(p);
}

void RowStore::reset(int ncols)
{
    m_ncols = ncols;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
}

void RowStore::shrink()
{
    m_rows.shrink_to_fit();
    // A full-size block was made whole at once; the part no row has reached goes back
    // to the system (it comes back, zeroed, when a later row is written there).
    if (!m_blocks.empty() && m_blockSize >= kBlock) {
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t base = reinterpret_cast<uintptr_t>(m_blocks.back().get());
        const uintptr_t from = (base + m_blockUsed + page - 1) & ~(page - 1);
        const uintptr_t end = base + m_blockSize;
        if (end > from)
            madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
    }
}

char* RowStore::room(size_t n)
{
    if (m_blocks.empty() || m_blockUsed + n > m_blockSize) {
        // Blocks grow from small to large, so a small table holds little memory.
        m_blockSize = std::max(std::min(kBlock, m_blockSize ? m_blockSize * 2 : size_t(4096)), n);
        // Only full-size blocks are mapped for huge pages: a smaller one would still hold
        // a whole huge page.
        char* block = static_cast<char*>(m_blockSize >= kBlock ? bigAllocate(m_blockSize) : std::malloc(m_blockSize));
        if (!block)
            throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
        // A full block is filled to its end: its pages are made in one call rather than
        // one fault each (where huge pages are not to be had, a fault per 4 KiB page is
        // most of what reading a large table costs the kernel). Only advice: a kernel
        // without it faults the pages in as before.
        if (m_blockSize >= kBlock)
            madvise(block, m_blockSize, MADV_POPULATE_WRITE);
#endif
        m_blocks.push_back(Block(block, FreeBlock {m_blockSize}));
        m_blockUsed = 0;
    }
    return m_blocks.back().get() + m_blockUsed;
}

int RowStore::place(const char* row, size_t n)
{
    m_rows.push_back(row);
    m_blockUsed += n;
    return size() - 1;
}

int RowStore::commit()
{
    const size_t n = m_scratch.size();
    char* p = room(n);
    std::memcpy(p, m_scratch.data(), n);
    return place(p, n);
}

void RowStore::startScratch(int64_t rowid)
{
    char id[kMaxRowid];
    m_scratch.assign(id, putRowid(id, rowid));
}

int RowStore::appendFromStatement(sqlite3_stmt* st, int firstCol, int64_t rowid)
{
    // The row is measured first and then written straight into its block: the cells are
    // not copied on the way, and SQLite is asked for each value once.
    m_source.resize(size_t(m_ncols));
    size_t n = kMaxRowid;
    for (int c = 0; c < m_ncols; ++c) {
        const int sc = firstCol + c;
        SourceCell& x = m_source[size_t(c)];
        x.type = sqlite3_column_type(st, sc);
        switch (x.type) {
        case SQLITE_NULL: n += 1; break;
        case SQLITE_INTEGER:
            x.i = sqlite3_column_int64(st, sc);
            n += x.i >= -128 && x.i <= 127 ? 2 : 9;
            break;
        case SQLITE_FLOAT:
            x.d = sqlite3_column_double(st, sc);
            n += 9;
            break;
        case SQLITE_BLOB:
            x.data = static_cast<const char*>(sqlite3_column_blob(st, sc));
            x.size = size_t(sqlite3_column_bytes(st, sc));
            n += 1 + varintSize(x.size) + x.size;
            break;
        default:
            x.data = reinterpret_cast<const char*>(sqlite3_column_text(st, sc));
            x.size = size_t(sqlite3_column_bytes(st, sc));
            n += 1 + varintSize(x.size) + x.size;
        }
    }
    char* const row = room(n);
    char* p = row + putRowid(row, rowid);
    for (const SourceCell& x : m_source) {
        switch (x.type) {
        case SQLITE_NULL: *p++ = char(TNull); break;
        case SQLITE_INTEGER:
            if (x.i >= -128 && x.i <= 127) {
                *p++ = char(TInt8);
                *p++ = char(int8_t(x.i));
            } else {
                *p++ = char(TInt);
                std::memcpy(p, &x.i, 8);
                p += 8;
            }
            break;
        case SQLITE_FLOAT:
            *p++ = char(TReal);
            std::memcpy(p, &x.d, 8);
            p += 8;
            break;
        default: {
            *p++ = char(x.type == SQLITE_BLOB ? TBlob : TText);
            p += putVarint(p, x.size);
            if (x.size)
                std::memcpy(p, x.data, x.size);
            p += x.size;
        }
        }
    }
    return place(row, size_t(p - row));
}

int RowStore::appendValues(const std::vector<QVariant>& values, int64_t rowid)
{
    startScratch(rowid);
    for (int c = 0; c < m_ncols; ++c)
        putValue(m_scratch, size_t(c) < values.size() ? values[size_t(c)] : QVariant());
    return commit();
}

int RowStore::appendEdited(int from, const std::vector<QVariant>& values, const std::vector<bool>& set,
                           int64_t rowid)
{
    startScratch(rowid);
    const char* p = skipRowid(m_rows[size_t(from)]);
    for (int c = 0; c < m_ncols; ++c) {
        const size_t n = cellSize(p);
        if (size_t(c) < set.size() && set[size_t(c)])
            putValue(m_scratch, values[size_t(c)]);
        else
            m_scratch.append(p, n);
        p += n;
    }
    return commit();
}

const char* RowStore::cell(int row, int col) const
{
    const char* p = skipRowid(m_rows[size_t(row)]);
    for (int c = 0; c < col; ++c)
        p += cellSize(p);
    return p;
}

int64_t RowStore::rowid(int row) const
{
    const char* p = m_rows[size_t(row)];
    return getRowid(p);
}

QVariant RowStore::value(int row, int col) const
{
    const char* p = cell(row, col);
    switch (uint8_t(*p++)) {
    case TNull:
        return QVariant();
    case TInt8:
        return QVariant(qlonglong(int8_t(*p)));
    case TInt:
        return QVariant(qlonglong(get<int64_t>(p)));
    case TReal:
        return QVariant(get<double>(p));
    case TBlob: {
        const size_t n = getLength(p);
        return QVariant(QByteArray(p, qsizetype(n)));
    }
    default: {
        const size_t n = getLength(p);
        return QVariant(QString::fromUtf8(p, qsizetype(n)));
    }
    }
}

bool RowStore::number(int row, int col, double& out, bool& isNull) const
{
    const char* p = cell(row, col);
    isNull = false;
    switch (uint8_t(*p++)) {
    case TNull: isNull = true; return false;
    case TInt8: out = double(int8_t(*p)); return true;
    case TInt: out = double(get<int64_t>(p)); return true;
    case TReal: out = get<double>(p); return true;
    default: return false;
    }
}

bool RowStore::isNull(int row, int col) const
{
    return uint8_t(*cell(row, col)) == TNull;
}

bool RowStore::sameCell(int a, int b, int col) const
{
    const char* p = cell(a, col);
    const char* q = cell(b, col);
    const size_t n = cellSize(p);
    return n == cellSize(q) && std::memcmp(p, q, n) == 0;
}

int RowStore::bindCell(sqlite3_stmt* st, int index, int row, int col) const
{
    const char* p = cell(row, col);
    switch (uint8_t(*p++)) {
    case TNull: return sqlite3_bind_null(st, index);
    case TInt8: return sqlite3_bind_int64(st, index, int8_t(*p));
    case TInt: return sqlite3_bind_int64(st, index, get<int64_t>(p));
    case TReal: return sqlite3_bind_double(st, index, get<double>(p));
    case TBlob: {
        const size_t n = getLength(p);
        return sqlite3_bind_blob64(st, index, p, sqlite3_uint64(n), SQLITE_STATIC);
    }
    default: {
        const size_t n = getLength(p);
        return sqlite3_bind_text64(st, index, p, sqlite3_uint64(n), SQLITE_STATIC, SQLITE_UTF8);
    }
    }
}

} // namespace gz
