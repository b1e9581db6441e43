/*
 * Keeps the last address it was given and paints it as wrapped text inside a thin frame; Navigate
 * stores the address, schedules the repaint and then emits navigated.
 */
#include "map/mapbrowser.h"
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace gz {

MapBrowser::MapBrowser(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumSize(200, 150);
}

void MapBrowser::Navigate(const QString& address)
{
    m_address = address;
    setAccessibleDescription(address);
    update();
    emit navigated(address);
}

void MapBrowser::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // drawRect reaches one pixel past the given size, hence the trimmed edges.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_address.isEmpty())
        return;
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWrapAnywhere, m_address);
}

} // namespace gz
