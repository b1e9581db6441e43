// The report engine on its own: lay-out, page model, painting to PDF, export and the preview.
#include "reports/fpodglad.h"
#include "reports/painter.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gz::report;

namespace {

// Rows held in memory, for checks that need no database.
class RowsSource : public DataSource
{
public:
    // Each row must hold as many cells as there are columns, in the same order: the index found in
    // the column names is used unchecked on the rows.
    RowsSource(QStringList columns, QList<QStringList> rows) : m_cols(std::move(columns)), m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString& n) const override
    {
        // The first column whose name matches wins, whatever its letter case; -1 tells the caller
        // there is no such column.
        for (int i = 0; i < m_cols.size(); ++i)
            if (m_cols[i].compare(n, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // The cell comes back as a QVariant holding text, the same string that displayText() gives, so
    // "12,5" reaches the engine as written and not as a number.
    QVariant value(int r, int c) const override { return m_rows[r][c]; }
    QString displayText(int r, int c) const override { return m_rows[r][c]; }

private:
    QStringList m_cols;
    QList<QStringList> m_rows;
};

// Closes a modal window when a step ends, also when a check in it failed.
struct CloseAtEnd {
    // Not owned: the window has to outlive this object, which holds as long as it is a local of
    // the step run on that window.
    QWidget* w;
    // A failed QVERIFY or QCOMPARE returns from the step at once and skips the click that closes
    // the window; without this destructor exec() would go on waiting. The visibility test covers a
    // step that has already closed it.
    ~CloseAtEnd()
    {
        if (w->isVisible())
            w->close();
    }
};

// Counts from 1, so the text of a row tells its place: numbered(2) gives "Wiersz 1", "1" and
// "Wiersz 2", "2". With n = 0 the list is empty.
QList<QStringList> numbered(int n)
{
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringList {u"Wiersz %1"_s.arg(i), QString::number(i)};
    return rows;
}

// A4 portrait list: title 20 mm, a heading, 10 mm rows of two cells, footer 10 mm.
std::shared_ptr<Report> listOf(std::shared_ptr<DataSource> src, bool grow = true)
{
    auto r = std::make_shared<Report>();
    r->name = u"test"_s;
    // One style serves the title, heading, data and footer cells, so a change here alters the line
    // breaks and row heights that the tests below count on.
    Style cell;
    cell.frame = Frame::all(0.2);
    cell.align = Qt::AlignCenter;
    r->title = Band {u"title"_s, 20, false, {}};
    r->title->items.push_back(Item {Item::Text, QRectF(0, 0, 190, 10), literal(u"Tytuł"_s), cell});
    r->pageFooter = Band {u"footer"_s, 10, false, {}};
    // The text is worked out for each page from its context, and it needs the total as well as the
    // page number. A page can therefore get its footer only once the pages have been counted.
    r->pageFooter->items.push_back(Item {Item::Text, QRectF(100, 0, 90, 10), [](const Context& c) {
        return u"Strona %1 z %2"_s.arg(c.page).arg(c.pages);
    }, cell});
    Section s;
    s.source = src;
    Band head {u"header"_s, 10, false, {}};
    head.items.push_back(Item {Item::Text, QRectF(0, 0, 100, 10), literal(u"Nazwa"_s), cell});
    head.items.push_back(Item {Item::Text, QRectF(100, 0, 90, 10), literal(u"Nr"_s), cell});
    s.headers.push_back(head);
    // The same flag goes to the band and to both its cells: with grow false the row stays at 10 mm
    // and long text is cut, with true 10 mm is the least height.
    Band data {u"data"_s, 10, grow, {}};
    Item a {Item::Text, QRectF(0, 0, 100, 10), field(u"a"_s), cell};
    a.grow = grow;
    // Stretching makes a short cell as high as the tallest one in its row, so the frames of both
    // cells end on the same line.
    a.stretch = true;
    Item b {Item::Text, QRectF(100, 0, 90, 10), field(u"b"_s), cell};
    b.grow = grow;
    b.stretch = true;
    data.items.push_back(a);
    data.items.push_back(b);
    s.data = data;
    r->sections.push_back(s);
    // The export has headings and fields of its own and does not read the bands, so a new column
    // must be added in both places.
    r->exportTable = ExportTable {src, {{u"Nazwa"_s, field(u"a"_s)}, {u"Nr"_s, field(u"b"_s)}}};
    return r;
}

// The column names must stay "a" and "b", since listOf() looks its cells up under those names.
std::shared_ptr<RowsSource> rows(int n)
{
    return std::make_shared<RowsSource>(QStringList {u"a"_s, u"b"_s}, numbered(n));
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    // The dash as output name sends the text to standard output, where it is read below.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // This is also false when the program could not be started, so the caller gets an empty string
    // and its contains() checks fail.
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, so that they all work under the same pinned locale.
    void initTestCase() { gz::test::pinPolishLocale(); }

    void rowsFlowOntoFollowingPages();
    // Qt Test calls a slot with the _data ending first and then runs the slot of the same name
    // once for each row it added.
    void footerCountsPages_data();
    void footerCountsPages();
    void emptySourceGivesTitleAndHeadingOnly();
    void growingRowTakesItsLongestCell();
    void fixedRowCutsItsText();
    void figuresAreNeverBroken_data();
    void figuresAreNeverBroken();
    void headingStaysWithFirstRow();
    void rowTallerThanPageContinuesOnNextPages();
    void pagesAreBuiltOnDemand();
    void pdfHoldsTheTexts();
    void csvExport();
    void csvKeepsFormulasAsText();
    void previewShowsAndNavigates();
    void previewFindsTextAcrossPages();
    void previewSavesPdfThroughItsButton();
    void previewPageSetupLaysOutAgain();
    void longReportShowsFirstPageWhileCounting();
    void savingWaitsForTheCount();
    void previewWithoutExportHidesTheButton();
    void printingToAPdfPrinter();
    void unwritablePdfIsAnError();
};

void TestEngine::rowsFlowOntoFollowingPages()
{
    // printable height 277 mm, less the footer: 267; first page: 20 title + 10 heading,
    // so 23 rows; later pages 26 rows.
    PageModel m(listOf(rows(60)));
    // This check has to stay ahead of the loop: it returns on failure, and so keeps p.page within
    // the three places of the arrays below.
    QCOMPARE(m.pageCount(), 3);
    int perPage[3] = {0, 0, 0};
    double lastBottom[3] = {0, 0, 0};
    for (const auto& p : m.placements()) {
        // A data row counts as one placement here, whatever its number of cells, so the sums are
        // rows and not cells.
        if (p.band->name == u"data"_s) {
            ++perPage[p.page];
            lastBottom[p.page] = p.y + p.height;
        }
    }
    QCOMPARE(perPage[0], 23);
    QCOMPARE(perPage[1], 26);
    // The remainder is 11 rows, on a last page that is only partly filled.
    QCOMPARE(perPage[2], 60 - 23 - 26);
    // The lowest allowed edge is 277 mm from the top of the sheet: 10 mm margin plus 277 mm
    // printable height less the 10 mm footer. The small addition absorbs rounding.
    for (double b : lastBottom)
        QVERIFY(b <= 10 + 277 - 10 + 1e-6);
    // the title and the heading only once, on the first page
    QCOMPARE(m.page(0).itemsOfBand(u"title"_s).size(), size_t(1));
    QCOMPARE(m.page(1).itemsOfBand(u"title"_s).size(), size_t(0));
    QCOMPARE(m.page(1).itemsOfBand(u"header"_s).size(), size_t(0));
    // rows in order: page 2 starts with row 24
    const auto data = m.page(1).itemsOfBand(u"data"_s);
    // Cells come row by row and from left to right, so the front one is column "a" of the first
    // row on the page.
    QCOMPARE(data.front()->text, u"Wiersz 24"_s);
    // Positions are measured from the edge of the sheet, so the first row on a later page starts
    // at the 10 mm margin.
    QCOMPARE(data.front()->rect.top(), 10.0);
}

void TestEngine::footerCountsPages_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("pages");
    // A report without rows still has a page, which carries the title, heading and footer.
    QTest::newRow("empty") << 0 << 1;
    // 20 + 10 + 23 * 10 = 260 mm fits into 267 mm; a 24th row would need 270 mm and opens the
    // second page.
    QTest::newRow("one page full") << 23 << 1;
    QTest::newRow("one row over") << 24 << 2;
    QTest::newRow("three pages") << 60 << 3;
}

void TestEngine::footerCountsPages()
{
    QFETCH(int, rowCount);
    QFETCH(int, pages);
    PageModel m(listOf(rows(rowCount)));
    QCOMPARE(m.pageCount(), pages);
    for (int i = 0; i < pages; ++i) {
        const auto f = m.page(i).itemsOfBand(u"footer"_s);
        QCOMPARE(f.size(), size_t(1));
        QCOMPARE(f.front()->text, u"Strona %1 z %2"_s.arg(i + 1).arg(pages));
        // The footer stands at the bottom of the printable area (297 - 10 mm) and not under the
        // last row, so even the empty report has it there.
        QCOMPARE(f.front()->rect.bottom(), 287.0);
    }
}

void TestEngine::emptySourceGivesTitleAndHeadingOnly()
{
    PageModel m(listOf(rows(0)));
    QCOMPARE(m.pageCount(), 1);
    // The order matters as well: the texts are listed in the order title, heading, footer.
    QCOMPARE(m.page(0).texts(), (QStringList {u"Tytuł"_s, u"Nazwa"_s, u"Nr"_s, u"Strona 1 z 1"_s}));
}

void TestEngine::growingRowTakesItsLongestCell()
{
    auto src = std::make_shared<RowsSource>(QStringList {u"a"_s, u"b"_s}, QList<QStringList> {
        {u"krótki"_s, u"1"_s},
        {u"Bardzo długa nazwa pracy polowej, która nie mieści się w jednym wierszu komórki tabeli "
         "i musi zostać złamana na kilka wierszy tekstu"_s, u"2"_s},
        {u"po"_s, u"3"_s}});
    PageModel m(listOf(src));
    const auto cells = m.page(0).itemsOfBand(u"data"_s);
    // Three rows of two cells: 0 and 1 belong to the short first row, 2 and 3 to the long one, 4
    // and 5 to the last.
    QCOMPARE(cells.size(), size_t(6));
    QCOMPARE(cells[0]->rect.height(), 10.0);
    const PlacedItem* longCell = cells[2];
    const PlacedItem* its = cells[3];
    QVERIFY(longCell->lines.size() >= 3);
    QVERIFY(!longCell->clipped());
    // Each break falls on a blank and takes that blank away, so joining with blanks must give back
    // the text exactly.
    QCOMPARE(longCell->lines.join(u' '), longCell->text);
    QVERIFY(longCell->rect.height() > 10.0);
    // the other cell of the row stretches to the same height; the next row starts below
    QCOMPARE(its->rect.height(), longCell->rect.height());
    QCOMPARE(cells[4]->rect.top(), longCell->rect.bottom());
    // The lines have 99 mm of the 100 mm cell, the rest being left free at its sides.
    for (const QString& line : longCell->lines)
        QVERIFY(text::widthMm(*longCell->style, line) <= 100 - 1.0 + 1e-6);
}

void TestEngine::fixedRowCutsItsText()
{
    const QString longText = u"Bardzo długa nazwa, która nie mieści się w komórce o stałej wysokości i szerokości, "
                             "a do tego ma jeszcze dopisek o polu, odmianie i terminie, którego nikt nie przeczyta"_s;
    auto src = std::make_shared<RowsSource>(QStringList {u"a"_s, u"b"_s},
                                            QList<QStringList> {{longText, u"1"_s}, {u"x"_s, u"2"_s}});
    PageModel m(listOf(src, false));
    const auto cells = m.page(0).itemsOfBand(u"data"_s);
    // The placed item keeps the full text even when its lines are cut, so the loss shows in lines
    // and clipped() and not in text.
    QCOMPARE(cells[0]->text, longText);
    // 10 mm hold two lines of 10 pt; the rest is cut
    QCOMPARE(cells[0]->lines.size(), 2);
    // Breaking the same text without a height limit gives more than two lines, which proves that
    // the two above are a cut and not the whole.
    QVERIFY(text::breakLines(*cells[0]->style, longText, 99).size() > 2);
    QVERIFY(cells[0]->clipped());
    QVERIFY(longText.startsWith(cells[0]->lines.first()));
    QCOMPARE(cells[0]->rect.height(), 10.0);
    QCOMPARE(cells[2]->rect.top(), cells[0]->rect.bottom());
}

void TestEngine::figuresAreNeverBroken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width"); // of the cell, mm
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("size"); // "same", "smaller", "floor"
    // A no-break space between the groups of digits keeps an amount one piece: neither the
    // wrapping nor the split at ordinary blanks further down may part it.
    const QString nb = QString(QChar(0x00A0));
    QTest::newRow("a number that fits") << u"1150,5"_s << 20.0 << true << u"same"_s;
    QTest::newRow("a number wider than its cell") << u"1150,5"_s << 9.0 << true << u"smaller"_s;
    QTest::newRow("a code wider than its cell") << u"01.11.12.0"_s << 16.0 << true << u"smaller"_s;
    QTest::newRow("words wrap, the code stays whole")
        << u"Pszenica ozima 01.11.12.0 klasy A, partia 2024/17"_s << 16.0 << true << u"smaller"_s;
    QTest::newRow("words alone wrap at their size")
        << u"Pszenica ozima klasy A z partii od sąsiada"_s << 20.0 << true << u"same"_s;
    // Without a digit the word is no figure, so it keeps its size and may be broken inside, unlike
    // "1150,5", which gets smaller.
    QTest::newRow("a long word of letters") << u"Konstantynopolitańczykowianeczka"_s << 12.0 << true << u"same"_s;
    QTest::newRow("an amount over a billion, not wrapping")
        << u"1"_s + nb + u"000"_s + nb + u"000"_s + nb + u"000,00"_s << 25.0 << false << u"smaller"_s;
    // Twenty digits do not fit 9 mm even at the smallest size, so this row checks that the
    // shrinking stops and does not go on without end.
    QTest::newRow("too wide even at the floor") << u"12345678901234567890"_s << 9.0 << true << u"floor"_s;
}

// A cell that does not fit a figure prints it smaller, down to a floor, and wraps only at
// blanks: a number, a date or a code is never split over two lines, and no text is lost.
void TestEngine::figuresAreNeverBroken()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(bool, wrap);
    QFETCH(QString, size);
    auto r = std::make_shared<Report>();
    Section s;
    s.source = std::make_shared<RowsSource>(QStringList {u"a"_s}, QList<QStringList> {{text}});
    // The band is 5 mm high and may grow, so a text broken into several lines is shown in full and
    // can be compared below.
    Band data {u"data"_s, 5, true, {}};
    Style st;
    st.wordWrap = wrap;
    st.frame = Frame::all(0.2);
    Item cell {Item::Text, QRectF(0, 0, width, 5), field(u"a"_s), st};
    cell.grow = true;
    data.items.push_back(cell);
    s.data = data;
    r->sections.push_back(s);
    PageModel m(r);
    const PlacedItem* it = m.page(0).itemsOfBand(u"data"_s).front();
    // The size is read from the style of the placed item, where the engine puts the reduced one;
    // st itself is left at its default of 10 pt.
    const double pt = it->style->pointSize;
    if (size == u"same"_s)
        QCOMPARE(pt, 10.0);
    else if (size == u"floor"_s)
        QCOMPARE(pt, 6.0);
    else
        QVERIFY2(pt < 10 && pt > 6, qPrintable(QString::number(pt)));
    // nothing lost: the lines are the text, broken at blanks (a word of letters alone
    // where the cell ends)
    const bool letters = !text.contains(u' ');
    QCOMPARE(it->lines.join(letters ? QString() : u" "_s), text);
    // each figure whole on one line
    for (const QString& token : text.split(u' '))
        if (token.contains(QRegularExpression(u"\\d"_s))) {
            bool whole = false;
            for (const QString& line : it->lines)
                whole = whole || line.split(u' ').contains(token);
            QVERIFY2(whole, qPrintable(token + u" in "_s + it->lines.join(u'|')));
        }
    // and every line fits its cell, unless even the floor is too large
    if (size != u"floor"_s)
        for (const QString& line : it->lines)
            QVERIFY2(text::widthMm(*it->style, line) <= width - 2 * st.padX + 1e-6, qPrintable(line));
    if (!letters)
        QCOMPARE(it->clipped(), false);
    // the row grows with the lines it shows
    QCOMPARE(it->rect.height(), std::max(5.0, text::blockHeightMm(*it->style, int(it->lines.size()))));
}

void TestEngine::headingStaysWithFirstRow()
{
    // Two sections: the second's heading would fit at the bottom of page 1, its first row not.
    auto r = listOf(rows(22));
    // A copy keeps the heading and the data band, and giving it a source of its own leaves the
    // first section with its 22 rows.
    Section second = r->sections.front();
    second.source = rows(3);
    r->sections.push_back(second);
    PageModel m(r);
    // page 1: 30 mm + 22 rows = 250 mm; 17 mm left before the footer: heading (10) + row (10) do not fit
    QCOMPARE(m.pageCount(), 2);
    // The two cells are the heading of the second section, moved whole to the top of the new page,
    // above its first row.
    const auto heads = m.page(1).itemsOfBand(u"header"_s);
    QCOMPARE(heads.size(), size_t(2));
    QCOMPARE(heads.front()->rect.top(), 10.0);
    // Two and not four: the first page keeps the heading of the first section and has no second
    // one left alone at its foot.
    QCOMPARE(m.page(0).itemsOfBand(u"header"_s).size(), size_t(2));
}

void TestEngine::rowTallerThanPageContinuesOnNextPages()
{
    // Numbered words make a lost, doubled or misplaced one visible when the pieces are put
    // together again.
    QStringList words;
    for (int i = 1; i <= 3000; ++i)
        words << u"słowo%1"_s.arg(i);
    auto src = std::make_shared<RowsSource>(QStringList {u"a"_s, u"b"_s},
                                            QList<QStringList> {{u"przed"_s, u"0"_s},
                                                                {words.join(u' '), u"1"_s},
                                                                {u"po"_s, u"2"_s}});
    // The row must be split alike whether the pages are laid out in one go or the first page comes
    // first and paginateAll() does the rest.
    for (const PageModel::Mode mode : {PageModel::Complete, PageModel::FirstPage}) {
        PageModel m(listOf(src), mode);
        m.paginateAll();
        QVERIFY(m.pageCount() > 3);
        QStringList printed;
        int cellsOfB = 0;
        for (int p = 0; p < m.pageCount(); ++p) {
            const Page& page = m.page(p);
            for (const PlacedItem* it : page.itemsOfBand(u"data"_s)) {
                // nothing runs into the footer: the body ends at 287 - 10 mm
                QVERIFY2(it->rect.bottom() <= 277.0 + 1e-6, qPrintable(u"page %1"_s.arg(p + 1)));
                QVERIFY(!it->clipped());
                // Rows count from 0, so 1 is the long row between "przed" and "po".
                if (it->row != 1)
                    continue;
                // The first column starts at the 10 mm margin and the second at 110 mm, so the
                // left edge tells them apart.
                if (it->rect.left() == 10.0)
                    printed += it->lines;
                else if (!it->lines.isEmpty())
                    ++cellsOfB;
            }
            QCOMPARE(page.itemsOfBand(u"footer"_s).front()->text, u"Strona %1 z %2"_s.arg(p + 1).arg(m.pageCount()));
            if (p > 0) // continued at the top of the next page
                QCOMPARE(page.itemsOfBand(u"data"_s).front()->rect.top(), 10.0);
        }
        // every word once, in order; the short cell once, on the row's first page
        QCOMPARE(printed.join(u' ').split(u' ', Qt::SkipEmptyParts), words);
        QCOMPARE(cellsOfB, 1);
        // the row starts on the first page, under the row before it
        const auto first = m.page(0).itemsOfBand(u"data"_s);
        // Two cells of the row "przed" and two of the first piece of the long row.
        QCOMPARE(first.size(), size_t(4));
        QCOMPARE(first[2]->rect.top(), first[0]->rect.bottom());
        // The first piece uses the page right down to the footer, so a tall row is not pushed to a
        // page of its own.
        QCOMPARE(first[2]->rect.bottom(), 277.0);
        // and the next row follows right under its last piece
        const auto last = m.page(m.pageCount() - 1).itemsOfBand(u"data"_s);
        // Counted from the end: the last two cells are the row "po", and the two before them the
        // final piece of the long row.
        QCOMPARE(last.back()->text, u"2"_s);
        QCOMPARE(last[last.size() - 2]->text, u"po"_s);
        QCOMPARE(last[last.size() - 2]->rect.top(), last[last.size() - 4]->rect.bottom());
    }
}

void TestEngine::pagesAreBuiltOnDemand()
{
    PageModel m(listOf(rows(1000)));
    // 23 rows go on the first page and the other 977 need 38 more at 26 each, which makes 39.
    QVERIFY(m.pageCount() > 30);
    // The reference is held over further page() calls, which is sound as long as the model keeps a
    // built page where it is; the last check compares the addresses.
    const Page& last = m.page(m.pageCount() - 1);
    const auto cells = last.itemsOfBand(u"data"_s);
    QCOMPARE(cells[cells.size() - 2]->text, u"Wiersz 1000"_s);
    QCOMPARE(&m.page(m.pageCount() - 1), &last); // built once, kept
}

void TestEngine::pdfHoldsTheTexts()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"t.pdf"_s);
    PageModel m(listOf(rows(30)));
    // Thirty rows make two pages, 23 and 7, so the file has to show both footers with the right
    // total.
    writePdf(m, pdf);
    const QString t = pdfText(pdf);
    QVERIFY2(t.contains(u"Tytuł"_s), qPrintable(t));
    QVERIFY(t.contains(u"Wiersz 30"_s));
    QVERIFY(t.contains(u"Strona 1 z 2"_s));
    QVERIFY(t.contains(u"Strona 2 z 2"_s));
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    QCOMPARE(t.count(u'\f'), 2);
}

void TestEngine::csvExport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"w.csv"_s);
    // One cell for each quoting case: a separator, quotation marks, and a line break inside the
    // text, beside an empty cell and a negative number.
    auto src = std::make_shared<RowsSource>(QStringList {u"a"_s, u"b"_s}, QList<QStringList> {
        {u"Pszenica; ozima"_s, u"12,5"_s}, {u"Żyto \"Dańkowskie\""_s, u""_s}, {u"dwa\nwiersze"_s, u"-3"_s}});
    writeCsv(*listOf(src), path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file starts with the three-byte UTF-8 mark, by which spreadsheets recognise the Polish
    // letters.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The mark is skipped first. Lines end in CR LF, while the line break inside the quoted cell
    // stays a bare LF; quotation marks are doubled and the empty cell stays without quotes.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             u"Nazwa;Nr\r\n\"Pszenica; ozima\";12,5\r\n\"Żyto \"\"Dańkowskie\"\"\";\r\n\"dwa\nwiersze\";-3\r\n"_s);
}

void TestEngine::csvKeepsFormulasAsText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"w.csv"_s);
    auto src = std::make_shared<RowsSource>(QStringList {u"a"_s, u"b"_s},
                                            QList<QStringList> {{u"=SUMA(A1:A9)"_s, u"-1,5"_s}, {u"@x"_s, u"+7"_s}});
    writeCsv(*listOf(src), path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll().mid(3));
    // A leading = or @ gets an apostrophe so that a spreadsheet takes the cell as text, while the
    // signed numbers -1,5 and +7 stay numbers.
    QCOMPARE(t, u"Nazwa;Nr\r\n'=SUMA(A1:A9);-1,5\r\n'@x;+7\r\n"_s);
}

void TestEngine::previewShowsAndNavigates()
{
    Tpodglad dlg;
    dlg.setReport(listOf(rows(60)));
    bool painted = false;
    // Connected before exec(), because the first painting happens while the window is shown; the
    // signal carries the page index from 0.
    connect(dlg.view(), &PageView::pagePainted, this, [&](int i) { painted |= (i == 0); });
    gz::test::onModal([&](QWidget* w) {
        CloseAtEnd closer {w};
        QCOMPARE(w, static_cast<QWidget*>(&dlg));
        QTRY_VERIFY(painted);
        // The total is filled in after the window is up, so the check is repeated while events
        // run.
        QTRY_COMPARE(w->findChild<QLabel*>(u"lblPages"_s)->text(), u"z 3"_s);
        // To look at the window: GZ_REPORT_PDF_DIR=/some/folder keeps a picture of it.
        const QString keep = qEnvironmentVariable("GZ_REPORT_PDF_DIR");
        if (!keep.isEmpty())
            w->grab().save(QDir(keep).filePath(u"podglad.png"_s));
        auto* page = w->findChild<QSpinBox*>(u"sbPage"_s);
        // The box counts pages from 1 and the view from 0, so page 3 in the box is currentPage()
        // 2.
        QCOMPARE(page->value(), 1);
        gz::test::click(w, u"btnLast"_s);
        QCOMPARE(dlg.view()->currentPage(), 2);
        QCOMPARE(page->value(), 3);
        gz::test::click(w, u"btnPrior"_s);
        QCOMPARE(dlg.view()->currentPage(), 1);
        gz::test::click(w, u"btnFirst"_s);
        QCOMPARE(dlg.view()->currentPage(), 0);
        gz::test::type(w, u"sbPage"_s, u"2"_s);
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(dlg.view()->currentPage(), 1);
        // zoom: 100% shows the page at its real size
        auto* zoom = w->findChild<QComboBox*>(u"cbZoom"_s);
        zoom->setCurrentIndex(zoom->findText(u"100%"_s));
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so the test sends it itself.
        emit zoom->activated(zoom->currentIndex());
        QCOMPARE(dlg.view()->zoom(), 1.0);
        zoom->setCurrentIndex(zoom->findText(u"Cała strona"_s));
        emit zoom->activated(zoom->currentIndex());
        QVERIFY(dlg.view()->zoom() < 1.0);
        QVERIFY(w->findChild<QPushButton*>(u"btnExport"_s)->isVisible());
        // Closing ends exec(); the closer then finds the window hidden and does nothing.
        gz::test::click(w, u"Zamknij"_s);
    });
    dlg.exec();
    QVERIFY(painted);
}

void TestEngine::previewFindsTextAcrossPages()
{
    // 60 rows on three pages: rows 1-23, 24-49, 50-60
    Tpodglad dlg;
    dlg.setReport(listOf(rows(60)));
    gz::test::onModal([&](QWidget* w) {
        CloseAtEnd closer {w};
        // The later pages must be there before the search, as the hits expected below lie on the
        // first and the third.
        QTRY_VERIFY(dlg.model()->complete());
        auto* box = w->findChild<QLineEdit*>(u"edFind"_s);
        auto* pageNo = w->findChild<QSpinBox*>(u"sbPage"_s);
        QVERIFY(box && pageNo);
        // letter case ignored; Enter goes to the next place, over the pages and round
        gz::test::type(w, u"edFind"_s, u"wiersz 5"_s);
        QStringList found;
        QList<int> pages;
        // "wiersz 5" is found in row 5 and in rows 50 to 59, eleven places, so the twelfth Enter
        // has to come round to the first again.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(box, Qt::Key_Return);
            const Match& m = dlg.lastMatch();
            QVERIFY(m.valid());
            // The match gives the page and the index of the item on it; both are read before the
            // next Enter moves the match on.
            const PlacedItem& item = dlg.model()->page(m.page).items[size_t(m.item)];
            found << item.text;
            pages << m.page;
            QCOMPARE(dlg.view()->currentPage(), m.page);
            QCOMPARE(pageNo->value(), m.page + 1);
            // the mark covers the found words inside their cell
            QCOMPARE(dlg.view()->highlightPage(), m.page);
            QCOMPARE(dlg.view()->highlight().size(), size_t(1));
            const QRectF mark = dlg.view()->highlight().front();
            // The mark and the cell are in the same page units, so they can be compared directly,
            // whatever the zoom.
            QVERIFY(item.rect.contains(mark));
            QVERIFY(mark.width() > 5 && mark.height() > 3);
        }
        QStringList expected {u"Wiersz 5"_s};
        for (int i = 50; i <= 59; ++i)
            expected << u"Wiersz %1"_s.arg(i);
        expected << u"Wiersz 5"_s;
        QCOMPARE(found, expected);
        QCOMPARE(pages.front(), 0);
        // The second hit is row 50, the first row of the third page; the page between has no hit
        // and is passed over.
        QCOMPARE(pages[1], 2);
        QCOMPARE(pages.last(), 0);

        // the mark is painted over the text
        QTRY_VERIFY([&] {
            const QImage shot = dlg.view()->viewport()->grab().toImage();
            int marked = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Counts the yellowish points of the mark: white paper drops out because its
                    // green and blue are 255, and black text because its red is 0.
                    marked += c.red() > 240 && c.green() > 200 && c.green() < 245 && c.blue() < 180;
                }
            // A threshold well above zero keeps a few coloured points at the edges of letters from
            // passing for the mark.
            return marked > 50;
        }());

        // the button does what Enter does; footers are searched too
        gz::test::type(w, u"edFind"_s, u"Strona 3 z 3"_s);
        gz::test::click(w, u"Szukaj"_s);
        // The full footer text with its number stands only on the third page, so the hit shows
        // that the total was filled in there too.
        QCOMPARE(dlg.lastMatch().page, 2);
        QCOMPARE(dlg.model()->page(2).items[size_t(dlg.lastMatch().item)].band, u"footer"_s);

        // nothing found: said in Polish, and the mark goes
        gz::test::type(w, u"edFind"_s, u"żyto"_s);
        // The Enter is pressed inside messagesWhile(), since the message comes up during that key
        // press.
        const QStringList shown = gz::test::messagesWhile([&] { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(shown, QStringList {u"Nie znaleziono: żyto"_s});
        QVERIFY(dlg.view()->highlight().empty());
        QVERIFY(!dlg.lastMatch().valid());
        gz::test::click(w, u"Zamknij"_s);
    });
    dlg.exec();
}

void TestEngine::previewSavesPdfThroughItsButton()
{
    QTemporaryDir dir;
    // The name is given without an ending, and the check after exec() expects the file with ".pdf"
    // added.
    const QString pdf = dir.filePath(u"zapis"_s);
    Tpodglad dlg;
    dlg.setReport(listOf(rows(5)));
    gz::test::onModal([&](QWidget* w) {
        CloseAtEnd closer {w};
        // Set before the click, which does not return while the file dialog is open.
        gz::test::onModal([&](QWidget* fd) {
            QVERIFY(qobject_cast<QFileDialog*>(fd));
            // This is the object name inside Qt's own file dialog; a dialog of the desktop system
            // has no such child, and the check after it would fail.
            auto* name = fd->findChild<QLineEdit*>(u"fileNameEdit"_s);
            QVERIFY(name);
            name->setText(pdf);
            auto* box = fd->findChild<QDialogButtonBox*>();
            QVERIFY(box);
            QTest::mouseClick(box->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        gz::test::click(w, u"Zapisz PDF"_s);
        gz::test::click(w, u"Zamknij"_s);
    });
    dlg.exec();
    QVERIFY(QFile::exists(pdf + u".pdf"_s));
    QFile f(pdf + u".pdf"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
}

void TestEngine::previewPageSetupLaysOutAgain()
{
    Tpodglad dlg;
    dlg.setReport(listOf(rows(60)));
    gz::test::onModal([&](QWidget* w) {
        CloseAtEnd closer {w};
        QTRY_VERIFY(dlg.model()->complete());
        QCOMPARE(dlg.model()->pageCount(), 3);
        // The layout is handed over directly, without the page set-up dialog. Lying A4 leaves 180
        // mm above the footer: 15 rows on the first page and 18 on later ones, so 60 rows need
        // four pages.
        dlg.applyPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
        QCOMPARE(dlg.model()->pageSizeMm(), QSizeF(297, 210));
        // The change starts a new count, so the page number may be read only after the model is
        // complete again.
        QTRY_VERIFY(dlg.model()->complete());
        QVERIFY(dlg.model()->pageCount() > 3);
        QCOMPARE(w->findChild<QLabel*>(u"lblPages"_s)->text(), u"z %1"_s.arg(dlg.model()->pageCount()));
    });
    dlg.exec();
}

void TestEngine::longReportShowsFirstPageWhileCounting()
{
    Tpodglad dlg;
    dlg.setReport(listOf(rows(3000)));
    // before the window shows: only the first page is laid out, without its footer
    QVERIFY(!dlg.model()->complete());
    // Until the count ends, this is the number of pages laid out so far and not the final total.
    QCOMPARE(dlg.model()->pageCount(), 1);
    QVERIFY(dlg.model()->page(0).itemsOfBand(u"footer"_s).empty());
    QCOMPARE(dlg.findChild<QLabel*>(u"lblPages"_s)->text(), u"z …"_s);
    QVERIFY(!dlg.model()->page(0).itemsOfBand(u"data"_s).empty());
    gz::test::onModal([&](QWidget* w) {
        CloseAtEnd closer {w};
        // Counting goes on while events run, and 3000 rows may take longer than the five seconds
        // QTRY_VERIFY allows.
        QTRY_VERIFY_WITH_TIMEOUT(dlg.model()->complete(), 20000);
        const int n = dlg.model()->pageCount();
        // The pages after the first are rounded up in whole numbers: 2977 rows at 26 a page give
        // 3002 / 26 = 115, so n is 116.
        QCOMPARE(n, 1 + (3000 - 23 + 25) / 26);
        QCOMPARE(w->findChild<QLabel*>(u"lblPages"_s)->text(), u"z %1"_s.arg(n));
        // The page shown first without a footer has to get one afterwards, with the final total.
        QCOMPARE(dlg.model()->page(0).itemsOfBand(u"footer"_s).front()->text, u"Strona 1 z %1"_s.arg(n));
        gz::test::click(w, u"btnLast"_s);
        QCOMPARE(dlg.view()->currentPage(), n - 1);
    });
    dlg.exec();
}

void TestEngine::savingWaitsForTheCount()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    Tpodglad dlg;
    dlg.setReport(listOf(rows(3000)));
    QVERIFY(!dlg.model()->complete());
    // The window is not shown and no events run here, so savePdf() has to finish the count itself
    // before writing; otherwise the footers would lack their total.
    dlg.savePdf(dir.filePath(u"d.pdf"_s));
    QVERIFY(dlg.model()->complete());
    const QString t = pdfText(dir.filePath(u"d.pdf"_s));
    QVERIFY(t.contains(u"Strona 1 z %1"_s.arg(dlg.model()->pageCount())));
    QVERIFY(t.contains(u"Wiersz 3000"_s));
}

void TestEngine::previewWithoutExportHidesTheButton()
{
    auto r = listOf(rows(1));
    // Without an export table there is nothing to write to CSV, and the preview must hide the
    // button for it.
    r->exportTable.reset();
    Tpodglad dlg;
    dlg.setReport(r);
    gz::test::onModal([&](QWidget* w) {
        CloseAtEnd closer {w};
        QVERIFY(!w->findChild<QPushButton*>(u"btnExport"_s)->isVisible());
        gz::test::click(w, u"Zamknij"_s);
    });
    dlg.exec();
}

void TestEngine::printingToAPdfPrinter()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"druk.pdf"_s));
    Tpodglad dlg;
    dlg.setReport(listOf(rows(60)));
    // The range counts from 1 and includes both ends. The pages keep their own numbers and the
    // full total, so page 2 still says "Strona 2 z 3".
    dlg.printTo(printer, 2, 3);
    const QString t = pdfText(dir.filePath(u"druk.pdf"_s));
    QVERIFY(!t.contains(u"Strona 1 z 3"_s));
    QVERIFY(t.contains(u"Strona 2 z 3"_s));
    QVERIFY(t.contains(u"Strona 3 z 3"_s));
}

void TestEngine::unwritablePdfIsAnError()
{
    PageModel m(listOf(rows(1)));
    // The folder does not exist, so the file cannot be opened. The model is built outside the
    // macro, which ties the expected exception to writePdf() alone.
    QVERIFY_THROWS_EXCEPTION(OutputError, writePdf(m, u"/nonexistent-folder/x.pdf"_s));
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
