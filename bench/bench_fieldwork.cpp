// Field-work benchmark: a season's diary grown to decades (default 50,000 works and
// 300,000 rows in each of the six resource lists) in a temporary folder; prints, one
// figure a line as "name: value":
//   open_work_vs_indexed: making a work ready in its details window (the six resource
//     lists restricted to it, every page's grid read in full as painting reads it, the
//     work's own fields read) against six SQLite selects of the same rows through an
//     index on the work's id, measured side by side; also each side's time and the time
//     of the whole opening with the window shown and closed;
//   prace_vs_short: the list printout of every work until its first page is laid out,
//     against the same over 50 works; and each side's time.
// Usage: bench_fieldwork   (--smoke: a tiny run for CI)
#include "bench/benchdb.h"
#include "data/fdb.h"
#include "fieldwork/fszppol.h"
#include "reports/fwydr.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using gz::bench::exec;
using gz::bench::shippedDb;

const char* const kLinks[] = {"pzestmasz", "pmaszyny", "ppracownicy", "pmatersiew", "pnawozy", "psrodki"};
const char* const kNames[] = {"Ursus C-360", "Zetor 7211", "Pług obracalny", "Siewnik Poznaniak", "Saletra amonowa",
                              "Pszenica Bogatka", "Topsin M 500 SC", "Zestaw siewny", "Kowalski", "Nowak"};

// A farm database with `works` field works and `links` rows in each resource list, each
// row belonging to a work drawn at random.
void build(const QString& dir, int works, int links)
{
    sqlite3* a = shippedDb(dir, u"agro.db"_s);
    sqlite3_close(shippedDb(dir, u"lumivara"_s));
    std::mt19937 rng(20240415);
    exec(a, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(a, "insert into prace (id, Nazwa, datar, dataz, typ, nrdzialki, pow, uwagi) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 1; i <= works; ++i) {
        const QByteArray from = QDate(1995, 1, 1).addDays(int(rng() % 10000)).toString(Qt::ISODate).toUtf8();
        const QByteArray plot = QByteArray::number(int(rng() % 400) + 1) + '/' + QByteArray::number(int(rng() % 9) + 1);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, kNames[rng() % std::size(kNames)], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "Siew", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, plot.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 7, (rng() % 250000) / 10000.0);
        sqlite3_bind_text(st, 8, "Warunki dobre, gleba wilgotna", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(a));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    for (const char* table : kLinks) {
        const bool people = QByteArray(table) == "ppracownicy";
        const QByteArray sql = people ? QByteArray("insert into ppracownicy (id, imie, nazwisko) values (?, ?, ?)")
                                      : "insert into " + QByteArray(table) + " (id, Nazwa) values (?, ?)";
        sqlite3_prepare_v2(a, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < links; ++i) {
            sqlite3_bind_int(st, 1, int(rng() % unsigned(works)) + 1);
            sqlite3_bind_text(st, 2, kNames[rng() % std::size(kNames)], -1, SQLITE_STATIC);
            if (people)
                sqlite3_bind_text(st, 3, kNames[rng() % std::size(kNames)], -1, SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("%s", sqlite3_errmsg(a));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    exec(a, "COMMIT");
    sqlite3_close(a);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What opening the details window asks of the data for work `id`: the six restrictions,
// every cell of every page's grid, and the work's own fields.
void readyWork(int id)
{
    Tszppol::restrictResources(id);
    long touched = 0;
    for (gz::ListPanel* p : {szppol->sets, szppol->machines, szppol->people, szppol->seeds, szppol->fertilizers,
                             szppol->sprays}) {
        QAbstractItemModel* m = p->grid()->datasetModel();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 1; c < m->columnCount(); ++c)
                touched += m->index(r, c).data().toString().size();
    }
    gz::Dataset* works = fdb->qpracepol;
    for (const QString& col : {u"Nazwa"_s, u"datar"_s, u"dataz"_s, u"typ"_s, u"nrdzialki"_s, u"pow"_s, u"uwagi"_s})
        touched += works->displayText(col).size();
    if (touched < 0)
        std::puts("");
}

// The same rows straight from SQLite, through an index on the work's id.
struct Indexed {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> selects;
    explicit Indexed(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        for (const char* table : kLinks) {
            exec(db, ("create index if not exists " + QByteArray(table) + "_id on " + table + "(id)").constData());
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, ("select * from " + QByteArray(table) + " where id = ?").constData(), -1, &st,
                               nullptr);
            selects.push_back(st);
        }
    }
    ~Indexed()
    {
        for (sqlite3_stmt* st : selects)
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    void read(int id)
    {
        long touched = 0;
        for (sqlite3_stmt* st : selects) {
            sqlite3_bind_int(st, 1, id);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    touched += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
            sqlite3_reset(st);
        }
        if (touched < 0)
            std::puts("");
    }
};

// From "Drukuj listę    prac" until its first page is laid out.
double firstPageMs()
{
    QElapsedTimer t;
    t.start();
    gz::report::PageModel model(wydr->report(u"prace"_s), gz::report::PageModel::FirstPage);
    while (model.pageCount() < 1 && !model.paginateSome(5)) {
    }
    const auto& page = model.page(0);
    if (page.items.empty())
        qFatal("first page is empty");
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = argc > 1 && QByteArray(argv[1]) == "--smoke";
    const int works = smoke ? 300 : 50000;
    const int links = smoke ? 1800 : 300000;
    const int shortList = 50;
    const int rounds = smoke ? 3 : 15;

    QTemporaryDir bigDir, shortDir, indexedDir;
    if (!bigDir.isValid() || !shortDir.isValid() || !indexedDir.isValid())
        qFatal("no temporary folder");
    build(bigDir.path(), works, links);
    build(shortDir.path(), shortList, 0);
    // The baseline reads its own copy, so that its index stays out of the program's file.
    QFile::copy(QDir(bigDir.path()).filePath(u"agro.db"_s), QDir(indexedDir.path()).filePath(u"agro.db"_s));
    std::printf("works: %d\n", works);
    std::printf("links_per_table: %d\n", links);

    auto* shortDb = new Tfdb;
    shortDb->openAll(shortDir.path());
    auto* bigDb = new Tfdb;
    bigDb->openAll(bigDir.path());
    fdb = bigDb;
    wydr = new Twydr;
    szppol = new Tszppol;
    Indexed indexed(QDir(indexedDir.path()).filePath(u"agro.db"_s));

    // Opening works drawn at random, each measured beside the same work read through the index.
    std::mt19937 rng(7);
    std::vector<double> open, raw, ratio;
    for (int i = 0; i < rounds * 20; ++i) {
        const int id = int(rng() % unsigned(works)) + 1;
        QElapsedTimer t;
        t.start();
        indexed.read(id);
        const double r = t.nsecsElapsed() / 1e3;
        t.restart();
        readyWork(id);
        const double o = t.nsecsElapsed() / 1e3;
        raw.push_back(r);
        open.push_back(o);
        ratio.push_back(o / r);
    }
    std::printf("open_work_us: %.1f\n", median(open));
    std::printf("indexed_selects_us: %.1f\n", median(raw));
    std::printf("open_work_vs_indexed: %.2f\n", median(ratio));

    // The whole opening as the farmer sees it: the window shown with its pages, then closed.
    std::vector<double> shown;
    for (int i = 0; i < rounds; ++i) {
        fdb->qpracepol->moveTo(int(rng() % unsigned(works)));
        QTimer::singleShot(0, szppol, [] { szppol->AdvGlowButton2Click(); });
        QElapsedTimer t;
        t.start();
        szppol->openCurrent();
        shown.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("open_work_shown_ms: %.2f\n", median(shown));

    // The list printout's first page, long list against short, side by side.
    std::vector<double> longMs, shortMs;
    for (int i = 0; i < rounds; ++i) {
        fdb = shortDb;
        shortMs.push_back(firstPageMs());
        fdb = bigDb;
        longMs.push_back(firstPageMs());
    }
    std::printf("prace_first_page_ms: %.2f\n", median(longMs));
    std::printf("prace_first_page_short_ms: %.2f\n", median(shortMs));
    std::printf("prace_vs_short: %.2f\n", median(longMs) / median(shortMs));

    delete szppol;
    szppol = nullptr;
    delete wydr;
    wydr = nullptr;
    fdb = nullptr;
    delete bigDb;
    delete shortDb;
    return 0;
}
