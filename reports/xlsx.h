#pragma once
#include "reports/report.h"
#include <QString>

namespace gz::report {

// The printout as an Excel workbook of one sheet: the title in the first row, then for a
// list printout its heading row (bold, frozen) and one row per row printed; any other
// printout band by band as it is printed, each line of a band one row, its cells left to
// right. Numbers are numbers shown with the printout's decimals (amounts in złoty with
// "zł"), dates are dates in the system's short form, column widths follow the printout.
// The file is written under a temporary name beside `path` and renamed when complete;
// failures raise OutputError.
void writeXlsx(const Report& report, const QString& path);

} // namespace gz::report
