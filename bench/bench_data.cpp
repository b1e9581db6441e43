// Data-layer benchmark: builds a synthetic farm database (default about one million rows,
// shaped like decades of records of a large farm) in a temporary folder and prints, one
// figure a line as "name: value":
//   the floor (raw SQLite stepping every dataset's statement and touching every value)
//   against our start-up opening all datasets; memory held against the file size;
//   a filter on/off cycle on the largest dataset; ApplyUpdates of 1,000 cached changes
//   against the same updates done raw in one transaction (the write path alone, and with
//   the buyer selection reading the contractors again); restricting a link table of
//   as many rows (ten a owner) to one owner against SQLite selecting it through an index.
// Usage: bench_data [rows]   (--smoke: a tiny run for CI)
#include "data/fdb.h"
#include "data/backup.h"
#include "bench/benchdb.h"
#include "data/sqlite.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using gz::bench::exec;
using gz::bench::shippedDb;

struct Gen {
    std::mt19937 rng {20140410};
    int pick(int n) { return int(rng() % unsigned(n)); }
    QString date(int fromYear = 1990)
    {
        const QDate d = QDate(fromYear, 1, 1).addDays(pick(365 * (2014 - fromYear)));
        return d.toString(Qt::ISODate);
    }
};

const char* const kNames[] = {"Pszenica ozima", "Jęczmień jary", "Rzepak ozimy", "Kukurydza na ziarno",
                              "Buraki cukrowe", "Ziemniaki", "Żyto", "Owies", "Pszenżyto", "Łubin"};
const char* const kPeople[] = {"Kowalski", "Nowak", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski"};
const char* const kMachines[] = {"Ursus C-360", "Zetor 7211", "Pług obracalny", "Siewnik Poznaniak",
                                 "Opryskiwacz Pilmet", "Kombajn Bizon", "Przyczepa Autosan"};

// Fills agro.db and lumivara with about `rows` rows in all.
void build(const QString& dir, long rows)
{
    sqlite3* a = shippedDb(dir, u"agro.db"_s);
    sqlite3* l = shippedDb(dir, u"lumivara"_s);
    Gen g;
    auto part = [rows](double share) { return std::max<long>(1, long(double(rows) * share)); };
    exec(a, "BEGIN");
    sqlite3_stmt* st = nullptr;
    auto prep = [&](sqlite3* db, const char* sql) {
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    };
    auto text = [&](int i, const QString& s) {
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    auto step = [&] {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    const long works = part(0.10);
    prep(a, "insert into prace (Nazwa, datar, dataz, typ, nrdzialki, pow, uwagi) values (?,?,?,?,?,?,?)");
    for (long i = 0; i < works; ++i) {
        text(1, QString::fromUtf8(kNames[g.pick(10)]) + u" – praca"_s);
        const QString d = g.date();
        text(2, d);
        text(3, d);
        text(4, u"Siew"_s);
        text(5, QString::number(100 + g.pick(400)) + u"/"_s + QString::number(g.pick(9) + 1));
        sqlite3_bind_double(st, 6, 0.5 + g.pick(2000) / 100.0);
        text(7, g.pick(4) ? QString() : u"Warunki dobre, gleba wilgotna"_s);
        step();
    }
    struct Res {
        const char* sql;
        double share;
    };
    for (const Res& r : {Res {"insert into pmaszyny (id, Nazwa) values (?,?)", 0.15},
                         Res {"insert into pmatersiew (id, Nazwa) values (?,?)", 0.05},
                         Res {"insert into pnawozy (id, Nazwa) values (?,?)", 0.05},
                         Res {"insert into psrodki (id, Nazwa) values (?,?)", 0.05},
                         Res {"insert into pzestmasz (id, Nazwa) values (?,?)", 0.03}}) {
        prep(a, r.sql);
        for (long i = 0; i < part(r.share); ++i) {
            sqlite3_bind_int64(st, 1, 1 + g.pick(int(works)));
            text(2, QString::fromUtf8(kMachines[g.pick(7)]));
            step();
        }
    }
    prep(a, "insert into ppracownicy (id, nazwisko, imie) values (?,?,?)");
    for (long i = 0; i < part(0.15); ++i) {
        sqlite3_bind_int64(st, 1, 1 + g.pick(int(works)));
        text(2, QString::fromUtf8(kPeople[g.pick(7)]));
        text(3, u"Jan"_s);
        step();
    }
    prep(a, "insert into swinie (id, nazwa, dataur, plec, nriden, rasa, miejsce) values (?,?,?,?,?,?,?)");
    const long animals = part(0.06);
    for (long i = 0; i < animals; ++i) {
        sqlite3_bind_int64(st, 1, 1000 + i);
        text(2, u"Sztuka "_s + QString::number(i));
        text(3, g.date(2000));
        text(4, g.pick(2) ? u"Samica"_s : u"Samiec"_s);
        text(5, u"PL"_s + QString::number(100000000 + i));
        text(6, u"Wielka biała polska"_s);
        text(7, u"Chlewnia 2"_s);
        step();
    }
    for (const Res& r : {Res {"insert into zwywienie (id, data, rodzaj, ilosc) values (?,?,?,?)", 0.15},
                         Res {"insert into waga (id, data, waga, uwagi) values (?,?,?,?)", 0.08},
                         Res {"insert into finanse (id, data, nazwa, kwota) values (?,?,?,?)", 0.06}}) {
        prep(a, r.sql);
        for (long i = 0; i < part(r.share); ++i) {
            sqlite3_bind_int64(st, 1, 1000 + g.pick(int(animals)));
            text(2, g.date(2000));
            text(3, u"Mieszanka paszowa"_s);
            sqlite3_bind_double(st, 4, g.pick(100000) / 100.0);
            step();
        }
    }
    prep(a, "insert into potomstwo (id, data, miot, nr) values (?,?,?,?)");
    for (long i = 0; i < part(0.04); ++i) {
        sqlite3_bind_int64(st, 1, 1000 + g.pick(int(animals)));
        text(2, g.date(2000));
        sqlite3_bind_int64(st, 3, 1 + g.pick(14));
        text(4, u"PL"_s + QString::number(200000000 + i));
        step();
    }
    prep(a, "insert into kontrahent (Nazwa, Ulica, Kod, NIP, Telefon, typ) values (?,?,?,?,?,?)");
    for (long i = 0; i < std::max<long>(1000, part(0.005)); ++i) {
        text(1, u"Kontrahent "_s + QString::number(i) + u" Sp. z o.o."_s);
        text(2, u"ul. Polna "_s + QString::number(g.pick(200)));
        text(3, u"00-950"_s);
        text(4, QString::number(5000000000LL + i));
        text(5, u"+48 600 100 200"_s);
        text(6, u"Odbiorca"_s);
        step();
    }
    sqlite3_finalize(st);
    st = nullptr;
    exec(a, "COMMIT");
    exec(l, "BEGIN");
    const long docs = part(0.02);
    prep(l, "insert into dokumenty (\"Typ dokumentu\", \"Nr dokumentu\", \"Data wystawienia\", \"Miejsce wystawienia\", idkontr) values (?,?,?,?,?)");
    for (long i = 0; i < docs; ++i) {
        text(1, u"Faktura Vat"_s);
        text(2, QString::number(i + 1) + u"/2014"_s);
        text(3, g.date(2005));
        text(4, u"Kraków"_s);
        sqlite3_bind_int64(st, 5, 1 + g.pick(1000));
        step();
    }
    prep(l, "insert into zestaw (idd, Nazwa, Jednostka, \"Cena netto\", \"Ilość\", Vat, \"Wartość netto\", \"Wartość VAT\", \"Wartość brutto\") values (?,?,?,?,?,?,?,?,?)");
    for (long i = 0; i < part(0.06); ++i) {
        sqlite3_bind_int64(st, 1, 1 + g.pick(int(docs)));
        text(2, QString::fromUtf8(kNames[g.pick(10)]));
        text(3, u"t"_s);
        const double price = 500 + g.pick(50000) / 100.0, qty = 1 + g.pick(300);
        sqlite3_bind_double(st, 4, price);
        sqlite3_bind_double(st, 5, qty);
        sqlite3_bind_int64(st, 6, 8);
        sqlite3_bind_double(st, 7, price * qty);
        sqlite3_bind_double(st, 8, price * qty * 0.08);
        sqlite3_bind_double(st, 9, price * qty * 1.08);
        step();
    }
    sqlite3_finalize(st);
    exec(l, "COMMIT");
    sqlite3_close(a);
    sqlite3_close(l);
}

// The floor: every dataset's statement stepped with the raw C API (opened as the data layer
// opens it), every value touched.
double floorSeconds(const QString& dir)
{
    QElapsedTimer t;
    t.start();
    size_t sink = 0;
    for (const char* file : {"agro.db", "lumivara"}) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QDir(dir).filePath(QString::fromLatin1(file)).toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::vector<gz::Dataset*>& sets =
            QByteArray(file) == "agro.db" ? fdb->agroDatasets() : fdb->documentDatasets();
        for (gz::Dataset* d : sets) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, d->statement().replace(u"select *"_s, u"select rowid, *"_s).toUtf8().constData(),
                               -1, &st, nullptr);
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                sink += size_t(sqlite3_column_decltype(st, c) != nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: sink += size_t(sqlite3_column_int64(st, c)); break;
                    case SQLITE_FLOAT: sink += size_t(sqlite3_column_double(st, c)); break;
                    case SQLITE_TEXT: {
                        const unsigned char* s = sqlite3_column_text(st, c);
                        const int len = sqlite3_column_bytes(st, c);
                        sink += len ? s[len - 1] : 0;
                        break;
                    }
                    default: break;
                    }
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (sink == 42)
        std::puts("");
    return s;
}

// Memory the process holds in RAM (resident set), in bytes.
size_t heapInUse()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? size_t(parts[1].toLongLong()) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// A link table of `rows` rows, ten a owner, in no particular order (as years of records
// leave it), restricted to one owner after another; against the same rows selected by
// SQLite through an index on the owner column and stepped, on the same file.
void restrictVsIndexed(const QString& dir, long rows)
{
    const QByteArray path = QDir(dir).filePath(u"link.db"_s).toUtf8();
    const int owners = int(std::max<long>(1, rows / 10));
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.constData(), &db);
        exec(db, "create table t (owner INTEGER, Nazwa TEXT); BEGIN");
        std::vector<int> order(size_t(owners) * 10);
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = 1 + int(i % size_t(owners));
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "insert into t values (?, ?)", -1, &ins, nullptr);
        for (int o : order) {
            sqlite3_bind_int(ins, 1, o);
            sqlite3_bind_text(ins, 2, kMachines[o % 7], -1, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        exec(db, "COMMIT; create index t_owner on t(owner)");
        sqlite3_close(db);
    }
    std::mt19937 rng(11);
    std::vector<int> probes(rows >= 100000 ? 20000 : 500);
    for (int& p : probes)
        p = 1 + int(rng() % unsigned(owners));

    gz::Connection conn;
    conn.open(QString::fromUtf8(path));
    gz::Dataset ds(u"qlink"_s, &conn, gz::Dataset::Query, u"select * from t"_s, gz::Dataset::Immediate);
    ds.Open();
    QElapsedTimer t;
    t.start();
    ds.restrictTo(u"owner"_s, probes[0]); // the index is built on first use
    const double buildMs = double(t.nsecsElapsed()) / 1e6;
    size_t sink = 0;
    double ours = 1e9, theirs = 1e9;
    for (int round = 0; round < 3; ++round) {
        t.restart();
        for (int p : probes) {
            ds.restrictTo(u"owner"_s, p);
            sink += size_t(ds.RecordCount());
        }
        ours = std::min(ours, double(t.nsecsElapsed()) / 1e9);
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    exec(db, "PRAGMA cache_size = -262144"); // the whole file fits: SQLite at its best
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, "select * from t where owner = ?", -1, &sel, nullptr);
    for (int round = 0; round < 4; ++round) { // the first round warms SQLite's page cache
        t.restart();
        for (int p : probes) {
            sqlite3_bind_int(sel, 1, p);
            while (sqlite3_step(sel) == SQLITE_ROW)
                ++sink;
            sqlite3_reset(sel);
        }
        if (round > 0)
            theirs = std::min(theirs, double(t.nsecsElapsed()) / 1e9);
    }
    sqlite3_finalize(sel);
    sqlite3_close(db);
    const double n = double(probes.size());
    std::printf("restrict_rows: %d\nrestrict_index_build_ms: %.1f\nrestrict_us: %.2f\nindexed_select_us: %.2f\n"
                "restrict_vs_indexed: %.2f\n",
                owners * 10, buildMs, ours / n * 1e6, theirs / n * 1e6, ours / theirs);
    if (sink == 42)
        std::puts("");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    long rows = 1000000;
    if (argc > 1)
        rows = QByteArray(argv[1]) == "--smoke" ? 2000 : QByteArray(argv[1]).toLong();
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    build(dir.path(), rows);
    const double fileBytes = double(QFileInfo(dir.filePath(u"agro.db"_s)).size()
                                    + QFileInfo(dir.filePath(u"lumivara"_s)).size());
    std::printf("rows: %ld\nbuild_s: %.2f\nfile_mb: %.1f\n", rows, double(t.nsecsElapsed()) / 1e9, fileBytes / 1048576.0);

    // What start-up spends on the files' health and the day's copy: the cheap check,
    // SQLite's quick_check of both files, and the checked copy of both.
    for (const bool full : {false, true}) {
        t.restart();
        for (const QString& f : gz::Backups::files())
            gz::checkDatabase(dir.filePath(f), full);
        std::printf("%s_ms: %.1f\n", full ? "quick_check" : "cheap_check", double(t.nsecsElapsed()) / 1e6);
    }
    t.restart();
    gz::Backups(dir.path()).make();
    std::printf("checked_copy_ms: %.1f\n", double(t.nsecsElapsed()) / 1e6);

    fdb = new Tfdb;
    // Warm the page cache, then take the best of three of each.
    floorSeconds(dir.path());
    double floorBest = 1e9, oursBest = 1e9;
    size_t held = 0;
    for (int i = 0; i < 3; ++i) {
        floorBest = std::min(floorBest, floorSeconds(dir.path()));
        delete fdb;
        malloc_trim(0);
        const size_t before = heapInUse();
        fdb = new Tfdb;
        t.restart();
        fdb->openAll(dir.path());
        oursBest = std::min(oursBest, double(t.nsecsElapsed()) / 1e9);
        held = heapInUse() - before;
    }
    std::printf("floor_s: %.3f\nstartup_s: %.3f\nstartup_vs_floor: %.2f\n", floorBest, oursBest, oursBest / floorBest);
    std::printf("memory_mb: %.1f\nmemory_vs_file: %.2f\n", double(held) / 1048576.0, double(held) / fileBytes);

    // filter on/off on the largest dataset
    gz::Dataset* largest = fdb->agroDatasets().front();
    for (gz::Dataset* d : fdb->agroDatasets())
        if (d->RecordCount() > largest->RecordCount())
            largest = d;
    t.restart();
    largest->setFilter(u"id = 1001"_s);
    largest->setFiltered(true);
    const int found = largest->RecordCount();
    largest->setFiltered(false);
    std::printf("filter_dataset: %s\nfilter_rows: %d\nfilter_found: %d\nfilter_cycle_ms: %.1f\n",
                qPrintable(largest->name()), largest->RecordCount(), found, double(t.nsecsElapsed()) / 1e6);

    // 1,000 cached changes against the same updates done raw in one transaction; each
    // side five times with new values, the best time of each (a commit's sync varies).
    // The write path alone first: the documents' buyer selection, which reads the
    // contractors again after each write of them, is closed meanwhile; then with it.
    gz::Dataset* k = fdb->qkontr;
    const int n = std::min(1000, k->RecordCount());
    const QByteArray agroPath = dir.filePath(u"agro.db"_s).toUtf8();
    auto applyRounds = [&](double& applyS, double& rawS) {
        applyS = rawS = 1e9;
        for (int round = 0; round < 5; ++round) {
            k->First();
            for (int i = 0; i < n; ++i) {
                k->Edit();
                k->setValue(u"Telefon"_s, u"+48 7%1 000 "_s.arg(round) + QString::number(i));
                k->Next();
            }
            t.restart();
            k->ApplyUpdates();
            applyS = std::min(applyS, double(t.nsecsElapsed()) / 1e9);

            // Raw: the same updates as a careful hand would write them (one prepared
            // statement, the row found by rowid and every value read), in one transaction.
            sqlite3* db = nullptr;
            sqlite3_open_v2(agroPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            sqlite3_stmt* sel = nullptr;
            sqlite3_prepare_v2(db, "select rowid, * from kontrahent limit ?", -1, &sel, nullptr);
            sqlite3_bind_int(sel, 1, n);
            std::vector<std::vector<QByteArray>> rowsRead;
            std::vector<std::vector<bool>> nulls;
            while (sqlite3_step(sel) == SQLITE_ROW) {
                std::vector<QByteArray> r;
                std::vector<bool> nl;
                for (int c = 0; c < sqlite3_column_count(sel); ++c) {
                    nl.push_back(sqlite3_column_type(sel, c) == SQLITE_NULL);
                    r.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(sel, c)), sqlite3_column_bytes(sel, c));
                }
                rowsRead.push_back(std::move(r));
                nulls.push_back(std::move(nl));
            }
            sqlite3_finalize(sel);
            // A fresh connection, so the raw updates start with SQLite's page cache as cold
            // as the data layer's.
            sqlite3_close(db);
            sqlite3_open_v2(agroPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            std::vector<QByteArray> values;
            for (int i = 0; i < n; ++i)
                values.push_back((u"+48 8%1 000 "_s.arg(round) + QString::number(i)).toUtf8());
            t.restart();
            exec(db, "BEGIN IMMEDIATE");
            sqlite3_stmt* up = nullptr;
            sqlite3_prepare_v2(db,
                               "update kontrahent set Telefon = ? where rowid = ? and id is ? and Nazwa is ? and Ulica is ? "
                               "and Kod is ? and NIP is ? and Telefon is ? and Email is ? and \"Nr konta\" is ? "
                               "and Uwagi is ? and typ is ?",
                               -1, &up, nullptr);
            for (size_t r = 0; r < rowsRead.size(); ++r) {
                sqlite3_bind_text(up, 1, values[r].constData(), int(values[r].size()), SQLITE_STATIC);
                sqlite3_bind_int64(up, 2, rowsRead[r][0].toLongLong());
                for (size_t c = 1; c < rowsRead[r].size(); ++c) {
                    if (nulls[r][c])
                        sqlite3_bind_null(up, int(c) + 2);
                    else
                        sqlite3_bind_text(up, int(c) + 2, rowsRead[r][c].constData(), int(rowsRead[r][c].size()),
                                          SQLITE_STATIC);
                }
                sqlite3_step(up);
                sqlite3_reset(up);
            }
            sqlite3_finalize(up);
            exec(db, "COMMIT");
            rawS = std::min(rawS, double(t.nsecsElapsed()) / 1e9);
            sqlite3_close(db);
            // The data layer reads the table again, as the raw side changed it behind its back.
            k->Close();
            k->Open();
        }
    };
    double applyS, rawS, followedS, followedRawS;
    fdb->qkontrdok->Close();
    applyRounds(applyS, rawS);
    fdb->qkontrdok->Open();
    applyRounds(followedS, followedRawS);
    std::printf("apply_changes: %d\napply_ms: %.1f\napply_raw_ms: %.1f\napply_vs_floor: %.2f\n", n, applyS * 1e3,
                rawS * 1e3, applyS / rawS);
    std::printf("apply_followed_ms: %.1f\napply_followed_vs_floor: %.2f\n", followedS * 1e3, followedS / followedRawS);
    delete fdb;
    fdb = nullptr;

    restrictVsIndexed(dir.path(), rows);
    return 0;
}
