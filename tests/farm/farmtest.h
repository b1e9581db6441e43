#pragma once
#include "common/datasetmodel.h"
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace gz::test {

// Clicks a grid row with the mouse, as the farmer picks a row.
inline void clickGridRow(gz::DbGrid* grid, int row)
{
    const QRect r = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// The label whose buddy is `field`, or nullptr.
inline QLabel* labelOf(QWidget* window, QWidget* field)
{
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == field)
            return l;
    return nullptr;
}

// Header texts and widths of a grid's data columns (after the narrow fixed column).
inline QStringList gridHeaders(gz::DbGrid* grid)
{
    QStringList h;
    for (int c = 1; c < grid->model()->columnCount(); ++c)
        h << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return h;
}

inline QList<int> gridWidths(gz::DbGrid* grid)
{
    QList<int> w;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        w << grid->columnWidth(c);
    return w;
}

} // namespace gz::test
