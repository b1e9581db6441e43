#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace gz {

class ColorSelector;
class DbGrid;
class MapBrowser;

// The map panel of the main window: the map, the list of plots on it, the colour of a
// plot's outline, the view bar and the place search. The panel is hidden and no
// command shows it; its commands are kept as they are, most of them doing little.
class MapPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MapPanel(QWidget* parent = nullptr);

    // The state of the plot list's buttons once the databases are open.
    void setInitialState();

    // The plot list.
    void DBAdvGrid1ClickCell();           // re-reads the map data of the clicked plot
    void AdvGlowButton3Click() {}         // "Dodaj ": nothing
    void AdvGlowButton1Click() {}         // "Usuń": nothing
    void AdvGlowButton2Click();           // "Zapisz"
    void AdvGlowButton4Click();           // "Kolor": drops down the colour picker
    void AdvColorSelector1Select() {}     // a colour chosen: nothing
    // The view bar.
    void AdvGlowButton7Click();           // "Zapisz widok mapy"
    void AdvGlowButton8Click();           // "Zapisz widok domyślny"
    void AdvGlowButton9Click();           // "Pokaż widok domyślny"
    // The search bar.
    void AdvGlowButton6Click() {}         // "Szukaj": nothing
    void ComboBox1Select() {}             // "Typ mapy" chosen: nothing
    // Hidden buttons.
    void Button10Click();                 // "dodaj": opens the map data
    void Button2Click();                  // deletes the current row of the map data
    void Button5Click();                  // "run javascript": shows the script
    void Button8Click();                  // "kasuj"
    void Button11Click();                 // loads the local map page
    void Button12Click();                 // shows the test window
    void Button1Click();                  // deletes the farm row

    MapBrowser* browser() const { return m_browser; }
    DbGrid* grid() const { return m_grid; }
    QWidget* searchBar() const { return m_searchBar; }
    QComboBox* mapType() const { return m_mapType; }
    ColorSelector* colorSelector() const { return m_color; }

private:
    QPushButton* button(QWidget* owner, const QString& text, const QString& name, void (MapPanel::*handler)());
    QTabWidget* m_pages;
    MapBrowser* m_browser;
    QPlainTextEdit* m_script;
    QProgressBar* m_progress;
    DbGrid* m_grid;
    QPushButton* m_add;
    QPushButton* m_save;
    ColorSelector* m_color;
    QWidget* m_searchBar;
    QComboBox* m_mapType;
};

} // namespace gz
