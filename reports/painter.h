#pragma once
#include "reports/pagemodel.h"
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>
#include <stdexcept>

class QPainter;
class QPrinter;

namespace gz::report {

// A failure while writing a printout somewhere (a file that cannot be written, a printer
// that cannot be started); the text is for the user.
class OutputError : public std::runtime_error
{
public:
    explicit OutputError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Paints one page with its top-left corner at the painter's origin, at pxPerMm device
// pixels per millimetre. Only the page's contents: no paper colour, no shadow.
void paintPage(QPainter& p, const Page& page, double pxPerMm);

// Where line `line` of a text item is painted: the left end and the top of the line, in
// mm on the page.
QPointF lineTopLeft(const PlacedItem& item, int line);
// The boxes, in mm on the page, that a stretch of an item's shown text covers; the text
// counts as its lines joined by one blank (as PageModel::find counts it).
std::vector<QRectF> textRects(const PlacedItem& item, int from, int length);

// The whole report as a PDF file.
void writePdf(const PageModel& model, const QString& path);

// Pages from..to (1-based, inclusive) on a printer already set up.
void print(const PageModel& model, QPrinter& printer, int fromPage, int toPage);

// The rows of a list printout as a spreadsheet file (CSV: UTF-8, ';' between cells, values
// as printed in the system locale, so a Polish spreadsheet opens it as it is).
void writeCsv(const Report& report, const QString& path);

} // namespace gz::report
