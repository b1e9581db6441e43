// Livestock benchmark: a scratch farm with 20,000 animals in each of the four registers and
// 400,000 rows in each sub-record table (offspring, feeding, weighings, money), and the two
// things a farmer waits for, each against raw SQLite doing the same reading:
//   register_switch_vs_floor: pointing the register at another species (qswinie closed,
//     given the new statement, reopened, with the register window and the animal editor
//     bound to it) against stepping the same table with the C API, every value touched;
//   open_animal_vs_indexed: preparing the animal editor on one animal (breed list filled and
//     the four sub-record lists restricted to its id) against four indexed selects of the
//     same rows.
// Usage: bench_livestock [animals_per_register rows_per_subtable]   (--smoke: a tiny run)
#include "app/windowtable.h"
#include "bench/benchdb.h"
#include "data/fdb.h"
#include "livestock/febyd.h"
#include "livestock/frbyd.h"
#include "livestock/species.h"
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using gz::bench::exec;
using gz::bench::shippedDb;

const char* const kNames[] = {"Krasula", "Mućka", "Beza", "Łaciata", "Gwiazdka", "Siwa", "Baśka", "Kropka"};
const char* const kFeeds[] = {"Siano", "Kiszonka z kukurydzy", "Owies", "Śruta jęczmienna", "Lizawka"};
const char* const kMoney[] = {"Zakup", "Sprzedaż", "Weterynarz", "Inseminacja", "Dopłata"};
const char* const kTables[] = {"bydlo", "kozy", "owce", "swinie"};

struct Scratch {
    int animals;    // per register
    long subRows;   // per sub-record table
    int firstId = 1000;
    int animalCount() const { return animals * 4; }
};

void build(const QString& dir, const Scratch& s)
{
    sqlite3* a = shippedDb(dir, u"agro.db"_s);
    sqlite3_close(shippedDb(dir, u"lumivara"_s));
    std::mt19937 rng(20140410);
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    auto day = [&](int fromYear) {
        return QDate(fromYear, 1, 1).addDays(pick(365 * 10)).toString(Qt::ISODate).toUtf8();
    };
    sqlite3_stmt* st = nullptr;
    auto text = [&st](int i, const QByteArray& b) { sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT); };
    auto step = [&st] {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    exec(a, "BEGIN");
    int id = s.firstId;
    for (const char* table : kTables) {
        const QByteArray sql = QByteArray("insert into ") + table
            + " (id, nazwa, datadod, dataprzyb, dataur, plec, nriden, rasa, miejsce, kategoria, arimr, chora, "
              "mnazwa, mnr, mdata, onazwa, onr, odata, Uwagi) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        sqlite3_prepare_v2(a, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < s.animals; ++i, ++id) {
            sqlite3_bind_int(st, 1, id);
            text(2, QByteArray(kNames[pick(8)]) + ' ' + QByteArray::number(i));
            text(3, day(2005));
            text(4, day(2005));
            text(5, day(2003));
            text(6, pick(2) ? "samica" : "samiec");
            text(7, "PL" + QByteArray::number(100000000 + id));
            text(8, "Mieszaniec");
            text(9, "Obora " + QByteArray::number(pick(5) + 1));
            text(10, "hodowlana");
            sqlite3_bind_int(st, 11, pick(2));
            sqlite3_bind_int(st, 12, pick(20) == 0);
            text(13, kNames[pick(8)]);
            text(14, "PL" + QByteArray::number(pick(1000000)));
            text(15, day(1998));
            text(16, kNames[pick(8)]);
            text(17, "PL" + QByteArray::number(pick(1000000)));
            text(18, day(1998));
            text(19, pick(4) ? QByteArray() : QByteArray("Szczepiona, bez uwag"));
            step();
        }
        sqlite3_finalize(st);
    }
    const int owners = s.animalCount();
    auto owner = [&] { return s.firstId + pick(owners); };
    sqlite3_prepare_v2(a, "insert into potomstwo (id, data, miot, nr) values (?,?,?,?)", -1, &st, nullptr);
    for (long i = 0; i < s.subRows; ++i) {
        sqlite3_bind_int(st, 1, owner());
        text(2, day(2005));
        sqlite3_bind_int(st, 3, 1 + pick(12));
        text(4, "PL-" + QByteArray::number(i));
        step();
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(a, "insert into zwywienie (id, data, rodzaj, ilosc) values (?,?,?,?)", -1, &st, nullptr);
    for (long i = 0; i < s.subRows; ++i) {
        sqlite3_bind_int(st, 1, owner());
        text(2, day(2005));
        text(3, kFeeds[pick(5)]);
        sqlite3_bind_double(st, 4, pick(2000) / 10.0);
        step();
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(a, "insert into waga (id, data, waga, uwagi) values (?,?,?,?)", -1, &st, nullptr);
    for (long i = 0; i < s.subRows; ++i) {
        sqlite3_bind_int(st, 1, owner());
        text(2, day(2005));
        sqlite3_bind_double(st, 3, 20 + pick(8000) / 10.0);
        text(4, pick(3) ? QByteArray() : QByteArray("po odsadzeniu"));
        step();
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(a, "insert into finanse (id, data, nazwa, kwota) values (?,?,?,?)", -1, &st, nullptr);
    for (long i = 0; i < s.subRows; ++i) {
        sqlite3_bind_int(st, 1, owner());
        text(2, day(2005));
        text(3, kMoney[pick(5)]);
        sqlite3_bind_double(st, 4, (pick(2000000) - 500000) / 100.0);
        step();
    }
    sqlite3_finalize(st);
    exec(a, "COMMIT");
    // The raw side's indexes; the program itself reads whole tables and needs none.
    exec(a, "create index potomstwo_id on potomstwo(id); create index zwywienie_id on zwywienie(id);"
            "create index waga_id on waga(id); create index finanse_id on finanse(id)");
    sqlite3_close(a);
}

size_t touchRow(sqlite3_stmt* st, int n)
{
    size_t sink = 0;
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
    return sink;
}

sqlite3* openRaw(const QString& dir)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(dir).filePath(u"agro.db"_s).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    exec(db, "PRAGMA cache_size = -262144"); // the whole file fits: SQLite at its best
    return db;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scratch s {20000, 400000};
    if (argc > 1 && QByteArray(argv[1]) == "--smoke")
        s = {200, 2000};
    else if (argc > 2)
        s = {QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toLong()};
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    build(dir.path(), s);
    std::printf("animals_per_register: %d\nrows_per_subtable: %ld\nbuild_s: %.2f\n", s.animals, s.subRows,
                double(t.nsecsElapsed()) / 1e9);

    t.restart();
    fdb = new Tfdb;
    fdb->openAll(dir.path());
    std::printf("open_all_s: %.2f\n", double(t.nsecsElapsed()) / 1e9);
    // The register window and the animal editor, bound as in the program.
    gz::findWindow(u"rbyd"_s)->create(nullptr);
    gz::findWindow(u"ebyd"_s)->create(nullptr);
    size_t sink = 0;

    // Switching registers: each species in turn, best of several rounds.
    const auto& species = allSpecies();
    double oursBest = 1e9, floorBest = 1e9;
    sqlite3* raw = openRaw(dir.path());
    const int rounds = 5;
    for (int round = 0; round < rounds + 1; ++round) { // the first round warms the caches
        double ours = 0, floor = 0;
        for (const Species& sp : species) {
            t.restart();
            gz::Dataset* ds = fdb->qswinie;
            ds->Close();
            ds->setStatement(u"select * from "_s + sp.table);
            ds->Open();
            ours += double(t.nsecsElapsed());
            sink += size_t(ds->RecordCount());

            t.restart();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, (u"select rowid, * from "_s + sp.table).toUtf8().constData(), -1, &st, nullptr);
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                sink += size_t(sqlite3_column_decltype(st, c) != nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                sink += touchRow(st, n);
            sqlite3_finalize(st);
            floor += double(t.nsecsElapsed());
        }
        if (round > 0) {
            oursBest = std::min(oursBest, ours / 4);
            floorBest = std::min(floorBest, floor / 4);
        }
    }
    std::printf("register_switch_ms: %.2f\nregister_floor_ms: %.2f\nregister_switch_vs_floor: %.2f\n", oursBest / 1e6,
                floorBest / 1e6, oursBest / floorBest);

    // Opening the editor on an animal: the goat register open, random goats.
    fdb->qswinie->Close();
    fdb->qswinie->setStatement(u"select * from kozy"_s);
    fdb->qswinie->Open();
    std::mt19937 rng(11);
    std::vector<int> probes(s.animals < 1000 ? 200 : 2000);
    const int firstGoat = s.firstId + s.animals;
    for (int& p : probes)
        p = firstGoat + int(rng() % unsigned(s.animals));
    t.restart();
    ebyd->prepare(species[1].registerCaption, &species[1], QVariant(qlonglong(probes[0]))); // indexes built on first use
    std::printf("open_animal_first_ms: %.1f\n", double(t.nsecsElapsed()) / 1e6);
    double openBest = 1e9, selectBest = 1e9;
    const char* const subSql[] = {"select rowid, * from potomstwo where id = ?", "select rowid, * from zwywienie where id = ?",
                                  "select rowid, * from waga where id = ?", "select rowid, * from finanse where id = ?"};
    sqlite3_stmt* sel[4];
    for (int i = 0; i < 4; ++i)
        sqlite3_prepare_v2(raw, subSql[i], -1, &sel[i], nullptr);
    for (int round = 0; round < 4; ++round) {
        t.restart();
        for (int p : probes) {
            ebyd->prepare(species[1].registerCaption, &species[1], QVariant(qlonglong(p)));
            sink += size_t(fdb->qfinanse->RecordCount());
        }
        openBest = std::min(openBest, double(t.nsecsElapsed()) / double(probes.size()));
        t.restart();
        for (int p : probes)
            for (sqlite3_stmt* st : sel) {
                sqlite3_bind_int(st, 1, p);
                const int n = sqlite3_column_count(st);
                while (sqlite3_step(st) == SQLITE_ROW)
                    sink += touchRow(st, n);
                sqlite3_reset(st);
            }
        if (round > 0) // the first round warms SQLite's page cache
            selectBest = std::min(selectBest, double(t.nsecsElapsed()) / double(probes.size()));
    }
    for (sqlite3_stmt* st : sel)
        sqlite3_finalize(st);
    sqlite3_close(raw);
    std::printf("open_animal_us: %.2f\nfour_indexed_selects_us: %.2f\nopen_animal_vs_indexed: %.2f\n", openBest / 1e3,
                selectBest / 1e3, openBest / selectBest);

    gz::findWindow(u"ebyd"_s)->destroy();
    gz::findWindow(u"rbyd"_s)->destroy();
    delete fdb;
    fdb = nullptr;
    if (sink == 42)
        std::puts("");
    return 0;
}
