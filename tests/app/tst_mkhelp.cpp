// The tool that lays the help document out as a PDF, run on documents made up here: a heading
// never stands alone at the foot of a page, nothing is lost or printed twice, and the pages are
// numbered in order.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A document to lay out and what it says, in reading order: whole lines where every paragraph
// fits on one line, otherwise only its words.
struct Source {
    QString html;
    QStringList lines;
    QSet<QString> headings;
};

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

void addHeading(Source& s, int level, const QString& text)
{
    s.html += u"<h%1>%2</h%1>\n"_s.arg(level).arg(escaped(text));
    s.lines << text;
    s.headings << text;
}

void addParagraph(Source& s, const QString& text)
{
    s.html += u"<p>%1</p>\n"_s.arg(escaped(text));
    s.lines << text;
}

// A heading of 250 words, taller than a page.
QString longTitle(const QString& word)
{
    QStringList words;
    for (int w = 1; w <= 250; ++w)
        words << word + QString::number(w);
    return words.join(u' ');
}

QString bodyLine(int section, int line)
{
    return u"Sekcja %1, wiersz %2: zapis z pola i obory."_s.arg(section).arg(line);
}

Source begin()
{
    return {u"<html><head><meta charset=\"utf-8\"><title>Próba</title></head><body>\n"_s, {}, {}};
}

// Eighty sections of every heading level with bodies of 1 to 23 lines: the lengths vary so
// that headings come near the foot of a page again and again (with the plain layout some of each
// kind below end a page). Every fourth section opens with a chapter title right above its own
// heading, and the one after it holds its lines in a table.
Source manySections()
{
    Source s = begin();
    for (int i = 1; i <= 80; ++i) {
        if (i % 4 == 0)
            addHeading(s, 1, u"Część %1"_s.arg(i / 4));
        addHeading(s, 2 + i % 5, u"Rozdział %1"_s.arg(i));
        const int count = (i * 7) % 23 + 1;
        if (i % 4 == 1) {
            s.html += u"<table border=\"1\" cellspacing=\"0\" width=\"100%\">\n"_s;
            for (int j = 1; j <= count; ++j) {
                s.html += u"<tr><td>%1</td></tr>\n"_s.arg(escaped(bodyLine(i, j)));
                s.lines << bodyLine(i, j);
            }
            s.html += u"</table>\n"_s;
        } else {
            for (int j = 1; j <= count; ++j)
                addParagraph(s, bodyLine(i, j));
        }
    }
    s.html += u"</body></html>\n"_s;
    return s;
}

struct Printed {
    bool ok = false;
    QString failure;
    QList<QStringList> pages; // the lines of each page, the page number taken off
};

// Runs mkhelp on `html` and reads the PDF back with pdftotext, page by page. A page must end
// with its own number on a line of its own.
Printed layOut(const QString& html)
{
    Printed result;
    QTemporaryDir dir;
    const QString source = dir.filePath(u"pomoc.html"_s);
    const QString pdf = dir.filePath(u"pomoc.pdf"_s);
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0) {
        result.failure = u"cannot write "_s + source;
        return result;
    }
    f.close();

    QProcess mkhelp;
    mkhelp.start(QStringLiteral(GZ_MKHELP), {source, pdf});
    if (!mkhelp.waitForFinished(60000)) {
        mkhelp.kill();
        mkhelp.waitForFinished();
        result.failure = u"mkhelp did not finish"_s;
        return result;
    }
    if (mkhelp.exitStatus() != QProcess::NormalExit || mkhelp.exitCode() != 0) {
        result.failure = u"mkhelp failed: "_s + QString::fromLocal8Bit(mkhelp.readAllStandardError());
        return result;
    }

    QProcess text;
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    if (!text.waitForFinished(20000) || text.exitCode() != 0) {
        result.failure = u"pdftotext failed"_s;
        return result;
    }
    // pdftotext ends each page with a form feed
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QStringList lines = pages[i].split(u'\n');
        for (QString& l : lines)
            l = l.simplified();
        lines.removeAll(QString());
        if (lines.isEmpty() || lines.takeLast() != QString::number(i + 1)) {
            result.failure = u"page %1 does not end with its number"_s.arg(i + 1);
            return result;
        }
        if (lines.isEmpty()) {
            result.failure = u"page %1 is empty"_s.arg(i + 1);
            return result;
        }
        result.pages << lines;
    }
    if (result.pages.isEmpty())
        result.failure = u"no pages"_s;
    result.ok = result.failure.isEmpty();
    return result;
}

QStringList allLines(const Printed& printed)
{
    QStringList all;
    for (const QStringList& page : printed.pages)
        all << page;
    return all;
}

QStringList words(const QStringList& lines)
{
    static const QRegularExpression space(u"\\s+"_s);
    return lines.join(u' ').split(space, Qt::SkipEmptyParts);
}

} // namespace

class TestMkhelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext is not installed");
    }

    void headingsStayWithTheirText()
    {
        const Source source = manySections();
        const Printed printed = layOut(source.html);
        QVERIFY2(printed.ok, qPrintable(printed.failure));
        QVERIFY(printed.pages.size() > 10);

        QStringList alone;
        for (qsizetype i = 0; i < printed.pages.size(); ++i)
            if (source.headings.contains(printed.pages[i].last()))
                alone << u"page %1: %2"_s.arg(i + 1).arg(printed.pages[i].last());
        QVERIFY2(alone.isEmpty(), qPrintable(alone.join(u", "_s)));

        // and moved only when it must: no page but the last is left half empty
        qsizetype fullest = 0;
        for (const QStringList& page : printed.pages)
            fullest = std::max(fullest, page.size());
        for (qsizetype i = 0; i + 1 < printed.pages.size(); ++i)
            QVERIFY2(printed.pages[i].size() * 2 > fullest,
                     qPrintable(u"page %1 has %2 lines of %3"_s.arg(i + 1).arg(printed.pages[i].size()).arg(fullest)));

        // every heading and every line once, in the order written
        QCOMPARE(allLines(printed), source.lines);
    }

    void unusualDocuments_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("words");

        {
            // the last thing in the document is a heading, after a page filled almost to its foot
            Source s = begin();
            for (int j = 1; j <= 62; ++j)
                addParagraph(s, bodyLine(1, j));
            addHeading(s, 2, u"Rozdział bez treści"_s);
            QTest::newRow("heading at the end") << s.html << words(s.lines);
        }
        {
            // a heading longer than a page: moving it on cannot help and must not go on forever
            Source s = begin();
            for (int j = 1; j <= 30; ++j)
                addParagraph(s, bodyLine(1, j));
            addHeading(s, 1, longTitle(u"tytuł"_s));
            for (int j = 1; j <= 5; ++j)
                addParagraph(s, bodyLine(2, j));
            QTest::newRow("heading taller than a page") << s.html << words(s.lines);
        }
        {
            Source s = begin();
            addHeading(s, 1, u"Tytuł"_s);
            addHeading(s, 2, u"Podtytuł"_s);
            QTest::newRow("only headings") << s.html << words(s.lines);
        }
        {
            // a heading that already starts its page (here the first) stays there: moving it
            // would leave an empty page behind
            Source s = begin();
            addHeading(s, 1, longTitle(u"nagłówek"_s));
            for (int j = 1; j <= 5; ++j)
                addParagraph(s, bodyLine(1, j));
            QTest::newRow("heading taller than a page at the start") << s.html << words(s.lines);
        }
    }

    void unusualDocuments()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, words);
        const Printed printed = layOut(html);
        QVERIFY2(printed.ok, qPrintable(printed.failure));
        QCOMPARE(::words(allLines(printed)), words);
    }
};

QTEST_MAIN(TestMkhelp)
#include "tst_mkhelp.moc"
