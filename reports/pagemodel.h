#pragma once
#include "reports/report.h"
#include <QLineF>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace gz::report {

// One item as it lands on a page: its final text and rectangle in mm from the page's
// top-left corner. `lines` are the lines the text was broken into that fit the item;
// a cell that may not grow shows fewer lines than its text needs.
struct PlacedItem {
    Item::Kind kind = Item::Text;
    QRectF rect;
    QString text;
    QStringList lines;
    const Style* style = nullptr; // owned by the report
    double lineWidth = 0;
    QColor lineColor;
    QString band; // name of the band it belongs to
    int row = -1; // the data row of its band, -1 for other bands

    bool clipped() const; // the text did not fit and was cut
};

struct Page {
    std::vector<PlacedItem> items;
    // convenience for checks
    QStringList texts() const;
    std::vector<const PlacedItem*> itemsOfBand(const QString& band) const;
};

// A place where the pages show a searched text: an item of a page, and the stretch of its
// shown text (its lines joined by one blank).
struct Match {
    int page = -1; // 0-based
    int item = -1; // index in Page::items
    int from = 0;
    int length = 0;
    bool valid() const { return page >= 0; }
};

// The laid-out report. Pagination decides where every band lands; the items of a page are
// built when the page is first asked for. A long report can be paginated in slices
// (the preview shows its first pages while the rest is counted): until pagination is
// complete the page count is not known, and pages are built without their page header
// and footer, which may name the count.
class PageModel
{
public:
    enum Mode { Complete, FirstPage };
    // Complete: paginates everything now. FirstPage: only until the first page is finished;
    // call paginateSome() until it returns true.
    explicit PageModel(std::shared_ptr<const Report> report, Mode mode = Complete);
    ~PageModel();
    PageModel(const PageModel&) = delete;
    PageModel& operator=(const PageModel&) = delete;

    const Report& report() const { return *m_report; }
    std::shared_ptr<const Report> reportPtr() const { return m_report; }
    bool complete() const { return m_done; }
    // Paginates for about `budgetMs` milliseconds; true when everything is paginated.
    bool paginateSome(int budgetMs);
    void paginateAll();
    // Pages whose contents are final: all of them once complete.
    int pageCount() const;
    QSizeF pageSizeMm() const { return m_pageSize; }
    const Page& page(int index) const; // 0-based, below pageCount()

    // The next place after `after` where the counted pages show `text`, letter case
    // ignored: in page order, then item order, wrapping round to the first page. With
    // `after` not valid the search starts at the top of page `startPage`. Nothing when
    // the text is nowhere. Pages not built yet are built for the search and not kept.
    std::optional<Match> find(const QString& text, const Match& after = Match(), int startPage = 0) const;

    // Where a band landed: for tests that look at the flow without building pages.
    struct Placement {
        const Band* band = nullptr;
        const DataSource* source = nullptr;
        int row = -1;
        int page = 0; // 0-based
        double y = 0; // mm from the page top
        double height = 0;
        int split = -1; // a piece of a row taller than a page: index into splits()
    };
    const std::vector<Placement>& placements() const { return m_placements; }

    // A row taller than a page is split into pieces, one a page: each piece shows the band
    // from `offset` mm down, and of each item's lines `count` lines from line `first`
    // (items that do not grow land on the piece where they begin).
    struct SplitPiece {
        double offset = 0;
        std::vector<int> first, count; // by the band's item index
    };
    const std::vector<SplitPiece>& splits() const { return m_splits; }

private:
    struct Flow;
    bool step(); // places the next band; false when nothing is left
    void newPage();
    void closePage();
    void put(const Band& b, const DataSource* src, int row, double height);
    bool fits(double height) const;
    double freshBodyHeight() const;
    void flow(const Band& b, const DataSource* src, int row);
    void placeSplit(const Band& b, const DataSource* src, int row);
    Page build(int index) const;

    std::shared_ptr<const Report> m_report;
    QSizeF m_pageSize;
    std::vector<Placement> m_placements; // in page order
    std::vector<SplitPiece> m_splits;
    std::vector<size_t> m_pageStart;     // first placement of each page
    std::unique_ptr<Flow> m_flow;
    bool m_done = false;
    mutable std::vector<std::unique_ptr<Page>> m_pages;
    // The styles of items printed smaller to fit, by their own style and half points.
    mutable std::map<std::pair<const Style*, int>, std::unique_ptr<Style>> m_sized;
};

// Text measurement shared by lay-out and painting. Fonts are set at a fixed number of
// units per millimetre, so what was measured is what is painted on any device.
namespace text {
constexpr double unitsPerMm = 100.0;
QFont font(const Style& s); // pixel size in units
double ascentMm(const Style& s);
double heightMm(const Style& s);      // one line
double lineSpacingMm(const Style& s); // from one line to the next
double widthMm(const Style& s, const QString& line);
// Breaks text into the lines that a box of the given inner width shows: at blanks only,
// and never inside a token with a digit (a number, a date, a code), which stands whole
// on its line; a word of letters wider than the box is broken where the box ends.
QStringList breakLines(const Style& s, const QString& text, double innerWidthMm);
// The size the text is printed at in a box of that width: the style's own, or smaller
// (in half points, down to the style's minPointSize) until each figure fits whole: each
// token with a digit, or in a box that does not wrap each line with one.
double fitPointSize(const Style& s, const QString& text, double innerWidthMm);
// Height of n lines of text with the style's padding.
double blockHeightMm(const Style& s, int lines);
} // namespace text

} // namespace gz::report
