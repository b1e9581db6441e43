/*
 * Puts a bar with one button above a browser area, which is sent to the OpenStreetMap start page
 * only when the button is pressed.
 */
#include "map/fmapa.h"
#include "map/mapbrowser.h"
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tmapa* mapa = nullptr;

Tmapa::Tmapa(QWidget* parent) : gz::ModalWindow(parent)
{
    setObjectName(u"mapa"_s);
    setWindowTitle(u"mapa"_s);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QWidget(this);
    bar->setObjectName(u"Panel1"_s);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(gz::makeButton(this, u"Pokaż mapę"_s, u"Button1"_s, [this] { Button1Click(); }));
    h->addStretch();
    m_browser = new gz::MapBrowser(this);
    m_browser->setObjectName(u"WebBrowser1"_s);
    v->addWidget(bar);
    // The stretch factor gives the browser the spare height, so the bar stays as low as its
    // button.
    v->addWidget(m_browser, 1);
    resize(640, 480);
}

void Tmapa::Button1Click()
{
    m_browser->Navigate(u"https://www.openstreetmap.org/"_s);
}
