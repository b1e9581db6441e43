#pragma once
#include "common/windows.h"

namespace gz {
class MapBrowser;
}

// "mapa": a bar with one button over a map area; no command of the program shows it.
class Tmapa : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Tmapa(QWidget* parent = nullptr);
    // Loads the online map service's start page.
    void Button1Click();
    gz::MapBrowser* browser() const { return m_browser; }

private:
    gz::MapBrowser* m_browser;
};

extern Tmapa* mapa;
