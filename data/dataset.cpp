#include "data/dataset.h"
#include "data/sqlite.h"
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {

// The wait cursor while the data layer works, where there is a screen to show it on.
class WaitCursor
{
public:
    WaitCursor() : m_on(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_on;
};

ColType typeFromDecl(const char* decl)
{
    if (!decl)
        return ColType::Other;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.startsWith("DATETIME") || d.startsWith("TIMESTAMP"))
        return ColType::DateTime;
    if (d.startsWith("DATE"))
        return ColType::Date;
    if (d.startsWith("BOOL"))
        return ColType::Boolean;
    if (d.contains("INT"))
        return ColType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return ColType::Text;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") || d.contains("DEC")
        || d.contains("MONEY") || d.contains("CURR"))
        return ColType::Real;
    return ColType::Other;
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return u'"' + q + u'"';
}

// Digits at s[from..from+n), or -1.
int digits(const QString& s, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Dates are stored as ISO-8601 text; the usual forms are read directly, which is much
// faster than the general parser, and anything else goes to it.
QDate parseDate(const QString& s)
{
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime parseDateTime(const QString& s)
{
    if ((s.size() == 19 || s.size() == 10) && s[4] == u'-' && s[7] == u'-') {
        const QDate d = parseDate(s);
        if (s.size() == 10 && d.isValid())
            return QDateTime(d, QTime(0, 0));
        if ((s[10] == u'T' || s[10] == u' ') && s[13] == u':' && s[16] == u':') {
            const int h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
            if (d.isValid() && h >= 0 && mi >= 0 && se >= 0 && QTime::isValid(h, mi, se))
                return QDateTime(d, QTime(h, mi, se));
        }
    }
    QString t = s;
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = parseDate(s);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QVariant typedNull(ColType t)
{
    switch (t) {
    case ColType::Integer: return QVariant(QMetaType::fromType<qlonglong>());
    case ColType::Real: return QVariant(QMetaType::fromType<double>());
    case ColType::Date: return QVariant(QMetaType::fromType<QDate>());
    case ColType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case ColType::Boolean: return QVariant(QMetaType::fromType<bool>());
    case ColType::Text: return QVariant(QMetaType::fromType<QString>());
    case ColType::Other: break;
    }
    return QVariant();
}

// Ordering of two values for the in-memory order of a dataset.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const int ta = a.metaType().id(), tb = b.metaType().id();
    const bool na = ta == QMetaType::LongLong || ta == QMetaType::Double;
    const bool nb = tb == QMetaType::LongLong || tb == QMetaType::Double;
    if (na && nb) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (na != nb)
        return na ? -1 : 1;
    return QString::localeAwareCompare(a.toString(), b.toString());
}

} // namespace

// ---------------------------------------------------------------- Store

namespace {
constexpr size_t kBlock = size_t(2) << 20;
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
// Lengths are written 7 bits a byte, so a short text costs one byte more than its letters.
void putBytes(std::string& s, uint8_t tag, const char* data, uint32_t n)
{
    s.push_back(char(tag));
    uint32_t v = n;
    while (v >= 0x80) {
        s.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    s.push_back(char(v));
    s.append(data, n);
}
uint32_t getLength(const char*& p)
{
    uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = uint8_t(*p++);
        v |= uint32_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
}
} // namespace

void Dataset::Store::FreeBlock::operator()(char* p) const
{
    if (mapped)
        munmap(p, mapped);
    else
        std::free(p);
}

Dataset::Store::Block Dataset::Store::allocateBlock(size_t size)
{
    // Full-size blocks are mapped on a huge-page boundary and marked for huge pages where
    // the system offers them: a large table then costs a few page faults instead of
    // thousands. Not zeroed by us: every byte is written before it is read.
    if (size == kBlock) {
        void* raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
            const uintptr_t aligned = (start + kBlock - 1) & ~uintptr_t(kBlock - 1);
            if (aligned > start)
                munmap(raw, aligned - start);
            if (const uintptr_t tail = start + 2 * kBlock - (aligned + kBlock))
                munmap(reinterpret_cast<void*>(aligned + kBlock), tail);
#ifdef MADV_HUGEPAGE
            madvise(reinterpret_cast<void*>(aligned), kBlock, MADV_HUGEPAGE);
#endif
            return Block(reinterpret_cast<char*>(aligned), FreeBlock {kBlock});
        }
    }
    return Block(static_cast<char*>(std::malloc(size)), FreeBlock {0});
}

void Dataset::Store::reset(int ncols)
{
    m_ncols = ncols;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_blocks.clear();
    m_blockUsed = m_blockSize = 0;
}

int Dataset::Store::commit()
{
    const size_t n = m_scratch.size();
    if (m_blocks.empty() || m_blockUsed + n > m_blockSize) {
        // Blocks grow from small to large, so a small table holds little memory.
        m_blockSize = std::max(std::min(kBlock, m_blockSize ? m_blockSize * 2 : size_t(4096)), n);
        m_blocks.push_back(allocateBlock(m_blockSize));
        m_blockUsed = 0;
    }
    char* p = m_blocks.back().get() + m_blockUsed;
    std::memcpy(p, m_scratch.data(), n);
    m_blockUsed += n;
    m_rows.push_back(p);
    return size() - 1;
}

int Dataset::Store::appendFromStatement(sqlite3_stmt* st, int firstCol, int ncols, int64_t rowid)
{
    m_scratch.clear();
    put(m_scratch, rowid);
    for (int c = 0; c < ncols; ++c) {
        const int sc = firstCol + c;
        switch (sqlite3_column_type(st, sc)) {
        case SQLITE_NULL:
            m_scratch.push_back(char(TNull));
            break;
        case SQLITE_INTEGER:
            putInt(m_scratch, sqlite3_column_int64(st, sc));
            break;
        case SQLITE_FLOAT:
            m_scratch.push_back(char(TReal));
            put(m_scratch, sqlite3_column_double(st, sc));
            break;
        case SQLITE_BLOB: {
            const char* b = static_cast<const char*>(sqlite3_column_blob(st, sc));
            putBytes(m_scratch, TBlob, b, uint32_t(sqlite3_column_bytes(st, sc)));
            break;
        }
        default: {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, sc));
            putBytes(m_scratch, TText, s, uint32_t(sqlite3_column_bytes(st, sc)));
        }
        }
    }
    return commit();
}

int Dataset::Store::appendValues(const std::vector<QVariant>& raw, int64_t rowid)
{
    m_scratch.clear();
    put(m_scratch, rowid);
    for (const QVariant& v : raw) {
        if (v.isNull()) {
            m_scratch.push_back(char(TNull));
        } else if (v.metaType().id() == QMetaType::LongLong) {
            putInt(m_scratch, v.toLongLong());
        } else if (v.metaType().id() == QMetaType::Double) {
            m_scratch.push_back(char(TReal));
            put(m_scratch, v.toDouble());
        } else if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            putBytes(m_scratch, TBlob, b.constData(), uint32_t(b.size()));
        } else {
            const QByteArray b = v.toString().toUtf8();
            putBytes(m_scratch, TText, b.constData(), uint32_t(b.size()));
        }
    }
    return commit();
}

const char* Dataset::Store::cell(int row, int col) const
{
    const char* p = m_rows[size_t(row)] + sizeof(int64_t);
    for (int c = 0; c < col; ++c) {
        switch (uint8_t(*p++)) {
        case TNull: break;
        case TInt8: p += 1; break;
        case TInt:
        case TReal: p += 8; break;
        default: {
            const uint32_t n = getLength(p);
            p += n;
        }
        }
    }
    return p;
}

namespace {
size_t cellSize(const char* p)
{
    const char* q = p;
    switch (uint8_t(*q++)) {
    case TNull: break;
    case TInt8: q += 1; break;
    case TInt:
    case TReal: q += 8; break;
    default: {
        const uint32_t n = getLength(q);
        q += n;
    }
    }
    return size_t(q - p);
}
} // namespace

bool Dataset::Store::sameCell(int a, int b, int col) const
{
    const char* p = cell(a, col);
    const char* q = cell(b, col);
    const size_t n = cellSize(p);
    return n == cellSize(q) && std::memcmp(p, q, n) == 0;
}

void Dataset::Store::bindCell(sqlite3_stmt* st, int index, int row, int col) const
{
    // The block outlives the statement's step, so the bytes need no copy.
    const char* p = cell(row, col);
    int rc;
    switch (uint8_t(*p++)) {
    case TNull: rc = sqlite3_bind_null(st, index); break;
    case TInt8: rc = sqlite3_bind_int64(st, index, int8_t(*p)); break;
    case TInt: rc = sqlite3_bind_int64(st, index, get<int64_t>(p)); break;
    case TReal: rc = sqlite3_bind_double(st, index, get<double>(p)); break;
    case TBlob: {
        const uint32_t n = getLength(p);
        rc = sqlite3_bind_blob(st, index, p, int(n), SQLITE_STATIC);
        break;
    }
    default: {
        const uint32_t n = getLength(p);
        rc = sqlite3_bind_text(st, index, p, int(n), SQLITE_STATIC);
    }
    }
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

bool Dataset::Store::number(int row, int col, double& out, bool& isNull) const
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

int64_t Dataset::Store::rowid(int row) const
{
    return get<int64_t>(m_rows[size_t(row)]);
}

QVariant Dataset::Store::raw(int row, int col) const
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
        const uint32_t n = getLength(p);
        return QVariant(QByteArray(p, qsizetype(n)));
    }
    default: {
        const uint32_t n = getLength(p);
        return QVariant(QString::fromUtf8(p, qsizetype(n)));
    }
    }
}

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(const QString& name, Connection* conn, Kind kind, const QString& statementOrTable,
                 WriteMode mode, Options options, QObject* parent)
    : QObject(parent), m_name(name), m_conn(conn), m_kind(kind), m_mode(mode), m_opt(std::move(options))
{
    setObjectName(name);
    if (kind == Table) {
        m_table = statementOrTable;
        m_sql = u"select * from "_s + quoteIdent(statementOrTable);
    } else {
        setStatement(statementOrTable);
    }
}

Dataset::~Dataset() = default;

void Dataset::setStatement(const QString& sql, const QVariantMap& params)
{
    Close();
    static const QRegularExpression re(uR"(^\s*select\s+\*\s+from\s+("[^"]+"|\w+)(.*)$)"_s,
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        throw DbError(u"Nieobsługiwane zapytanie: "_s + sql);
    QString t = m.captured(1);
    if (t.startsWith(u'"'))
        t = t.mid(1, t.size() - 2).replace(u"\"\""_s, u"\""_s);
    m_table = t;
    m_sql = sql;
    m_params = params;
}

void Dataset::requireActive() const
{
    if (m_state == dsInactive)
        throw DbError(u"Zbiór danych %1 nie jest otwarty"_s.arg(m_name));
}

void Dataset::requireEditing() const
{
    requireActive();
    if (!isEditing())
        throw DbError(u"Zbiór danych %1 nie jest w trybie edycji ani wstawiania"_s.arg(m_name));
}

void Dataset::Open()
{
    if (Active())
        return;
    WaitCursor wait;
    if (!m_conn || !m_conn->isOpen())
        throw DbError(u"Brak połączenia z bazą danych (%1)"_s.arg(m_name));
    // rowid is read beside the values: every write finds its row by it.
    static const QRegularExpression star(u"^\\s*select\\s+\\*"_s, QRegularExpression::CaseInsensitiveOption);
    QString sql = m_sql;
    sql.replace(star, u"select rowid, *"_s);
    Statement st(*m_conn, sql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        st.bind(it.key().startsWith(u':') ? it.key() : u':' + it.key(), it.value());

    const int n = sqlite3_column_count(st.handle()) - 1;
    m_cols.clear();
    m_colIndex.clear();
    for (int c = 0; c < n; ++c) {
        Column col;
        col.name = QString::fromUtf8(sqlite3_column_name(st.handle(), c + 1));
        col.key = col.name.toLower();
        col.type = typeFromDecl(sqlite3_column_decltype(st.handle(), c + 1));
        m_colIndex.insert(col.key, c);
        m_cols.push_back(std::move(col));
    }
    m_store.reset(n);
    m_rows.clear();
    m_pending.clear();
    m_indexes.clear();
    m_posOf.clear();
    while (st.step()) {
        m_store.appendFromStatement(st.handle(), 1, n, sqlite3_column_int64(st.handle(), 0));
    }
    m_store.shrink();
    m_rows.resize(size_t(m_store.size()));
    for (int i = 0; i < m_store.size(); ++i)
        m_rows[size_t(i)] = i;
    m_orderCol = m_opt.orderBy.isEmpty() ? -1 : fieldIndex(m_opt.orderBy);
    if (m_orderCol >= 0) {
        // Each key is decoded once; rows that already come in order are left as they are.
        std::vector<QVariant> keys(m_rows.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = m_store.raw(int(i), m_orderCol);
        auto less = [&keys](int a, int b) { return compareValues(keys[size_t(a)], keys[size_t(b)]) < 0; };
        if (!std::is_sorted(m_rows.begin(), m_rows.end(), less))
            std::stable_sort(m_rows.begin(), m_rows.end(), less);
    }
    emit aboutToReset();
    m_state = dsBrowse;
    m_editId = -1;
    m_buf.clear();
    m_changed.clear();
    rebuildView();
    m_cur = vis().empty() ? -1 : 0;
    m_bof = true;
    m_eof = vis().empty();
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_cur);
}

void Dataset::Close()
{
    if (!Active())
        return;
    emit aboutToReset();
    m_statements.clear();
    m_whereAll.clear();
    m_state = dsInactive;
    m_store.reset(0);
    m_rows.clear();
    m_vis.clear();
    m_indexes.clear();
    m_posOf.clear();
    m_pending.clear();
    m_buf.clear();
    m_changed.clear();
    m_cols.clear();
    m_colIndex.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    emit reset();
    emit stateChanged(m_state);
    emit currentChanged(m_cur);
}

// ---------------------------------------------------------------- columns

QStringList Dataset::fieldNames() const
{
    QStringList l;
    for (const auto& c : m_cols)
        l << c.name;
    return l;
}

int Dataset::fieldIndex(const QString& name) const
{
    return m_colIndex.value(name.toLower(), -1);
}

ColType Dataset::fieldType(int col) const
{
    return m_cols.at(size_t(col)).type;
}

// ---------------------------------------------------------------- values

QVariant Dataset::toQt(const QVariant& raw, ColType t) const
{
    if (raw.isNull())
        return typedNull(t);
    switch (t) {
    case ColType::Integer:
        if (raw.metaType().id() == QMetaType::LongLong)
            return raw;
        if (raw.metaType().id() == QMetaType::Double) {
            const double d = raw.toDouble();
            if (d == double(qlonglong(d)))
                return QVariant(qlonglong(d));
        }
        return raw;
    case ColType::Real:
        if (raw.metaType().id() == QMetaType::LongLong)
            return QVariant(raw.toDouble());
        return raw;
    case ColType::Text:
        if (raw.metaType().id() == QMetaType::QByteArray)
            return raw;
        return QVariant(raw.toString());
    case ColType::Date: {
        if (raw.metaType().id() == QMetaType::QString) {
            const QDate d = parseDate(raw.toString());
            return d.isValid() ? QVariant(d) : raw;
        }
        return raw;
    }
    case ColType::DateTime: {
        if (raw.metaType().id() == QMetaType::QString) {
            const QDateTime d = parseDateTime(raw.toString());
            return d.isValid() ? QVariant(d) : raw;
        }
        return raw;
    }
    case ColType::Boolean:
        if (raw.metaType().id() == QMetaType::LongLong || raw.metaType().id() == QMetaType::Double)
            return QVariant(raw.toDouble() != 0);
        if (raw.metaType().id() == QMetaType::QString) {
            const QString s = raw.toString().toLower();
            if (s == u"true"_s || s == u"1"_s)
                return QVariant(true);
            if (s == u"false"_s || s == u"0"_s)
                return QVariant(false);
        }
        return raw;
    case ColType::Other:
        break;
    }
    return raw;
}

QVariant Dataset::toRaw(const QVariant& v, ColType t) const
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    if (id == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    if (id == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        if (!d.isValid())
            return QVariant();
        if (t == ColType::Date)
            return QVariant(d.date().toString(Qt::ISODate));
        return QVariant(d.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    }
    if (id == QMetaType::Bool)
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::ULongLong
        || id == QMetaType::Short || id == QMetaType::Long) {
        if (t == ColType::Real)
            return QVariant(v.toDouble());
        return QVariant(v.toLongLong());
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = v.toDouble();
        if ((t == ColType::Integer || t == ColType::Boolean) && d == double(qlonglong(d)))
            return QVariant(qlonglong(d));
        return QVariant(d);
    }
    if (id == QMetaType::QByteArray)
        return v;
    QString s = v.toString();
    switch (t) {
    case ColType::Integer:
    case ColType::Boolean:
    case ColType::Real: {
        if (s.trimmed().isEmpty())
            return QVariant();
        bool ok = false;
        if (t != ColType::Real) {
            const qlonglong x = s.trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(x);
        }
        double d = QLocale().toDouble(s.trimmed(), &ok);
        if (!ok)
            d = s.trimmed().toDouble(&ok);
        if (ok)
            return t == ColType::Real ? QVariant(d) : QVariant(qlonglong(d));
        return QVariant(s);
    }
    case ColType::Date:
    case ColType::DateTime:
        if (s.trimmed().isEmpty())
            return QVariant();
        return QVariant(s);
    default:
        return QVariant(s);
    }
}

int Dataset::currentId() const
{
    if (m_cur < 0 || m_cur >= int(vis().size()))
        return -1;
    return vis()[size_t(m_cur)];
}

QVariant Dataset::rawCurrent(int col) const
{
    if (isEditing())
        return m_buf[size_t(col)];
    const int id = currentId();
    return id < 0 ? QVariant() : m_store.raw(id, col);
}

QVariant Dataset::value(int col) const
{
    requireActive();
    if (col < 0 || col >= fieldCount())
        throw DbError(u"Nie znaleziono pola nr %1 w %2"_s.arg(col).arg(m_name));
    return toQt(rawCurrent(col), m_cols[size_t(col)].type);
}

QVariant Dataset::value(const QString& name) const
{
    requireActive();
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(u"Nie znaleziono pola '%1' w %2"_s.arg(name, m_name));
    return value(c);
}

QVariant Dataset::valueAt(int pos, int col) const
{
    if (pos == m_cur && isEditing())
        return toQt(m_buf[size_t(col)], m_cols[size_t(col)].type);
    const int id = vis()[size_t(pos)];
    if (id < 0)
        return typedNull(m_cols[size_t(col)].type);
    return toQt(m_store.raw(id, col), m_cols[size_t(col)].type);
}

QString Dataset::formatForDisplay(const QVariant& v, ColType type)
{
    Q_UNUSED(type)
    if (!v.isValid() || v.isNull())
        return QString();
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return loc.toString(v.toLongLong());
    case QMetaType::Double:
        return loc.toString(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return loc.toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return loc.toString(dt.date(), QLocale::ShortFormat);
        return loc.toString(dt.date(), QLocale::ShortFormat) + u' ' + dt.time().toString(u"HH:mm:ss"_s);
    }
    case QMetaType::Bool:
        return v.toBool() ? u"Tak"_s : u"Nie"_s;
    case QMetaType::QByteArray:
        return u"(dane)"_s;
    default:
        return v.toString();
    }
}

QString Dataset::displayText(const QString& name) const
{
    const QVariant v = value(name);
    return formatForDisplay(v, m_cols[size_t(fieldIndex(name))].type);
}

QString Dataset::displayTextAt(int pos, int col) const
{
    return formatForDisplay(valueAt(pos, col), m_cols[size_t(col)].type);
}

void Dataset::setValue(const QString& name, const QVariant& v)
{
    requireActive();
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(u"Nie znaleziono pola '%1' w %2"_s.arg(name, m_name));
    setValue(c, v);
}

void Dataset::setValue(int col, const QVariant& v)
{
    requireEditing();
    m_buf[size_t(col)] = toRaw(v, m_cols[size_t(col)].type);
    m_changed[size_t(col)] = true;
    emit rowChanged(m_cur);
}

bool Dataset::modified() const
{
    return isEditing() && std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end();
}

// ---------------------------------------------------------------- walking

int Dataset::RecordCount() const
{
    if (!Active())
        return 0;
    return int(vis().size());
}

void Dataset::setCurrent(int pos, bool force)
{
    if (pos == m_cur && !force)
        return;
    m_cur = pos;
    emit currentChanged(m_cur);
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (modified())
        Post();
    else
        Cancel();
}

void Dataset::First()
{
    requireActive();
    checkBrowseMode();
    setCurrent(vis().empty() ? -1 : 0);
    m_bof = true;
    m_eof = vis().empty();
}

void Dataset::Last()
{
    requireActive();
    checkBrowseMode();
    setCurrent(int(vis().size()) - 1);
    m_eof = true;
    m_bof = vis().empty();
}

void Dataset::Next()
{
    requireActive();
    checkBrowseMode();
    if (m_cur + 1 < int(vis().size())) {
        setCurrent(m_cur + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::Prior()
{
    requireActive();
    checkBrowseMode();
    if (m_cur > 0) {
        setCurrent(m_cur - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int pos)
{
    requireActive();
    if (pos == m_cur)
        return;
    checkBrowseMode();
    if (vis().empty()) {
        setCurrent(-1);
        m_eof = m_bof = true;
        return;
    }
    pos = std::clamp(pos, 0, int(vis().size()) - 1);
    setCurrent(pos);
    m_bof = pos == 0;
    m_eof = false;
}

// ---------------------------------------------------------------- editing

int Dataset::rowsIndexOf(int id) const
{
    if (id < 0) {
        const auto it = std::find(m_rows.begin(), m_rows.end(), id);
        return it == m_rows.end() ? -1 : int(it - m_rows.begin());
    }
    // The places are remembered and checked on use; after rows came or went they are
    // worked out again, once, in one pass.
    auto check = [this, id]() -> int {
        if (size_t(id) >= m_posOf.size())
            return -1;
        const int p = m_posOf[size_t(id)];
        return p >= 0 && size_t(p) < m_rows.size() && m_rows[size_t(p)] == id ? p : -1;
    };
    int p = check();
    if (p >= 0)
        return p;
    m_posOf.assign(size_t(m_store.size()), -1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] >= 0)
            m_posOf[size_t(m_rows[i])] = int(i);
    return check();
}

void Dataset::beginNew(int pos)
{
    // pos is a place among the visible rows; find the same place among all rows
    int rowsPos;
    if (!m_filtered || pos >= int(m_vis.size()))
        rowsPos = m_filtered ? int(m_rows.size()) : pos;
    else
        rowsPos = rowsIndexOf(m_vis[size_t(pos)]);
    emit rowAboutToBeInserted(pos);
    m_rows.insert(m_rows.begin() + rowsPos, -1);
    if (m_filtered)
        m_vis.insert(m_vis.begin() + pos, -1);
    m_buf.assign(m_cols.size(), QVariant());
    m_changed.assign(m_cols.size(), false);
    m_editId = -1;
    m_state = dsInsert;
    m_cur = pos;
    m_eof = m_bof = false;
    emit rowInserted(pos);
    emit stateChanged(m_state);
    emit currentChanged(m_cur);
}

void Dataset::Insert()
{
    requireActive();
    checkBrowseMode();
    beginNew(m_cur < 0 ? 0 : m_cur);
}

void Dataset::Append()
{
    requireActive();
    checkBrowseMode();
    beginNew(int(vis().size()));
}

void Dataset::Edit()
{
    requireActive();
    if (isEditing())
        return;
    if (vis().empty()) {
        Append();
        return;
    }
    const int id = currentId();
    m_buf.resize(m_cols.size());
    for (size_t c = 0; c < m_cols.size(); ++c)
        m_buf[c] = m_store.raw(id, int(c));
    m_changed.assign(m_cols.size(), false);
    m_editId = id;
    m_state = dsEdit;
    emit stateChanged(m_state);
}

void Dataset::finishEdit()
{
    m_buf.clear();
    m_changed.clear();
    m_editId = -1;
    m_state = dsBrowse;
    emit stateChanged(m_state);
}

void Dataset::replaceId(int oldId, int newId)
{
    liveRemoved(oldId);
    liveAdded(newId);
    for (auto* v : {&m_rows, &m_vis}) {
        if (v == &m_vis && !m_filtered)
            continue;
        const auto it = std::find(v->begin(), v->end(), oldId);
        if (it != v->end())
            *it = newId;
    }
}

void Dataset::Cancel()
{
    requireActive();
    if (!isEditing())
        return;
    if (m_state == dsInsert) {
        const int pos = m_cur;
        emit rowAboutToBeRemoved(pos);
        const int rp = rowsIndexOf(-1);
        if (rp >= 0)
            m_rows.erase(m_rows.begin() + rp);
        if (m_filtered) {
            const auto it = std::find(m_vis.begin(), m_vis.end(), -1);
            if (it != m_vis.end())
                m_vis.erase(it);
        }
        finishEdit();
        emit rowRemoved(pos);
        const int n = int(vis().size());
        m_cur = -2; // force the signal
        setCurrent(n == 0 ? -1 : std::min(pos, n - 1));
        m_eof = n == 0;
        m_bof = n == 0 || m_cur == 0;
        return;
    }
    const int pos = m_cur;
    finishEdit();
    emit rowChanged(pos);
}

void Dataset::placeByOrder(int id)
{
    if (m_orderCol < 0 || m_opt.orderOnOpenOnly)
        return;
    const int rp = rowsIndexOf(id);
    if (rp < 0)
        return;
    const QVariant key = m_store.raw(id, m_orderCol);
    m_rows.erase(m_rows.begin() + rp);
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), key, [this](const QVariant& k, int other) {
        return other >= 0 && compareValues(k, m_store.raw(other, m_orderCol)) < 0;
    });
    const int np = int(it - m_rows.begin());
    m_rows.insert(it, id);
    if (np == rp)
        return;
    emit aboutToReset();
    rebuildView();
    const auto& v = vis();
    const auto vit = std::find(v.begin(), v.end(), id);
    m_cur = vit == v.end() ? (v.empty() ? -1 : 0) : int(vit - v.begin());
    emit reset();
    emit currentChanged(m_cur);
}

void Dataset::Post()
{
    requireEditing();
    WaitCursor wait;
    const int pos = m_cur;
    int newId;
    if (m_state == dsInsert) {
        if (m_mode == Immediate) {
            writeInsert(-1, newId); // throws: the row stays in insert state
        } else {
            newId = m_store.appendValues(m_buf, 0);
            m_pending.push_back({Pending::Ins, newId, -1, -1});
        }
    } else {
        const int orig = m_editId;
        if (!modified()) {
            finishEdit();
            return;
        }
        if (m_mode == Immediate) {
            newId = m_store.appendValues(m_buf, m_store.rowid(orig));
            try {
                writeUpdate(orig, newId);
            } catch (...) {
                throw; // the appended copy is simply unused
            }
        } else {
            newId = m_store.appendValues(m_buf, m_store.rowid(orig));
            auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                   [orig](const Pending& p) { return p.cur == orig; });
            if (it != m_pending.end())
                it->cur = newId; // still one insert or one update of the row as read
            else
                m_pending.push_back({Pending::Upd, newId, orig, -1});
        }
        replaceId(orig, newId);
    }
    if (m_state == dsInsert)
        replaceId(-1, newId);
    finishEdit();
    emit rowChanged(pos);
    placeByOrder(newId);
}

void Dataset::Delete()
{
    requireActive();
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (vis().empty())
        throw DbError(u"Operacja niemożliwa: zbiór danych %1 jest pusty"_s.arg(m_name));
    if (m_state == dsEdit)
        Cancel();
    WaitCursor wait;
    const int id = currentId();
    if (m_mode == Immediate) {
        writeDelete(id);
    } else {
        const int rp = rowsIndexOf(id);
        auto it = std::find_if(m_pending.begin(), m_pending.end(), [id](const Pending& p) { return p.cur == id; });
        if (it == m_pending.end())
            m_pending.push_back({Pending::Del, id, id, rp});
        else if (it->kind == Pending::Ins)
            m_pending.erase(it);
        else
            *it = {Pending::Del, id, it->orig, rp};
    }
    const int pos = m_cur;
    emit rowAboutToBeRemoved(pos);
    const int rp = rowsIndexOf(id);
    if (rp >= 0)
        m_rows.erase(m_rows.begin() + rp);
    liveRemoved(id);
    if (m_filtered)
        m_vis.erase(m_vis.begin() + pos);
    emit rowRemoved(pos);
    const int n = int(vis().size());
    m_cur = -2;
    setCurrent(n == 0 ? -1 : std::min(pos, n - 1));
    m_eof = n == 0;
    m_bof = n == 0 || m_cur == 0;
}

void Dataset::ApplyUpdates()
{
    requireActive();
    checkBrowseMode();
    if (m_pending.empty())
        return;
    WaitCursor wait;
    // All pending changes go in one transaction: all are written or none, and what
    // the database refused stays pending, to be sent again.
    struct Done {
        size_t pending;
        int readBackId;
    };
    std::vector<Done> inserted;
    {
        Transaction tx(*m_conn);
        for (size_t i = 0; i < m_pending.size(); ++i) {
            const Pending& p = m_pending[i];
            switch (p.kind) {
            case Pending::Ins: {
                int rb;
                writeInsert(p.cur, rb);
                inserted.push_back({i, rb});
                break;
            }
            case Pending::Upd:
                writeUpdate(p.orig, p.cur);
                break;
            case Pending::Del:
                writeDelete(p.orig);
                break;
            }
        }
        tx.commit();
    }
    // Only now, with everything stored, do the rows take what the database gave them.
    for (const Done& d : inserted) {
        const int old = m_pending[d.pending].cur;
        replaceId(old, d.readBackId);
        const auto& v = vis();
        const auto it = std::find(v.begin(), v.end(), d.readBackId);
        if (it != v.end())
            emit rowChanged(int(it - v.begin()));
    }
    m_pending.clear();
}

void Dataset::CancelUpdates()
{
    requireActive();
    if (isEditing())
        Cancel();
    if (m_pending.empty())
        return;
    emit aboutToReset();
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        switch (it->kind) {
        case Pending::Ins: {
            const int rp = rowsIndexOf(it->cur);
            if (rp >= 0)
                m_rows.erase(m_rows.begin() + rp);
            liveRemoved(it->cur);
            break;
        }
        case Pending::Upd:
            std::replace(m_rows.begin(), m_rows.end(), it->cur, it->orig);
            liveRemoved(it->cur);
            liveAdded(it->orig);
            break;
        case Pending::Del:
            m_rows.insert(m_rows.begin() + std::clamp(it->pos, 0, int(m_rows.size())), it->orig);
            liveAdded(it->orig);
            break;
        }
    }
    m_pending.clear();
    rebuildView();
    m_cur = vis().empty() ? -1 : std::clamp(m_cur, 0, int(vis().size()) - 1);
    m_eof = vis().empty();
    emit reset();
    emit currentChanged(m_cur);
}

// ---------------------------------------------------------------- SQL

const QString& Dataset::whereAllSql()
{
    if (m_whereAll.isEmpty()) {
        m_whereAll = u" where rowid = ?"_s;
        for (const auto& c : m_cols)
            m_whereAll += u" and "_s + quoteIdent(c.name) + u" is ?"_s;
    }
    return m_whereAll;
}

void Dataset::bindWhereAll(Statement& st, int firstIndex, int origId) const
{
    sqlite3_bind_int64(st.handle(), firstIndex, m_store.rowid(origId));
    for (int c = 0; c < fieldCount(); ++c)
        m_store.bindCell(st.handle(), firstIndex + 1 + c, origId, c);
}

Statement& Dataset::prepared(const QString& sql)
{
    // Writes of one dataset repeat the same few statements: prepare each once.
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<Statement>(*m_conn, sql)).first;
    it->second->reset();
    return *it->second;
}

static const QString kStale = u"Wiersz został zmieniony lub usunięty poza programem; zmiana nie została zapisana."_s;

int Dataset::readBack(int64_t rowid)
{
    Statement& st = prepared(u"select rowid, * from "_s + quoteIdent(m_table) + u" where rowid = ?"_s);
    st.bind(1, QVariant(qlonglong(rowid)));
    if (!st.step())
        throw DbError(kStale);
    const int ncols = sqlite3_column_count(st.handle()) - 1;
    if (ncols != fieldCount())
        throw DbError(u"Tabela %1 ma inne kolumny niż odczytane"_s.arg(m_table));
    return m_store.appendFromStatement(st.handle(), 1, ncols, rowid);
}

void Dataset::writeInsert(int srcId, int& outId)
{
    // srcId < 0: the values are in the edit buffer (only the columns set are written,
    // so the database's defaults and keys apply to the rest).
    QStringList names, marks;
    QVariantList vals;
    for (int c = 0; c < fieldCount(); ++c) {
        QVariant v;
        bool set;
        if (srcId < 0) {
            set = m_changed[size_t(c)];
            v = m_buf[size_t(c)];
        } else {
            v = m_store.raw(srcId, c);
            set = !v.isNull();
        }
        if (!set)
            continue;
        names << quoteIdent(m_cols[size_t(c)].name);
        marks << u"?"_s;
        vals << v;
    }
    const QString sql = names.isEmpty()
        ? u"insert into "_s + quoteIdent(m_table) + u" default values"_s
        : u"insert into "_s + quoteIdent(m_table) + u" ("_s + names.join(u", "_s) + u") values ("_s
            + marks.join(u", "_s) + u')';
    Statement& st = prepared(sql);
    for (int i = 0; i < vals.size(); ++i)
        st.bind(i + 1, vals[i]);
    st.step();
    outId = readBack(sqlite3_last_insert_rowid(m_conn->handle()));
}

void Dataset::writeUpdate(int origId, int newId)
{
    // Only the columns whose stored form changed are set.
    QString sql = u"update "_s + quoteIdent(m_table) + u" set "_s;
    std::vector<int> changed;
    for (int c = 0; c < fieldCount(); ++c) {
        if (m_store.sameCell(origId, newId, c))
            continue;
        if (!changed.empty())
            sql += u", "_s;
        sql += quoteIdent(m_cols[size_t(c)].name) + u" = ?"_s;
        changed.push_back(c);
    }
    if (changed.empty())
        return;
    Statement& st = prepared(sql + whereAllSql());
    for (size_t i = 0; i < changed.size(); ++i)
        m_store.bindCell(st.handle(), int(i) + 1, newId, changed[i]);
    bindWhereAll(st, int(changed.size()) + 1, origId);
    st.step();
    if (st.changes() != 1)
        throw DbError(kStale);
}

void Dataset::writeDelete(int origId)
{
    Statement& st = prepared(u"delete from "_s + quoteIdent(m_table) + whereAllSql());
    bindWhereAll(st, 1, origId);
    st.step();
    if (st.changes() != 1)
        throw DbError(kStale);
}

// ---------------------------------------------------------------- filter

void Dataset::applyFilter()
{
    emit aboutToReset();
    rebuildView();
    m_cur = vis().empty() ? -1 : 0;
    m_eof = vis().empty();
    m_bof = true;
    emit reset();
    emit currentChanged(m_cur);
}

void Dataset::setFilter(const QString& text)
{
    m_filterText = text;
    m_filterParsed = false;
    m_filterCol = -1;
    if (m_filtered && Active()) {
        checkBrowseMode();
        applyFilter();
    }
}

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (Active())
        checkBrowseMode();
    m_filtered = on;
    applyFilter();
}

void Dataset::restrictTo(const QString& column, const QVariant& value)
{
    const int c = fieldIndex(column);
    if (Active() && c < 0)
        throw DbError(u"Nie znaleziono pola '%1' w %2"_s.arg(column, m_name));
    const ColType t = c < 0 ? ColType::Other : m_cols[size_t(c)].type;
    const FilterSpec spec =
        FilterSpec::equality(column, value, t == ColType::Integer || t == ColType::Real || t == ColType::Boolean);
    if (Active())
        checkBrowseMode();
    m_filterSpec = spec;
    m_filterText = spec.toText();
    m_filterParsed = true;
    m_filterCol = -1;
    m_filtered = true;
    if (Active())
        applyFilter();
}

bool Dataset::matchesFilter(int id) const
{
    if (m_filterCol < 0)
        return true;
    return m_filterSpec.matches(toQt(m_store.raw(id, m_filterCol), m_cols[size_t(m_filterCol)].type),
                                m_opt.filterCaseInsensitive);
}

uint64_t Dataset::indexKey(const ColumnIndex& ix, int id) const
{
    const ColType t = m_cols[size_t(ix.col)].type;
    if (ix.kind == FilterSpec::Number && t != ColType::Boolean) {
        // A stored number is its own key, whatever the column's type; others go the long way.
        double d;
        bool isNull;
        if (m_store.number(id, ix.col, d, isNull))
            return FilterSpec::numberKey(d);
        if (isNull)
            return FilterSpec::kNoKey;
    }
    const QVariant v = toQt(m_store.raw(id, ix.col), t);
    if (v.isNull())
        return FilterSpec::kNoKey;
    if (ix.kind == FilterSpec::Number) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? FilterSpec::numberKey(d) : FilterSpec::kNoKey;
    }
    const QString have = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    return FilterSpec::textKey(have, m_opt.filterCaseInsensitive);
}

Dataset::ColumnIndex& Dataset::indexFor(int col, FilterSpec::Kind kind)
{
    for (auto& ix : m_indexes)
        if (ix->col == col && ix->kind == kind)
            return *ix;
    auto ix = std::make_unique<ColumnIndex>(ColumnIndex {col, kind, EqualityIndex(m_rows.size(), size_t(m_store.size()))});
    for (int id : m_rows)
        if (id >= 0)
            ix->index.add(id, indexKey(*ix, id));
    m_indexes.push_back(std::move(ix));
    return *m_indexes.back();
}

void Dataset::liveAdded(int id)
{
    if (id >= 0)
        for (auto& ix : m_indexes)
            ix->index.add(id, indexKey(*ix, id));
}

void Dataset::liveRemoved(int id)
{
    if (id >= 0)
        for (auto& ix : m_indexes)
            ix->index.remove(id);
}

void Dataset::rebuildView()
{
    m_vis.clear();
    m_filterCol = -1;
    if (!m_filtered)
        return;
    if (m_cols.empty()) {
        m_vis = m_rows;
        return;
    }
    if (!m_filterParsed) {
        m_filterSpec = FilterSpec::parse(m_filterText, m_opt.filterNoPartial);
        m_filterParsed = true;
    }
    if (m_filterSpec.kind == FilterSpec::All) {
        m_vis = m_rows;
        return;
    }
    m_filterCol = fieldIndex(m_filterSpec.column);
    if (m_filterCol < 0)
        throw DbError(u"Nie znaleziono pola '%1' w %2"_s.arg(m_filterSpec.column, m_name));
    if (!m_filterSpec.indexable()) {
        // "= NULL" and partial texts: one pass over the rows.
        m_vis.reserve(m_rows.size());
        for (int id : m_rows)
            if (id < 0 || matchesFilter(id))
                m_vis.push_back(id);
        return;
    }
    // Equality: the rows come from the index and are put in dataset order by their places.
    const ColumnIndex& ix = indexFor(m_filterCol, m_filterSpec.kind);
    const bool check = m_filterSpec.kind == FilterSpec::Text; // a text key is only a hash
    std::vector<std::pair<int, int>> found; // place, storage id
    ix.index.forEach(m_filterSpec.key(m_opt.filterCaseInsensitive), [&](int id) {
        if (!check || matchesFilter(id))
            found.emplace_back(rowsIndexOf(id), id);
    });
    if (m_state == dsInsert)
        found.emplace_back(rowsIndexOf(-1), -1); // the row being added stays in view
    std::sort(found.begin(), found.end());
    m_vis.reserve(found.size());
    for (const auto& f : found)
        m_vis.push_back(f.second);
}

} // namespace gz
