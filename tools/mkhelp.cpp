// mkhelp: lays out the help document (HTML) and writes it as the PDF that ships beside the
// program as "pomoc.pdf". Run by the build, headless (QT_QPA_PLATFORM=offscreen).
// Usage: mkhelp <pomoc.html> <pomoc.pdf>
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <cmath>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isHeading(const QTextBlock& b) { return b.blockFormat().headingLevel() > 0; }

// Something a reader sees: empty paragraphs (and the empty block Qt keeps before a table) are
// not text a heading could be kept with. The layout runs lazily: asking for the block's place
// first lays it out.
bool hasText(const QTextDocument& doc, const QTextBlock& b)
{
    doc.documentLayout()->blockBoundingRect(b);
    return b.layout() && b.layout()->lineCount() > 0 && !b.text().trimmed().isEmpty();
}

// The page (from 0) on which a line of a block lies, as the layout has placed it.
int pageOf(const QTextDocument& doc, const QTextBlock& b, int line)
{
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top() + b.layout()->lineAt(line).y();
    return int(std::floor(top / doc.pageSize().height()));
}

// True when nothing with text comes before the block on its page.
bool startsPage(const QTextDocument& doc, const QTextBlock& b)
{
    QTextBlock before = b.previous();
    while (before.isValid() && !hasText(doc, before))
        before = before.previous();
    return !before.isValid()
           || pageOf(doc, before, before.layout()->lineCount() - 1) < pageOf(doc, b, 0);
}

// Qt's rich text has no "keep with next": one pass over the headings of the running text, top
// down. Headings in a row (a chapter's title right above its first section's) go together
// with the first line of text after them; when that line lies on a later page, the first of
// them starts that page instead, and the document is laid out again before the walk goes on.
// A heading that already starts its page is left alone, so a heading taller than a page is not
// pushed on and on, nor does it leave an empty page behind.
void keepHeadingsWithTheirText(QTextDocument& doc)
{
    QTextBlock b = doc.begin();
    while (b.isValid()) {
        if (!isHeading(b) || !hasText(doc, b) || doc.frameAt(b.position()) != doc.rootFrame()) {
            b = b.next();
            continue;
        }
        const QTextBlock first = b;
        QTextBlock text = b.next();
        while (text.isValid() && (!hasText(doc, text) || isHeading(text)))
            text = text.next();
        if (!text.isValid())
            return; // headings that end the document have no text to wait for
        if (pageOf(doc, text, 0) != pageOf(doc, first, 0) && !startsPage(doc, first)) {
            QTextBlockFormat format = first.blockFormat();
            format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(first).setBlockFormat(format);
            // Qt lays out again only near the change and leaves the pages after it as they
            // were measured; setting the page size lays out the whole document afresh.
            doc.setPageSize(doc.pageSize());
        }
        b = text;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkhelp <source.html> <output.pdf>\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkhelp: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString html = QString::fromUtf8(in.readAll());

    QTextDocument doc;
    doc.setDefaultFont(QFont(u"Arial"_s, 10));
    doc.setHtml(html);

    // Written to a temporary file first, so a failed run leaves no half-written document.
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setCreator(u"Gravello ZQ"_s);
        pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
        // A4 with a 2 mm edge no printer reaches; the text keeps a further 2 cm inside it.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter));
        QPainter painter(&pdf);
        if (!painter.isActive()) {
            std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args.at(2)));
            return 1;
        }

        // The document is laid out on the PDF itself, in its units and page by page, so the
        // pages measured below are the pages painted. Frame margins are given in screen pixels
        // and scaled to the device by the layout.
        doc.documentLayout()->setPaintDevice(&pdf);
        const qreal screenDpiX = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        const qreal screenDpiY = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
        const int horizontalMargin = int(2 / 2.54 * screenDpiX);
        const int verticalMargin = int(2 / 2.54 * screenDpiY);
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setLeftMargin(horizontalMargin);
        frame.setRightMargin(horizontalMargin);
        frame.setTopMargin(verticalMargin);
        frame.setBottomMargin(verticalMargin);
        doc.rootFrame()->setFrameFormat(frame);
        const QSizeF page(pdf.width(), pdf.height());
        doc.setPageSize(page);

        keepHeadingsWithTheirText(doc);

        // The page number at the right of the foot margin, just below the text.
        const QFontMetricsF metrics(doc.defaultFont(), &pdf);
        const qreal numberRight = page.width() - horizontalMargin * pdf.logicalDpiX() / screenDpiX;
        const qreal numberBaseline = page.height() - verticalMargin * pdf.logicalDpiY() / screenDpiY
                                     + metrics.ascent() + 5 * pdf.logicalDpiY() / 72.0;
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black); // paper, whatever the screen's colours
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0 && !pdf.newPage()) {
                std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args.at(2)));
                return 1;
            }
            const QRectF view(0, i * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -view.top());
            painter.setClipRect(view);
            context.clip = view;
            doc.documentLayout()->draw(&painter, context);
            painter.restore();

            painter.setFont(doc.defaultFont());
            const QString number = QString::number(i + 1);
            painter.drawText(QPointF(qRound(numberRight - painter.fontMetrics().horizontalAdvance(number)),
                                     qRound(numberBaseline)),
                             number);
        }
    }
    if (!out.commit()) {
        std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
