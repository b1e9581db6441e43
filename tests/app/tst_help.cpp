// The help document: laid out by the build from its source and placed beside the program,
// it describes every visible menu entry, the numbering and the data files; and what the
// help and add-on commands say when they cannot open or start their file.
#include "app/fgl.h"
#include "app/program.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gz::test;

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The captions of the menu as the user sees it: visible entries and submenus.
void collect(const QList<QAction*>& actions, QStringList& out)
{
    for (QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        out << plainCaption(a->text());
        if (a->menu())
            collect(a->menu()->actions(), out);
    }
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }
    void cleanup() { gz::destroyProgram(); }

    void helpDocumentDescribesTheProgram()
    {
        const QString pdf = QStringLiteral(GZ_HELP_PDF);
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext is not installed");
        // pdftotext writes a run of blanks as one, and wraps lines where the page does
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.size() > 8000, "the help document is a placeholder");

        TestFolder folder;
        messagesWhile([] { gz::createProgram(); });
        QStringList menu;
        collect(gl->menuBar()->actions(), menu);
        QVERIFY(menu.size() > 30);
        QVERIFY(menu.contains(u"Rejesrt bydła"_s));
        for (const QString& caption : std::as_const(menu))
            QVERIFY2(text.contains(caption.simplified()), qPrintable(u"not described: "_s + caption));

        for (const QString& topic : {u"Jak działają listy i edytory"_s, u"Numeracja dokumentów"_s, u"12/2014"_s,
                                     u"Numeracja ostatnich dokumentów"_s, u"agro.db"_s, u"lumivara"_s,
                                     u"Kopia zapasowa"_s, u"Odtworzenie z kopii"_s, u"Podgląd wydruku"_s})
            QVERIFY2(text.contains(topic), qPrintable(u"no word on: "_s + topic));
        // The invoices: how amounts are reckoned and what the VAT act asks of a printout.
        for (const QString& topic : {u"w pełnych groszach"_s, u"Podstawa zwolnienia"_s, u"„oo”"_s,
                                     u"mechanizm podzielonej płatności"_s, u"Faktura VAT RR"_s,
                                     u"jestem rolnikiem ryczałtowym zwolnionym od podatku"_s})
            QVERIFY2(text.contains(topic), qPrintable(u"no word on: "_s + topic));
    }

    // Every heading stands at the top of the text it introduces: no page of the printed
    // help ends with a heading (the page number below it aside).
    void noPageEndsWithAHeading()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext is not installed");
        QFile source(QStringLiteral(GZ_SOURCE_DIR) + u"/app/pomoc.html"_s);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QStringList headings;
        static const QRegularExpression heading(u"<h[1-6][^>]*>(.*?)</h[1-6]>"_s,
                                                QRegularExpression::DotMatchesEverythingOption);
        for (const auto& m : heading.globalMatch(QString::fromUtf8(source.readAll())))
            headings << m.captured(1).remove(QRegularExpression(u"<[^>]*>"_s)).simplified();
        QVERIFY(headings.contains(u"Inwentarz żywy"_s));

        // pdftotext ends each page with a form feed.
        const QStringList pages = pdfText(QStringLiteral(GZ_HELP_PDF)).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(pages.size() > 2);
        static const QRegularExpression pageNumber(u"^\\d+$"_s);
        QStringList alone;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            QStringList lines = pages[i].split(u'\n');
            for (QString& l : lines)
                l = l.simplified();
            lines.removeAll(QString());
            while (!lines.isEmpty() && pageNumber.match(lines.last()).hasMatch())
                lines.removeLast();
            if (!lines.isEmpty() && headings.contains(lines.last()))
                alone << u"page %1: %2"_s.arg(i + 1).arg(lines.last());
        }
        QVERIFY2(alone.isEmpty(), qPrintable(alone.join(u", "_s)));
    }

    void helpWithoutAViewerSaysItCannotBeOpened()
    {
        if (!QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
            QSKIP("a program that opens documents is installed here");
        TestFolder folder;
        QVERIFY(QFile::copy(QStringLiteral(GZ_HELP_PDF), folder.file(u"pomoc.pdf"_s)));
        messagesWhile([] { gz::createProgram(); });
        const QStringList shown = messagesWhile([] { gl->action(u"Pomocdoprogramu1"_s)->trigger(); });
        QCOMPARE(shown, QStringList {u"Nie można otworzyć: "_s + QDir::toNativeSeparators(folder.file(u"pomoc.pdf"_s))});
    }

    void addOnThatCannotStartSaysSo()
    {
        TestFolder folder;
        // there, but not a program that can be started
        QVERIFY(QDir(folder.path()).mkpath(u"Dodatki/Pelm"_s));
        const QString exe = folder.file(u"Dodatki/Pelm/Pelmora.exe"_s);
        QFile f(exe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nie program");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        messagesWhile([] { gz::createProgram(); });
        const QStringList shown = messagesWhile([] { gl->action(u"Dopatybezporednie1"_s)->trigger(); });
        QCOMPARE(shown, QStringList {u"Nie można uruchomić: "_s + QDir::toNativeSeparators(exe)});
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
