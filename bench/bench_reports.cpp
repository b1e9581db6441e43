// Report benchmark: fills the field-work table of a temporary farm database with a long
// list and prints, one figure a line as "name: value":
//   lay-out of the list printout (pagination of every row) and the time per page;
//   writing the whole list to a PDF file and the time per page;
//   the time from "Drukuj" until the preview has painted page 1, for 100 rows and for
//   the whole list (the preview builds only the pages in sight and counts the rest
//   afterwards), and until it has counted every page.
// Usage: bench_reports [rows]   (default 100000; --smoke: a tiny run for CI)
// Everything lives in a temporary folder that is removed at the end.
#include "data/fdb.h"
#include "data/paths.h"
#include "reports/fpodglad.h"
#include "reports/fwydr.h"
#include "reports/painter.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include "bench/benchdb.h"
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using gz::bench::exec;

void fillWorks(const QString& dbFile, int rows)
{
    static const char* const names[] = {"Orka przedzimowa", "Siew pszenicy ozimej", "Oprysk fungicydowy",
        "Nawożenie azotem", "Zbiór rzepaku", "Bronowanie", "Wapnowanie pola za stodołą",
        "Koszenie łąki nad rzeką, pierwszy pokos z przetrząsaniem i zgrabianiem na wały"};
    static const char* const types[] = {"Orka", "Siew", "Oprysk", "Nawożenie", "Zbiór", "Uprawa"};
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into prace (Nazwa, datar, dataz, typ, nrdzialki, pow) values (?,?,?,?,?,?)",
                       -1, &st, nullptr);
    std::mt19937 rng(4);
    for (int i = 0; i < rows; ++i) {
        const QDate d = QDate(2005, 1, 1).addDays(int(rng() % 7000));
        const QByteArray from = d.toString(Qt::ISODate).toUtf8(), to = d.addDays(int(rng() % 4)).toString(Qt::ISODate).toUtf8();
        const QByteArray plot = QByteArray::number(int(rng() % 400) + 1) + '/' + QByteArray::number(int(rng() % 9) + 1);
        sqlite3_bind_text(st, 1, names[rng() % std::size(names)], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, from.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, to.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, types[rng() % std::size(types)], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, plot.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, (rng() % 250000) / 10000.0);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// From the printout's command to page 1 painted in the preview.
double previewFirstPage()
{
    QElapsedTimer t;
    t.start();
    gz::report::Tpodglad dlg;
    dlg.setReport(wydr->report(u"prace"_s));
    double ms = -1;
    QObject::connect(dlg.view(), &gz::report::PageView::pagePainted, &dlg, [&](int page) {
        if (page == 0 && ms < 0) {
            ms = t.nsecsElapsed() / 1e6;
            QTimer::singleShot(0, &dlg, &QDialog::accept);
        }
    });
    QTimer::singleShot(30000, &dlg, &QDialog::reject);
    dlg.exec();
    return ms;
}

// From the printout's command until the preview has counted every page (footers shown).
double previewCounted()
{
    QElapsedTimer t;
    t.start();
    gz::report::Tpodglad dlg;
    dlg.setReport(wydr->report(u"prace"_s));
    double ms = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
        if (dlg.model()->complete()) {
            ms = t.nsecsElapsed() / 1e6;
            dlg.accept();
        }
    });
    poll.start(1);
    QTimer::singleShot(120000, &dlg, &QDialog::reject);
    dlg.exec();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int rows = 100000;
    if (argc > 1)
        rows = QByteArray(argv[1]) == "--smoke" ? 300 : std::max(100, QByteArray(argv[1]).toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    sqlite3_close(gz::bench::shippedDb(dir.path(), u"agro.db"_s));
    sqlite3_close(gz::bench::shippedDb(dir.path(), u"lumivara"_s));
    fillWorks(dir.filePath(u"agro.db"_s), rows);
    gz::setAppFolderOverride(dir.path());

    fdb = new Tfdb;
    fdb->openAll(dir.path());
    wydr = new Twydr;
    std::printf("rows: %d\n", rows);

    // Lay-out of every row (what the preview does before it shows anything).
    QElapsedTimer t;
    t.start();
    auto model = wydr->layout(u"prace"_s);
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const int pages = model->pageCount();
    std::printf("pages: %d\n", pages);
    std::printf("layout_ms: %.1f\n", layoutMs);
    std::printf("layout_per_page_ms: %.3f\n", layoutMs / pages);

    // The whole list to PDF.
    const QString pdf = dir.filePath(u"prace.pdf"_s);
    t.restart();
    gz::report::writePdf(*model, pdf);
    const double pdfMs = t.nsecsElapsed() / 1e6;
    std::printf("pdf_ms: %.1f\n", pdfMs);
    std::printf("pdf_per_page_ms: %.3f\n", pdfMs / pages);
    std::printf("pdf_bytes: %lld\n", QFileInfo(pdf).size());
    model.reset();
    QFile::remove(pdf);

    // The preview: 100 rows against the whole list, each the median of five openings.
    previewFirstPage(); // fonts and window machinery warmed up once
    fdb->qpracepol->setStatement(u"select * from prace where id <= 100"_s);
    fdb->qpracepol->Open();
    std::vector<double> shortRuns, longRuns;
    for (int i = 0; i < 5; ++i)
        shortRuns.push_back(previewFirstPage());
    fdb->qpracepol->setStatement(u"select * from prace"_s);
    fdb->qpracepol->Open();
    for (int i = 0; i < 5; ++i)
        longRuns.push_back(previewFirstPage());
    const double s = median(shortRuns), l = median(longRuns);
    std::printf("preview_first_page_100_rows_ms: %.1f\n", s);
    std::printf("preview_first_page_%d_rows_ms: %.1f\n", rows, l);
    std::printf("preview_ratio: %.2f\n", l / s);
    std::printf("preview_all_pages_counted_%d_rows_ms: %.1f\n", rows, previewCounted());

    delete wydr;
    wydr = nullptr;
    delete fdb;
    fdb = nullptr;
    gz::setAppFolderOverride(QString());
    return 0;
}
