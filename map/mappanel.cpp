/*
 * Builds a panel from a map area, a plot grid and several button bars, and ties their signals to
 * member handlers. The handlers share no state of their own beyond the widgets; they work on the
 * datasets of the global fdb. A click in the plot grid re-queries qmap for that plot, the default
 * view button adds a row to tpoz, and two of the hidden buttons delete from qmap2 and qgosp. The
 * constructor already reads fdb->qdzial, so fdb has to exist before a panel is made.
 */
#include "map/mappanel.h"
#include "map/ftest.h"
#include "common/datasetmodel.h"
#include "common/guard.h"
#include "common/windows.h"
#include "data/fdb.h"
#include "data/paths.h"
#include "data/unitofwork.h"
#include "map/colorselector.h"
#include "map/mapbrowser.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {

// The pattern's label that announces its field.
constexpr auto labelFor = &EditorWindow::labelFor;

// Stands for a plot without an identifier: no map data is stored under it.
constexpr qlonglong kNoPlot = 543536;

} // namespace

// The lambda keeps the member pointer by value and calls it on the panel, so a button can sit in
// an inner bar (the owner) while its handler still runs on this object.
QPushButton* MapPanel::button(QWidget* owner, const QString& text, const QString& name, void (MapPanel::*handler)())
{
    return makeButton(owner, text, name, [this, handler] { (this->*handler)(); });
}

// Widgets are created with a Qt parent, which owns and deletes them, so the members are plain
// pointers that need no cleanup. The members that handlers use are all set here, before any click
// can arrive.
MapPanel::MapPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Panel1"_s);
    auto* h = new QHBoxLayout(this);

    // The map: the browser area on its tab, the script box and progress bar under it.
    auto* mapSide = new QVBoxLayout;
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    auto* page = new QWidget(m_pages);
    page->setObjectName(u"TabSheet1"_s);
    auto* pv = new QVBoxLayout(page);
    pv->setContentsMargins(0, 0, 0, 0);
    m_browser = new MapBrowser(page);
    m_browser->setObjectName(u"WebBrowser1"_s);
    pv->addWidget(m_browser);
    m_pages->addTab(page, u"Mapa"_s);
    m_script = new QPlainTextEdit(this);
    m_script->setObjectName(u"Memo1"_s);
    m_script->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->hide();
    // The stretch of 1 gives the tabs all the spare height. The script box and the progress bar
    // are hidden, and a hidden widget takes no room in a layout.
    mapSide->addWidget(m_pages, 1);
    mapSide->addWidget(m_script);
    mapSide->addWidget(m_progress);
    h->addLayout(mapSide, 1);

    auto* side = new QVBoxLayout;
    h->addLayout(side);

    // The plot list.
    m_grid = new DbGrid(this);
    m_grid->setObjectName(u"DBAdvGrid1"_s);
    m_grid->setDataset(fdb->qdzial, {{u"nr"_s, u"Nr działki"_s, 85}, {u"nrmapy"_s, u"Nr mapy"_s, 85}});
    // The clicked index is dropped: the handler reads the id from the dataset, so it relies on the
    // grid moving the dataset to the clicked row. The handler runs inside guarded, as the combo
    // box and colour handlers do.
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { guarded(this, [this] { DBAdvGrid1ClickCell(); }); });
    side->addWidget(labelFor(this, u"Lista działek na mapie"_s, m_grid));
    side->addWidget(m_grid, 1);
    auto* plotBar = new QHBoxLayout;
    m_add = button(this, u"Dodaj "_s, u"AdvGlowButton3"_s, &MapPanel::AdvGlowButton3Click);
    auto* remove = button(this, u"Usuń"_s, u"AdvGlowButton1"_s, &MapPanel::AdvGlowButton1Click);
    m_save = button(this, u"Zapisz"_s, u"AdvGlowButton2"_s, &MapPanel::AdvGlowButton2Click);
    auto* colour = button(this, u"Kolor"_s, u"AdvGlowButton4"_s, &MapPanel::AdvGlowButton4Click);
    m_color = new ColorSelector(this);
    m_color->setObjectName(u"AdvColorSelector1"_s);
    connect(m_color, &ColorSelector::selected, this, [this] { guarded(this, [this] { AdvColorSelector1Select(); }); });
    // A braced list in a range-for needs one element type, so the different pointers are cast to
    // their common base.
    for (QWidget* w : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(remove), static_cast<QWidget*>(m_save),
                       static_cast<QWidget*>(colour), static_cast<QWidget*>(m_color)})
        plotBar->addWidget(w);
    side->addLayout(plotBar);

    // The view bar: the size boxes are hidden, their labels are not.
    auto* viewBar = new QWidget(this);
    viewBar->setObjectName(u"Panel3"_s);
    auto* vg = new QGridLayout(viewBar);
    auto* width = new QLineEdit(viewBar);
    width->setObjectName(u"Edit1"_s);
    auto* height = new QLineEdit(viewBar);
    height->setObjectName(u"Edit2"_s);
    vg->addWidget(labelFor(viewBar, u"Szerokość:"_s, width), 0, 0);
    vg->addWidget(width, 0, 1);
    vg->addWidget(labelFor(viewBar, u"Wysokość:"_s, height), 1, 0);
    vg->addWidget(height, 1, 1);
    width->hide();
    height->hide();
    vg->addWidget(button(viewBar, u"Pokaż widok domyślny"_s, u"AdvGlowButton9"_s, &MapPanel::AdvGlowButton9Click), 2, 0, 1, 2);
    vg->addWidget(button(viewBar, u"Zapisz widok domyślny"_s, u"AdvGlowButton8"_s, &MapPanel::AdvGlowButton8Click), 3, 0, 1, 2);
    vg->addWidget(button(viewBar, u"Zapisz widok mapy"_s, u"AdvGlowButton7"_s, &MapPanel::AdvGlowButton7Click), 4, 0, 1, 2);
    side->addWidget(viewBar);

    // The search bar, shown by "Zapisz".
    m_searchBar = new QWidget(this);
    m_searchBar->setObjectName(u"Panel4"_s);
    auto* sg = new QGridLayout(m_searchBar);
    auto* place = new QLineEdit(m_searchBar);
    place->setObjectName(u"Edit3"_s);
    sg->addWidget(labelFor(m_searchBar, u"Znajdz miejscowość"_s, place), 0, 0, 1, 2);
    sg->addWidget(place, 1, 0);
    sg->addWidget(button(m_searchBar, u"Szukaj"_s, u"AdvGlowButton6"_s, &MapPanel::AdvGlowButton6Click), 1, 1);
    m_mapType = new QComboBox(m_searchBar);
    m_mapType->setObjectName(u"ComboBox1"_s);
    m_mapType->addItems({u"Normalna"_s, u"Hybrydowa"_s, u"Drogowa"_s});
    m_mapType->setCurrentIndex(0);
    // QComboBox::activated fires when the user picks an item, not when code changes the selection,
    // so the setCurrentText in AdvGlowButton2Click does not run ComboBox1Select.
    connect(m_mapType, &QComboBox::activated, this, [this] { guarded(this, [this] { ComboBox1Select(); }); });
    sg->addWidget(labelFor(m_searchBar, u"Typ mapy"_s, m_mapType), 2, 0, 1, 2);
    sg->addWidget(m_mapType, 3, 0, 1, 2);
    auto* weather = new QCheckBox(u"Pogoda"_s, m_searchBar);
    weather->setObjectName(u"CheckBox1"_s);
    sg->addWidget(weather, 4, 0, 1, 2);
    // An explicit hide outlasts the showing of the parent: the bar stays hidden until
    // AdvGlowButton2Click calls show on it.
    m_searchBar->hide();
    side->addWidget(m_searchBar);

    // Hidden buttons left from trying the map out; each keeps its command.
    auto* hiddenBar = new QWidget(this);
    hiddenBar->setObjectName(u"Panel5"_s);
    auto* hb = new QHBoxLayout(hiddenBar);
    hb->addWidget(button(hiddenBar, u"dodaj"_s, u"Button10"_s, &MapPanel::Button10Click));
    hb->addWidget(button(hiddenBar, u"Button2"_s, u"Button2"_s, &MapPanel::Button2Click));
    hb->addWidget(button(hiddenBar, u"run javascript"_s, u"Button5"_s, &MapPanel::Button5Click));
    hb->addWidget(button(hiddenBar, u"kasuj"_s, u"Button8"_s, &MapPanel::Button8Click));
    hb->addWidget(button(hiddenBar, u"Button11"_s, u"Button11"_s, &MapPanel::Button11Click));
    hb->addWidget(button(hiddenBar, u"Button12"_s, u"Button12"_s, &MapPanel::Button12Click));
    hb->addWidget(button(hiddenBar, u"Button1"_s, u"Button1"_s, &MapPanel::Button1Click));
    hiddenBar->hide();
    side->addWidget(hiddenBar);

    setInitialState();
    // The whole panel is hidden, and no command of the program shows it.
    hide();
}

// Uses both buttons without a check, so the constructor calls it only after they are built. It
// sets fixed states and can be called again at any time after that.
void MapPanel::setInitialState()
{
    m_add->setEnabled(true);
    m_save->setEnabled(false);
}

// Points qmap at one plot and leaves it open on the result. The dataset is closed before its
// statement is replaced, and the id travels as a parameter, not as part of the SQL text. A null id
// converts to 0, and 0 or a negative number is replaced by kNoPlot: id 12 selects the row with id
// 12, while a null id asks for 543536 and is meant to find nothing.
void MapPanel::DBAdvGrid1ClickCell()
{
    const qlonglong id = fdb->qdzial->value(u"id"_s).toLongLong();
    Dataset* map = fdb->qmap;
    map->Close();
    map->setStatement(u"select * from mapy where id = :id"_s, {{u"id"_s, id > 0 ? id : kNoPlot}});
    map->Open();
}

// For a combo box that is not editable, setCurrentText selects the item with exactly this text,
// here index 1. The string must therefore match one of those added in the constructor; with no
// match the selection would stay as it was.
void MapPanel::AdvGlowButton2Click()
{
    m_searchBar->show();
    m_mapType->setCurrentText(u"Hybrydowa"_s);
}

void MapPanel::AdvGlowButton4Click()
{
    m_color->dropDown();
}

// A cancelled dialog ends quietly, but a name already taken is reported by throwing, so the caller
// has to catch std::runtime_error and show its text.
void MapPanel::AdvGlowButton7Click()
{
    QFileDialog dlg(window(), u"Zapisz widok mapy"_s);
    dlg.setObjectName(u"SavePictureDialog1"_s);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(u"JPEG (*.jpg)"_s);
    // A name typed without an extension gets this one before it is returned: "mapa" comes back as
    // "mapa.jpg", and that is the name the existence check below looks for.
    dlg.setDefaultSuffix(u"jpg"_s);
    // An existing name is refused below rather than offered for replacing.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    if (QFileInfo::exists(dlg.selectedFiles().constFirst()))
        throw std::runtime_error("Plik o takiej nazwie już istnieje.");
    // Nothing is written: the picture would come from the map page, which is not the program's.
}

// Adds a row only while the table is empty, so pressing the button again does not add a second
// one.
void MapPanel::AdvGlowButton8Click()
{
    Dataset* view = fdb->tpoz;
    if (view->RecordCount() > 0)
        return;
    view->Append();
    view->Post();
}

void MapPanel::AdvGlowButton9Click()
{
    // The saved view would be handed to the map page, which is not the program's.
    [[maybe_unused]] const int saved = fdb->tpoz->RecordCount();
}

void MapPanel::Button10Click()
{
    fdb->qmap->Open();
}

// Leaves before a unit is opened when the dataset is at its end. Otherwise the deletion and its
// write to the file go through inUnit as one step.
void MapPanel::Button2Click()
{
    Dataset* map = fdb->qmap2;
    if (map->Eof())
        return;
    // A deletion the file refuses must not stay pending for the next save.
    inUnit([map] {
        map->Delete();
        map->ApplyUpdates();
    });
}

void MapPanel::Button5Click()
{
    message(this, m_script->toPlainText());
}

void MapPanel::Button8Click()
{
    message(this, u"0"_s);
}

// The browser area stores this path, paints it and emits navigated; the page itself is not opened.
void MapPanel::Button11Click()
{
    m_browser->Navigate(appFile(u"osm/index.html"_s));
}

// The leading :: reaches the global window pointer, which is declared outside gz. It is checked
// because it is null until the window has been created.
void MapPanel::Button12Click()
{
    if (::test)
        ::test->showModal();
}

// Deletes the current row of qgosp, not the whole result. Delete and ApplyUpdates share one unit
// for the same reason as in Button2Click.
void MapPanel::Button1Click()
{
    Dataset* farm = fdb->qgosp;
    if (farm->RecordCount() == 0)
        return;
    inUnit([farm] {
        farm->Delete();
        farm->ApplyUpdates();
    });
}

} // namespace gz
