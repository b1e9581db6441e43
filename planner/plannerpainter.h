#pragma once
#include "planner/plannerlayout.h"
#include <QColor>
#include <QDate>
#include <QFont>

class QPainter;

namespace gz {

// Everything one picture of the month grid shows.
struct PlannerScene {
    const MonthLayout& layout;
    const PlannerGeometry& geometry;
    QFont font;
    QDate selectedDay;
    QDate today;
    qint64 selectedKey = -1;
    qint64 draggedKey = -1;
};

// The accent colour of a task: one of a few, by its key, so a task keeps its colour.
QColor plannerAccent(qint64 key);

// Paints the day names, the day cells, the tasks and the "+N więcej" notes of days with
// more tasks than fit, over `whole` (the widget's rectangle).
void paintPlanner(QPainter& p, const QRect& whole, const PlannerScene& scene);

} // namespace gz
