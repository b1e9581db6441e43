// The packed row store against a plain model of its rows: every kind of cell, rows read
// from a statement, built from values and edited, across many blocks.
#include "data/rowstore.h"
#include <QTest>
#include <cstring>
#include <limits>
#include <random>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using gz::RowStore;

namespace {

// A cell as SQLite holds it.
struct Cell {
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes; // text (any bytes, not always valid UTF-8) or blob
    bool operator==(const Cell& o) const
    {
        return type == o.type && i == o.i && std::memcmp(&d, &o.d, sizeof d) == 0 && bytes == o.bytes;
    }
};
using Row = std::vector<Cell>;

Cell randomCell(std::mt19937& rng)
{
    auto pick = [&](unsigned n) { return int(rng() % n); };
    Cell c;
    switch (pick(9)) {
    case 0: break;
    case 1: c.type = SQLITE_INTEGER; c.i = pick(256) - 128; break; // one byte
    case 2: c.type = SQLITE_INTEGER; c.i = qint64(rng()) << 32 | rng(); break;
    case 3: {
        c.type = SQLITE_FLOAT;
        const double some[] = {0.0, -0.0, 12.5, -1e300, 1e-300, 3.141592653589793};
        c.d = some[pick(6)];
        break;
    }
    case 4: case 5: {
        c.type = SQLITE_TEXT;
        const int len = pick(4) == 0 ? pick(20000) : pick(40); // lengths of one, two and three bytes
        const char* letters[] = {"a", "Ż", "ó", " ", "'", "\xff", "\xc3"}; // also bytes that are no UTF-8
        while (c.bytes.size() < len)
            c.bytes += letters[pick(7)];
        break;
    }
    case 6: {
        c.type = SQLITE_BLOB;
        const int len = pick(300);
        for (int k = 0; k < len; ++k)
            c.bytes += char(pick(256));
        break;
    }
    default: c.type = SQLITE_TEXT; break; // empty text, not null
    }
    return c;
}

QVariant asValue(const Cell& c)
{
    switch (c.type) {
    case SQLITE_INTEGER: return QVariant(qlonglong(c.i));
    case SQLITE_FLOAT: return QVariant(c.d);
    case SQLITE_BLOB: return QVariant(c.bytes);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(c.bytes));
    default: return QVariant();
    }
}

// What a cell turns into when given as a value: a text goes through QString.
Cell throughValue(Cell c)
{
    if (c.type == SQLITE_TEXT)
        c.bytes = QString::fromUtf8(c.bytes).toUtf8();
    return c;
}

} // namespace

class TestRowStore : public QObject
{
    Q_OBJECT
    sqlite3* db = nullptr;

    // The cell as the store binds it to a statement, read back by SQLite.
    Cell bound(const RowStore& s, int row, int col)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select ?", -1, &st, nullptr);
        [&] { QCOMPARE(s.bindCell(st, 1, row, col), SQLITE_OK); }();
        sqlite3_step(st);
        Cell c;
        c.type = sqlite3_column_type(st, 0);
        if (c.type == SQLITE_INTEGER)
            c.i = sqlite3_column_int64(st, 0);
        else if (c.type == SQLITE_FLOAT)
            c.d = sqlite3_column_double(st, 0);
        else if (c.type != SQLITE_NULL)
            c.bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        return c;
    }

private slots:
    void initTestCase() { QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK); }
    void cleanupTestCase() { sqlite3_close(db); }

    void againstAModel()
    {
        constexpr int kCols = 5;
        std::mt19937 rng(20140410);
        sqlite3_exec(db, "create table t (a, b, c, d, e)", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(db, "insert into t values (?, ?, ?, ?, ?)", -1, &ins, nullptr);
        sqlite3_prepare_v2(db, "select rowid, * from t where rowid = ?", -1, &sel, nullptr);

        RowStore s;
        s.reset(kCols);
        std::vector<Row> model;
        std::vector<qint64> rowids;
        for (int n = 0; n < 3000; ++n) {
            Row r(kCols);
            for (Cell& c : r)
                c = randomCell(rng);
            const int how = model.empty() ? 0 : int(rng() % 3);
            int got;
            if (how == 0) { // read from a statement, bytes as stored
                for (int c = 0; c < kCols; ++c) {
                    const Cell& x = r[size_t(c)];
                    if (x.type == SQLITE_INTEGER)
                        sqlite3_bind_int64(ins, c + 1, x.i);
                    else if (x.type == SQLITE_FLOAT)
                        sqlite3_bind_double(ins, c + 1, x.d);
                    else if (x.type == SQLITE_TEXT)
                        sqlite3_bind_text(ins, c + 1, x.bytes.constData(), int(x.bytes.size()), SQLITE_TRANSIENT);
                    else if (x.type == SQLITE_BLOB)
                        sqlite3_bind_blob(ins, c + 1, x.bytes.constData(), int(x.bytes.size()), SQLITE_TRANSIENT);
                    else
                        sqlite3_bind_null(ins, c + 1);
                }
                QCOMPARE(sqlite3_step(ins), SQLITE_DONE);
                sqlite3_reset(ins);
                const qint64 rowid = sqlite3_last_insert_rowid(db);
                sqlite3_bind_int64(sel, 1, rowid);
                QCOMPARE(sqlite3_step(sel), SQLITE_ROW);
                got = s.appendFromStatement(sel, 1, rowid);
                sqlite3_reset(sel);
                rowids.push_back(rowid);
            } else if (how == 1) { // built from values
                std::vector<QVariant> values;
                for (Cell& c : r) {
                    values.push_back(asValue(c));
                    c = throughValue(c);
                }
                // a row not yet stored has a negative rowid; the extremes still fit
                const qint64 extreme = n % 2 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
                rowids.push_back(n % 97 == 0 ? extreme : -n);
                got = s.appendValues(values, rowids.back());
            } else { // an earlier row with some cells set anew; the others kept byte for byte
                const int from = int(rng() % model.size());
                std::vector<QVariant> values(kCols);
                std::vector<bool> set(kCols);
                for (int c = 0; c < kCols; ++c) {
                    set[size_t(c)] = rng() % 2;
                    if (set[size_t(c)]) {
                        values[size_t(c)] = asValue(r[size_t(c)]);
                        r[size_t(c)] = throughValue(r[size_t(c)]);
                    } else {
                        r[size_t(c)] = model[size_t(from)][size_t(c)];
                    }
                }
                rowids.push_back(rowids[size_t(from)]);
                got = s.appendEdited(from, values, set, rowids.back());
            }
            QCOMPARE(got, int(model.size()));
            model.push_back(r);
            if (n == 1500)
                s.shrink(); // as after a read: rows added later land in the given-back part

        }
        sqlite3_finalize(ins);
        sqlite3_finalize(sel);

        QCOMPARE(s.size(), int(model.size()));
        for (int row = 0; row < s.size(); ++row) {
            QCOMPARE(s.rowid(row), rowids[size_t(row)]);
            const int other = int(rng() % model.size());
            for (int c = 0; c < kCols; ++c) {
                const Cell& want = model[size_t(row)][size_t(c)];
                QCOMPARE(bound(s, row, c), want);
                QCOMPARE(s.isNull(row, c), want.type == SQLITE_NULL);
                const QVariant v = s.value(row, c);
                QCOMPARE(v.isNull(), want.type == SQLITE_NULL);
                if (want.type == SQLITE_TEXT)
                    QCOMPARE(v.toString(), QString::fromUtf8(want.bytes));
                else if (want.type == SQLITE_BLOB)
                    QCOMPARE(v.toByteArray(), want.bytes);
                double d = 0;
                bool isNull = false;
                const bool isNumber = s.number(row, c, d, isNull);
                QCOMPARE(isNumber, want.type == SQLITE_INTEGER || want.type == SQLITE_FLOAT);
                if (isNumber)
                    QCOMPARE(d, want.type == SQLITE_INTEGER ? double(want.i) : want.d);
                QCOMPARE(s.sameCell(row, other, c), want == model[size_t(other)][size_t(c)]);
            }
        }
        s.reset(2);
        QCOMPARE(s.size(), 0);
    }
};

QTEST_MAIN(TestRowStore)
#include "tst_rowstore.moc"
