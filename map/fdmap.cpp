/*
 * Gives an otherwise bare window its name, title and size.
 */
#include "map/fdmap.h"

using namespace Qt::Literals::StringLiterals;

Tdmap* dmap = nullptr;

Tdmap::Tdmap(QWidget* parent) : gz::ModalWindow(parent)
{
    setObjectName(u"dmap"_s);
    setWindowTitle(u"dmap"_s);
    resize(320, 240);
}
