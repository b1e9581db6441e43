#pragma once
#include "common/datasetmodel.h"
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace gz::test {

// The label whose buddy is `field`, or nullptr.
inline QLabel* labelOf(QWidget* window, QWidget* field)
{
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == field)
            return l;
    return nullptr;
}

// Widths of a grid's columns, the narrow fixed column first.
inline QList<int> gridWidths(gz::DbGrid* grid)
{
    QList<int> w;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        w << grid->columnWidth(c);
    return w;
}

} // namespace gz::test
