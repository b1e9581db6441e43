#include "reports/painter.h"
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gz::report {

namespace {
constexpr double U = text::unitsPerMm;

QRectF toUnits(const QRectF& r) { return QRectF(r.left() * U, r.top() * U, r.width() * U, r.height() * U); }

void paintText(QPainter& p, const PlacedItem& it)
{
    const Style& s = *it.style;
    const QRectF r = toUnits(it.rect);
    if (s.background.isValid())
        p.fillRect(r, s.background);

    if (!it.lines.isEmpty()) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.setFont(text::font(s));
        p.setPen(s.color);
        const double ascent = text::ascentMm(s);
        for (int i = 0; i < it.lines.size(); ++i) {
            const QPointF at = lineTopLeft(it, i);
            p.drawText(QPointF(at.x(), at.y() + ascent) * U, it.lines.at(i));
        }
        p.restore();
    }

    const Frame& f = s.frame;
    if (f.width > 0) {
        QPen pen(s.color, f.width * U, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (f.left && f.top && f.right && f.bottom) {
            p.drawRect(r);
        } else {
            if (f.top)
                p.drawLine(r.topLeft(), r.topRight());
            if (f.bottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
            if (f.left)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (f.right)
                p.drawLine(r.topRight(), r.bottomRight());
        }
    }
}
} // namespace

QPointF lineTopLeft(const PlacedItem& it, int line)
{
    const Style& s = *it.style;
    const QRectF& r = it.rect;
    const double innerLeft = r.left() + s.padX, innerW = r.width() - 2 * s.padX;
    const double th = text::blockHeightMm(s, int(it.lines.size())) - 2 * s.padY;
    double top = r.top() + s.padY;
    if (s.align & Qt::AlignVCenter)
        top = r.top() + (r.height() - th) / 2;
    else if (s.align & Qt::AlignBottom)
        top = r.bottom() - s.padY - th;
    const double lw = text::widthMm(s, it.lines.at(line));
    double x = innerLeft;
    // A line wider than its cell shows its beginning, whatever the alignment.
    if (lw <= innerW) {
        if (s.align & Qt::AlignHCenter)
            x = innerLeft + (innerW - lw) / 2;
        else if (s.align & Qt::AlignRight)
            x = innerLeft + innerW - lw;
    }
    return QPointF(x, top + line * text::lineSpacingMm(s));
}

std::vector<QRectF> textRects(const PlacedItem& it, int from, int length)
{
    std::vector<QRectF> out;
    if (it.kind != Item::Text || !it.style)
        return out;
    const Style& s = *it.style;
    int start = 0; // of the line in the lines joined by one blank
    for (int i = 0; i < it.lines.size(); ++i) {
        const QString& line = it.lines.at(i);
        const int a = std::max(from, start) - start;
        const int b = std::min(from + length, start + int(line.size())) - start;
        if (a < b) {
            const QPointF at = lineTopLeft(it, i);
            const double x0 = at.x() + text::widthMm(s, line.left(a));
            const double x1 = at.x() + text::widthMm(s, line.left(b));
            out.push_back(QRectF(x0, at.y(), x1 - x0, text::heightMm(s)).intersected(it.rect));
        }
        start += int(line.size()) + 1;
    }
    return out;
}

void paintPage(QPainter& p, const Page& page, double pxPerMm)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(pxPerMm / U, pxPerMm / U);
    for (const PlacedItem& it : page.items) {
        if (it.kind == Item::Line) {
            p.setPen(QPen(it.lineColor, it.lineWidth * U, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QLineF(it.rect.topLeft() * U, it.rect.bottomRight() * U));
        } else {
            paintText(p, it);
        }
    }
    p.restore();
}

void writePdf(const PageModel& model, const QString& path)
{
    QPdfWriter writer(path);
    writer.setCreator(u"Gravello ZQ"_s);
    writer.setTitle(model.report().name);
    writer.setResolution(600);
    QPageLayout layout = model.report().pageLayout();
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&writer))
        throw OutputError(u"Nie można zapisać pliku %1"_s.arg(path));
    const double pxPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < model.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(p, model.page(i), pxPerMm);
    }
    if (!p.end())
        throw OutputError(u"Nie można zapisać pliku %1"_s.arg(path));
}

void print(const PageModel& model, QPrinter& printer, int fromPage, int toPage)
{
    fromPage = std::max(1, fromPage);
    toPage = std::min(model.pageCount(), toPage <= 0 ? model.pageCount() : toPage);
    printer.setFullPage(true);
    QPainter p;
    if (!p.begin(&printer))
        throw OutputError(u"Nie można rozpocząć drukowania"_s);
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = fromPage; i <= toPage; ++i) {
        if (i > fromPage)
            printer.newPage();
        paintPage(p, model.page(i - 1), pxPerMm);
    }
    p.end();
}

namespace {
QString csvCell(const QString& v)
{
    QString t = v;
    // A cell a spreadsheet would run as a formula is kept as text; plain numbers stay numbers.
    if (!t.isEmpty() && QStringView(u"=+-@\t\r").contains(t.front())) {
        bool number = false;
        QLocale().toDouble(t, &number);
        if (!number)
            t.prepend(u'\'');
    }
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r')
        || t != t.trimmed()) {
        t.replace(u"\""_s, u"\"\""_s);
        t = u'"' + t + u'"';
    }
    return t;
}
} // namespace

void writeCsv(const Report& report, const QString& path)
{
    if (!report.exportTable)
        throw OutputError(u"Tego wydruku nie można wyeksportować do arkusza"_s);
    const ExportTable& t = *report.exportTable;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OutputError(u"Nie można zapisać pliku %1: %2"_s.arg(path, file.errorString()));
    QString out;
    out += QChar(0xFEFF); // lets spreadsheets recognise UTF-8
    QStringList cells;
    for (const ExportColumn& c : t.columns)
        cells << csvCell(c.heading);
    out += cells.join(u';') + u"\r\n"_s;
    const DataSource* src = t.source.get();
    const int rows = src ? src->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        cells.clear();
        const Context ctx {src, row, 0, 0, report.date};
        for (const ExportColumn& c : t.columns)
            cells << csvCell(c.value ? c.value(ctx) : QString());
        out += cells.join(u';') + u"\r\n"_s;
        if (out.size() > (1 << 20)) {
            file.write(out.toUtf8());
            out.clear();
        }
    }
    file.write(out.toUtf8());
    if (!file.commit())
        throw OutputError(u"Nie można zapisać pliku %1: %2"_s.arg(path, file.errorString()));
}

} // namespace gz::report
