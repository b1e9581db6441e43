// Planner benchmark: a farm database whose plan2 holds 10,000 tasks times the scale (spread
// over ten years, one to ten days each), opened as at start-up, with the month planner bound
// to tplan. Prints, one figure a line as "name: value":
//   binding the planner (all rows read once), switching to a month alone, and switching
//   plus painting the whole planner at main-window size; the median, 95th percentile and
//   worst over every month of the ten years (each month's best of three), against one
//   frame (16 ms).
// Usage: bench_planner [scale]   (default 1; --smoke: a tiny run for CI)
// Everything is made in a temporary folder that is removed at the end.
#include "planner/plannermonthview.h"
#include "data/fdb.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include "bench/benchdb.h"
#include <random>
#include <sqlite3.h>
#include <vector>
#ifdef Q_OS_UNIX
#include <time.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

using gz::bench::shippedDb;

const char* const kTasks[] = {"Oprysk rzepaku", "Siew jęczmienia jarego", "Nawożenie azotem", "Bronowanie",
                              "Orka zimowa", "Szczepienie cieląt", "Przegląd ciągnika", "Sianokosy",
                              "Wywóz obornika", "Zbiór ziemniaków", "Wniosek o dopłaty", "Kolczykowanie"};

void fillTasks(sqlite3* db, int n)
{
    std::mt19937 rng(20140410);
    const QDate from(2010, 1, 1);
    char* err = nullptr;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, &err);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "insert into plan2 (start, stop, notes) values (?, ?, ?)", -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    for (int i = 0; i < n; ++i) {
        const QDate a = from.addDays(rng() % (365 * 10));
        const QDate b = a.addDays(rng() % 10);
        const QByteArray s = a.toString(Qt::ISODate).toUtf8() + "T07:00:00";
        const QByteArray e = b.toString(Qt::ISODate).toUtf8() + "T16:00:00";
        const QByteArray t = QByteArray(kTasks[rng() % (sizeof kTasks / sizeof *kTasks)]) + ", działka " + QByteArray::number(int(rng() % 200));
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, e.constData(), int(e.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, &err);
}

// Processor time of this thread in ms: what the planner costs, whatever else is running.
double threadCpuMs()
{
#ifdef Q_OS_UNIX
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
#else
    return 0;
#endif
}

struct Stats {
    double median, p95, worst;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const auto at = [&v](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.95), v.back()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double scale = 1.0;
    if (argc > 1)
        scale = QByteArray(argv[1]) == "--smoke" ? 0.01 : QByteArray(argv[1]).toDouble();
    const int tasks = std::max(10, int(10000 * scale + 0.5));

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    {
        sqlite3* a = shippedDb(dir.path(), u"agro.db"_s);
        sqlite3* l = shippedDb(dir.path(), u"lumivara"_s);
        sqlite3_exec(a, "delete from plan2", nullptr, nullptr, nullptr);
        fillTasks(a, tasks);
        sqlite3_close(a);
        sqlite3_close(l);
    }

    fdb = new Tfdb;
    fdb->openAll(dir.path());
    {
        gz::PlannerMonthView view;
        view.resize(1366, 720);
        view.show();
        QApplication::processEvents();

        QElapsedTimer t;
        t.start();
        view.setDataset(fdb->tplan);
        const double bindMs = double(t.nsecsElapsed()) / 1e6;

        QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&img); // warm the font and glyph caches

        // Each month is timed in three rounds after a warm-up round and its best time kept:
        // the figure is the planner's work, not other programs sharing the processor.
        const int months = 120;
        std::vector<double> switchMs(months, 1e9), frameMs(months, 1e9), frameCpuMs(months, 1e9);
        int shownMax = 0;
        for (int round = 0; round < 4; ++round) {
            for (int m = 0; m < months; ++m) {
                const QDate month = QDate(2010, 1, 1).addMonths(m);
                const double cpu0 = threadCpuMs();
                t.restart();
                view.setShownMonth(month.year(), month.month());
                const double s = double(t.nsecsElapsed()) / 1e6;
                {
                    QPainter p(&img);
                    view.render(&p);
                }
                const double f = double(t.nsecsElapsed()) / 1e6;
                const double fc = threadCpuMs() - cpu0;
                if (round > 0) {
                    frameCpuMs[size_t(m)] = std::min(frameCpuMs[size_t(m)], fc);
                    switchMs[size_t(m)] = std::min(switchMs[size_t(m)], s);
                    frameMs[size_t(m)] = std::min(frameMs[size_t(m)], f);
                    shownMax = std::max(shownMax, int(view.shownKeys().size()));
                }
            }
        }
        const Stats sw = stats(switchMs), fr = stats(frameMs), fc = stats(frameCpuMs);
        std::printf("tasks: %d\n", tasks);
        std::printf("most tasks laid out in one month: %d\n", shownMax);
        std::printf("bind planner (read all rows) ms: %.2f\n", bindMs);
        std::printf("switch month ms (median/p95/worst): %.3f / %.3f / %.3f\n", sw.median, sw.p95, sw.worst);
        std::printf("switch month + repaint ms (median/p95/worst): %.3f / %.3f / %.3f\n", fr.median, fr.p95, fr.worst);
#ifdef Q_OS_UNIX
        std::printf("switch month + repaint, processor time ms (median/p95/worst): %.3f / %.3f / %.3f\n", fc.median, fc.p95, fc.worst);
#endif
        std::printf("frame budget ms: 16 -> %s\n", fr.p95 < 16.0 ? "within" : "OVER");
    }
    delete fdb;
    fdb = nullptr;
    return 0;
}
