#include "reports/pagemodel.h"
#include <QFont>
#include <QFontMetricsF>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace gz::report {

namespace text {
namespace {

// Per font: metrics, and the advance of every character below U+0300 once it was asked for,
// so that the common short cell text is measured without shaping it.
struct FontInfo {
    QFont font;
    QFontMetricsF fm;
    double ascent, height, spacing;
    std::array<double, 0x300> advance;
    explicit FontInfo(const QFont& f)
        : font(f), fm(f), ascent(fm.ascent()), height(fm.height()), spacing(fm.lineSpacing())
    {
        advance.fill(-1);
    }
};

FontInfo& info(const Style& s)
{
    // A handful of fonts per run; a short list is quicker to scan than a string key is to build.
    struct Entry {
        QString family;
        double pointSize;
        bool bold;
        std::unique_ptr<FontInfo> fi;
    };
    static std::vector<Entry> cache;
    for (Entry& e : cache)
        if (e.pointSize == s.pointSize && e.bold == s.bold && e.family == s.family)
            return *e.fi;
    QFont f(s.family);
    f.setPixelSize(std::max(1, int(std::lround(s.pointSize * 25.4 / 72.0 * unitsPerMm))));
    f.setBold(s.bold);
    // Design metrics: widths scale with the size, so a line measured here has the same
    // width on the screen, the printer and in a PDF.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    cache.push_back(Entry {s.family, s.pointSize, s.bold, std::make_unique<FontInfo>(f)});
    return *cache.back().fi;
}

// Width of a single-line text from the per-character advances; -1 when the text needs shaping.
double quickWidth(FontInfo& fi, const QString& t)
{
    double w = 0;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= 0x300 || u == u'\n' || u == u'\r' || u == u'\t')
            return -1;
        double& a = fi.advance[u];
        if (a < 0)
            a = fi.fm.horizontalAdvance(c);
        w += a;
    }
    return w;
}

} // namespace

QFont font(const Style& s) { return info(s).font; }
double ascentMm(const Style& s) { return info(s).ascent / unitsPerMm; }
double heightMm(const Style& s) { return info(s).height / unitsPerMm; }
double lineSpacingMm(const Style& s) { return info(s).spacing / unitsPerMm; }

double widthMm(const Style& s, const QString& line)
{
    FontInfo& fi = info(s);
    const double q = quickWidth(fi, line);
    return (q >= 0 ? q : fi.fm.horizontalAdvance(line)) / unitsPerMm;
}

double blockHeightMm(const Style& s, int lines)
{
    if (lines <= 0)
        return 2 * s.padY;
    return heightMm(s) + (lines - 1) * lineSpacingMm(s) + 2 * s.padY;
}

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool hasDigit(QStringView t)
{
    for (const QChar c : t)
        if (c.isDigit())
            return true;
    return false;
}

// Breaks one paragraph (no line feeds) at its blanks. A token wider than the line stands
// on a line of its own: a figure, a date or a code (a token with a digit) whole, whatever
// its width, as a number split in two reads as two numbers; a word of letters only is
// broken where the line ends, so that no letters are lost.
void breakParagraph(const Style& s, const QString& para, double width, QStringList& out)
{
    auto w = [&](qsizetype from, qsizetype to) { return widthMm(s, para.mid(from, to - from)) * unitsPerMm; };
    qsizetype lineStart = -1, lineEnd = -1;
    auto flush = [&] {
        if (lineStart >= 0)
            out << para.mid(lineStart, lineEnd - lineStart);
        lineStart = lineEnd = -1;
    };
    const qsizetype n = para.size();
    qsizetype i = 0;
    bool first = true;
    while (i < n) {
        while (i < n && isBlank(para.at(i)))
            ++i;
        if (i >= n)
            break;
        const qsizetype ts = i;
        while (i < n && !isBlank(para.at(i)))
            ++i;
        const qsizetype te = i;
        if (lineStart >= 0) {
            if (w(lineStart, te) <= width) {
                lineEnd = te;
                continue;
            }
            flush();
        }
        // The token begins a line; the paragraph's first line keeps its leading blanks.
        const qsizetype from = first ? 0 : ts;
        first = false;
        if (w(from, te) <= width || hasDigit(QStringView(para).mid(ts, te - ts))) {
            lineStart = from;
            lineEnd = te;
            continue;
        }
        qsizetype at = from;
        while (at < te) {
            qsizetype end = at + 1;
            while (end < te && w(at, end + 1) <= width)
                ++end;
            if (end < te)
                out << para.mid(at, end - at);
            else {
                lineStart = at;
                lineEnd = te;
            }
            at = end;
        }
    }
    flush();
    if (first)
        out << QString(); // an empty line keeps its place
}

} // namespace

QStringList breakLines(const Style& s, const QString& t, double innerWidthMm)
{
    if (t.isEmpty())
        return {};
    FontInfo& fi = info(s);
    const double width = std::max(0.0, innerWidthMm) * unitsPerMm;
    const double q = quickWidth(fi, t);
    if (q >= 0 && (q <= width * 0.999 || !s.wordWrap))
        return {t};

    QString prepared = t;
    prepared.remove(u'\r');
    prepared.replace(u'\t', u' ');
    const QStringList paragraphs = prepared.split(u'\n');
    if (!s.wordWrap)
        return paragraphs;
    QStringList lines;
    for (const QString& para : paragraphs)
        breakParagraph(s, para, width, lines);
    return lines;
}

double fitPointSize(const Style& s, const QString& t, double innerWidthMm)
{
    const double floor = std::min(s.pointSize, s.minPointSize);
    if (t.isEmpty() || floor >= s.pointSize || floor <= 0)
        return s.pointSize;
    const double width = std::max(0.0, innerWidthMm) * unitsPerMm;
    const double q = quickWidth(info(s), t);
    if (q >= 0 && q <= width * 0.999)
        return s.pointSize;
    // What must fit: each figure (a token with a digit) of a wrapping cell, each line
    // with a figure of a cell that does not wrap.
    QStringList figures;
    for (const QString& para : QString(t).remove(u'\r').split(u'\n')) {
        if (!s.wordWrap) {
            if (hasDigit(para))
                figures << para;
            continue;
        }
        for (const QString& token : para.split(QRegularExpression(u"[ \t]+"_s), Qt::SkipEmptyParts))
            if (hasDigit(token))
                figures << token;
    }
    Style sized = s;
    auto widest = [&] {
        double m = 0;
        for (const QString& f : figures)
            m = std::max(m, widthMm(sized, f) * unitsPerMm);
        return m;
    };
    const double need = widest();
    if (need <= width)
        return s.pointSize;
    // Widths follow the size (design metrics): start near the size that fits, in steps
    // of half a point, and make sure by measuring.
    double pt = std::max(floor, std::floor(s.pointSize * width / need * 2) / 2);
    sized.pointSize = pt;
    while (pt > floor && widest() > width) {
        pt = std::max(floor, pt - 0.5);
        sized.pointSize = pt;
    }
    return pt;
}

} // namespace text

// ------------------------------------------------------------------ placed items

bool PlacedItem::clipped() const
{
    if (kind != Item::Text)
        return false;
    return lines.join(u' ').simplified() != text.simplified();
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PlacedItem& it : items)
        if (it.kind == Item::Text)
            out << it.text;
    return out;
}

std::vector<const PlacedItem*> Page::itemsOfBand(const QString& band) const
{
    std::vector<const PlacedItem*> out;
    for (const PlacedItem& it : items)
        if (it.band == band)
            out.push_back(&it);
    return out;
}

// ------------------------------------------------------------------ lay-out

namespace {
constexpr double eps = 1e-6;

bool clipsText(const Band& b, const Item& it) { return it.stretch || !(b.grow && it.grow); }

// The text of an item at the size it fits, broken into lines; used both to paginate and
// to build pages.
struct Fitted {
    double pointSize;
    QStringList lines;
};
Fitted fit(const Item& it, const QString& t)
{
    const double w = it.rect.width() - 2 * it.style.padX;
    const double pt = text::fitPointSize(it.style, t, w);
    if (pt == it.style.pointSize)
        return {pt, text::breakLines(it.style, t, w)};
    Style s = it.style;
    s.pointSize = pt;
    return {pt, text::breakLines(s, t, w)};
}
// The height of n lines of the item's style at a size.
double blockHeight(const Style& st, double pointSize, int n)
{
    if (pointSize == st.pointSize)
        return text::blockHeightMm(st, n);
    Style s = st;
    s.pointSize = pointSize;
    return text::blockHeightMm(s, n);
}

double bandHeight(const Band& b, const Context& ctx)
{
    if (!b.grow)
        return b.height;
    double h = b.height;
    for (const Item& it : b.items) {
        if (it.kind != Item::Text || !it.grow || !it.text)
            continue;
        const Fitted f = fit(it, it.text(ctx));
        const double need = blockHeight(it.style, f.pointSize, int(f.lines.size()));
        h = std::max(h, it.rect.top() + std::max(it.rect.height(), need));
    }
    return h;
}
} // namespace

// Where pagination stands: the page being filled and the next band to place.
struct PageModel::Flow {
    QRectF area;
    double bottom = 0; // the body ends here; the page footer is below
    double footerH = 0;
    int page = -1;
    double y = 0, bodyTop = 0;
    size_t section = 0;
    enum Stage { Headers, Rows, Footers, Summary, Done } stage = Headers;
    int index = 0;
    int rows = 0;
};

namespace {
// The text items whose lines a band grows with (and a split row spreads over pages).
bool growsWithText(const Band& b, const Item& it) { return b.grow && it.kind == Item::Text && it.grow && it.text; }
} // namespace

PageModel::PageModel(std::shared_ptr<const Report> report, Mode mode)
    : m_report(std::move(report))
    , m_flow(std::make_unique<Flow>())
{
    m_pageSize = m_report->pageSizeMm();
    Flow& f = *m_flow;
    f.area = m_report->printableMm();
    f.footerH = m_report->pageFooter ? m_report->pageFooter->height : 0;
    f.bottom = f.area.bottom() - f.footerH;
    if (mode == Complete)
        paginateAll();
    else
        while (pageCount() < 1 && step()) { }
    if (!m_done && pageCount() < 1)
        paginateAll();
}

PageModel::~PageModel() = default;

int PageModel::pageCount() const
{
    const int started = int(m_pageStart.size());
    return m_done ? started : std::max(0, started - 1);
}

void PageModel::paginateAll()
{
    while (step()) { }
}

bool PageModel::paginateSome(int budgetMs)
{
    QElapsedTimer t;
    t.start();
    for (int n = 1; !m_done; ++n) {
        if (!step())
            break;
        if ((n & 63) == 0 && t.elapsed() >= budgetMs)
            break;
    }
    return m_done;
}

void PageModel::put(const Band& b, const DataSource* src, int row, double h)
{
    Flow& f = *m_flow;
    m_placements.push_back(Placement {&b, src, row, f.page, f.y, h});
    f.y += h;
}

void PageModel::closePage()
{
    const Report& r = *m_report;
    Flow& f = *m_flow;
    if (f.page >= 0 && r.pageFooter)
        m_placements.push_back(Placement {&*r.pageFooter, nullptr, -1, f.page, f.bottom, f.footerH});
}

void PageModel::newPage()
{
    const Report& r = *m_report;
    Flow& f = *m_flow;
    closePage();
    ++f.page;
    m_pageStart.push_back(m_placements.size());
    f.y = f.area.top();
    const Context ctx {nullptr, -1, f.page + 1, 0, r.date};
    if (f.page == 0 && r.title)
        put(*r.title, nullptr, -1, bandHeight(*r.title, ctx));
    if (r.pageHeader)
        put(*r.pageHeader, nullptr, -1, bandHeight(*r.pageHeader, ctx));
    f.bodyTop = f.y;
}

// The body of a page that has nothing in it yet, below the page header.
double PageModel::freshBodyHeight() const
{
    const Report& r = *m_report;
    const Flow& f = *m_flow;
    const double header = r.pageHeader ? bandHeight(*r.pageHeader, Context {nullptr, -1, f.page + 2, 0, r.date}) : 0;
    return f.bottom - f.area.top() - header;
}

// A band that does not fit moves to the next page, unless it is the first on its page
// (a band taller than a page would otherwise never land).
bool PageModel::fits(double h) const
{
    const Flow& f = *m_flow;
    return f.y + h <= f.bottom + eps || f.y <= f.bodyTop + eps;
}

void PageModel::flow(const Band& b, const DataSource* src, int row)
{
    const Report& r = *m_report;
    const Flow& f = *m_flow;
    const double h = bandHeight(b, Context {src, row, f.page + 1, 0, r.date});
    if (f.y + h <= f.bottom + eps) {
        put(b, src, row, h);
        return;
    }
    // Taller than a whole page: its text continues on the following pages, or most of it
    // would run off the paper.
    if (b.grow && h > freshBodyHeight() + eps) {
        placeSplit(b, src, row);
        return;
    }
    if (!fits(h))
        newPage();
    put(b, src, row, h);
}

void PageModel::placeSplit(const Band& b, const DataSource* src, int row)
{
    Flow& f = *m_flow;
    const size_t n = b.items.size();
    std::vector<QStringList> lines(n);
    std::vector<double> sizes(n, 0);
    const Context ctx {src, row, f.page + 1, 0, m_report->date};
    for (size_t i = 0; i < n; ++i)
        if (growsWithText(b, b.items[i])) {
            Fitted fi = fit(b.items[i], b.items[i].text(ctx));
            lines[i] = std::move(fi.lines);
            sizes[i] = fi.pointSize;
        }
    std::vector<int> shown(n, 0);
    double offset = 0;
    for (;;) {
        const double avail = f.bottom - f.y;
        SplitPiece piece {offset, shown, std::vector<int>(n, 0)};
        bool allLines = true;
        int progress = 0;
        double mustFit = 0;                             // the lines and fixed items of the piece
        double nominal = std::max(0.0, b.height - offset); // the band's own height, cells' minimum
        for (size_t i = 0; i < n; ++i) {
            const Item& it = b.items[i];
            const double top = std::max(0.0, it.rect.top() - offset);
            if (!growsWithText(b, it)) {
                if (it.rect.top() >= offset - eps)
                    mustFit = std::max(mustFit, top + it.rect.height());
                continue;
            }
            const int left = int(lines[i].size()) - shown[i];
            int m = left;
            while (m > 0 && top + blockHeight(it.style, sizes[i], m) > avail + eps)
                --m;
            piece.count[i] = m;
            progress += m;
            allLines = allLines && m == left;
            if (m > 0)
                mustFit = std::max(mustFit, top + blockHeight(it.style, sizes[i], m));
            nominal = std::max(nominal, top + it.rect.height());
        }
        const bool last = allLines && mustFit <= avail + eps;
        if (!last && progress == 0) {
            if (f.y > f.bodyTop + eps) {
                newPage();
                continue;
            }
            // Not one line fits a whole page: show the next line of each text cut, so that
            // pagination goes on.
            for (size_t i = 0; i < n; ++i)
                if (piece.first[i] < int(lines[i].size()))
                    piece.count[i] = 1;
        }
        const double h = last ? std::max(mustFit, std::min(nominal, avail)) : avail;
        m_splits.push_back(piece);
        m_placements.push_back(Placement {&b, src, row, f.page, f.y, h, int(m_splits.size()) - 1});
        f.y += h;
        for (size_t i = 0; i < n; ++i)
            shown[i] += piece.count[i];
        if (last)
            return;
        offset += h;
        newPage();
    }
}

bool PageModel::step()
{
    if (m_done)
        return false;
    const Report& r = *m_report;
    Flow& f = *m_flow;

    if (f.page < 0) {
        newPage();
        return true;
    }
    while (true) {
        if (f.section >= r.sections.size() && f.stage != Flow::Summary && f.stage != Flow::Done)
            f.stage = Flow::Summary;
        switch (f.stage) {
        case Flow::Headers: {
            const Section& s = r.sections[f.section];
            const DataSource* src = s.source.get();
            f.rows = (s.data && src) ? src->rowCount() : 0;
            // Headings stay with the first row they head (with its first piece, when the
            // row is taller than a page and is split anyway).
            if (!s.headers.empty()) {
                const Context ctx {nullptr, -1, f.page + 1, 0, r.date};
                double h = 0;
                for (const Band& b : s.headers)
                    h += bandHeight(b, ctx);
                if (f.rows > 0) {
                    const double first = bandHeight(*s.data, Context {src, 0, f.page + 1, 0, r.date});
                    h += first > freshBodyHeight() + eps ? s.data->height : first;
                }
                if (!fits(h))
                    newPage();
                for (const Band& b : s.headers)
                    flow(b, nullptr, -1);
            }
            f.stage = Flow::Rows;
            f.index = 0;
            return true;
        }
        case Flow::Rows: {
            const Section& s = r.sections[f.section];
            if (f.index < f.rows) {
                flow(*s.data, s.source.get(), f.index++);
                return true;
            }
            for (const Band& b : s.footers)
                flow(b, nullptr, -1);
            ++f.section;
            f.stage = Flow::Headers;
            continue;
        }
        case Flow::Summary:
            if (r.summary)
                flow(*r.summary, nullptr, -1);
            f.stage = Flow::Done;
            return true;
        case Flow::Footers:
        case Flow::Done:
            closePage();
            m_done = true;
            // pages built before the count was known are built again, with their header and footer
            m_pages.clear();
            m_pages.resize(m_pageStart.size());
            return false;
        }
    }
}

const Page& PageModel::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("no such page");
    if (m_pages.size() < m_pageStart.size())
        m_pages.resize(m_pageStart.size());
    auto& slot = m_pages[size_t(index)];
    if (!slot)
        slot = std::make_unique<Page>(build(index));
    return *slot;
}

std::optional<Match> PageModel::find(const QString& text, const Match& after, int startPage) const
{
    const int n = pageCount();
    if (text.isEmpty() || n == 0)
        return std::nullopt;
    const bool resume = after.valid() && after.page < n;
    const int first = resume ? after.page : std::clamp(startPage, 0, n - 1);
    auto before = [&](const Match& m) { // m comes no later than `after`
        return m.page < after.page || (m.page == after.page && (m.item < after.item
                                       || (m.item == after.item && m.from <= after.from)));
    };
    // The pages from the first on, round to the first again for what lies before `after`.
    for (int k = 0; k <= (resume ? n : n - 1); ++k) {
        const int p = (first + k) % n;
        const bool again = resume && k == n;
        std::unique_ptr<Page> built;
        const Page* page = p < int(m_pages.size()) && m_pages[size_t(p)] ? m_pages[size_t(p)].get() : nullptr;
        if (!page) {
            built = std::make_unique<Page>(build(p));
            page = built.get();
        }
        for (int i = 0; i < int(page->items.size()); ++i) {
            const PlacedItem& it = page->items[size_t(i)];
            if (it.kind != Item::Text || it.lines.isEmpty())
                continue;
            const QString shown = it.lines.join(u' ');
            for (qsizetype at = shown.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                 at = shown.indexOf(text, at + 1, Qt::CaseInsensitive)) {
                const Match m {p, i, int(at), int(text.size())};
                const bool wanted = !resume || (k == 0 ? !before(m) : !again || before(m));
                if (wanted)
                    return m;
            }
        }
    }
    return std::nullopt;
}

Page PageModel::build(int index) const
{
    const Report& r = *m_report;
    const QRectF area = r.printableMm();
    const size_t from = m_pageStart[size_t(index)];
    const size_t to = size_t(index) + 1 < m_pageStart.size() ? m_pageStart[size_t(index) + 1] : m_placements.size();

    Page page;
    for (size_t k = from; k < to; ++k) {
        const Placement& p = m_placements[k];
        // Until the pages are counted, page headers and footers wait (they may name the count).
        if (!m_done && ((r.pageFooter && p.band == &*r.pageFooter) || (r.pageHeader && p.band == &*r.pageHeader)))
            continue;
        const Context ctx {p.source, p.row, index + 1, m_done ? pageCount() : 0, r.date};
        const SplitPiece* piece = p.split >= 0 ? &m_splits[size_t(p.split)] : nullptr;
        const double offset = piece ? piece->offset : 0;
        for (size_t i = 0; i < p.band->items.size(); ++i) {
            const Item& it = p.band->items[i];
            const bool pieceOfText = piece && growsWithText(*p.band, it);
            // A piece of a split row holds the fixed items that begin on it.
            if (piece && !pieceOfText
                && (it.rect.top() < offset - eps || it.rect.top() >= offset + p.height - eps))
                continue;
            const double top = std::max(0.0, it.rect.top() - offset);
            PlacedItem out;
            out.kind = it.kind;
            out.style = &it.style;
            out.band = p.band->name;
            out.row = p.row;
            if (it.kind == Item::Line) {
                out.rect = QRectF(QPointF(area.left() + it.rect.left(), p.y + top),
                                  QPointF(area.left() + it.rect.right(), p.y + top + it.rect.height()));
                out.lineWidth = it.lineWidth;
                out.lineColor = it.lineColor;
                page.items.push_back(std::move(out));
                continue;
            }
            out.text = it.text ? it.text(ctx) : QString();
            Fitted fitted = fit(it, out.text);
            QStringList lines = std::move(fitted.lines);
            if (fitted.pointSize != it.style.pointSize) {
                auto& sized = m_sized[{&it.style, int(std::lround(fitted.pointSize * 2))}];
                if (!sized) {
                    sized = std::make_unique<Style>(it.style);
                    sized->pointSize = fitted.pointSize;
                }
                out.style = sized.get();
            }
            const Style& st = *out.style;
            double h = it.rect.height();
            if (pieceOfText) {
                lines = lines.mid(piece->first[i], piece->count[i]);
                if (lines.isEmpty() && !it.stretch)
                    continue; // its text ended on an earlier page
                // the part of the text this page shows
                out.text = lines.join(u'\n');
                h = it.stretch ? p.height - top : text::blockHeightMm(st, int(lines.size()));
            } else if (it.stretch) {
                h = std::max(h, p.height - top);
            } else if (it.grow && p.band->grow) {
                h = std::max(h, text::blockHeightMm(st, int(lines.size())));
            }
            if (clipsText(*p.band, it) && lines.size() > 1) {
                int n = int(lines.size());
                while (n > 1 && text::blockHeightMm(st, n) > h + eps)
                    --n;
                lines = lines.mid(0, n);
            }
            out.lines = lines;
            out.rect = QRectF(area.left() + it.rect.left(), p.y + top, it.rect.width(), h);
            page.items.push_back(std::move(out));
        }
    }
    return page;
}

} // namespace gz::report
