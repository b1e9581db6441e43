#include "farm/fldzial.h"
#include "data/fdb.h"
#include "farm/fdzial.h"
#include <QAbstractItemView>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

Tldzial* ldzial = nullptr;

Tldzial::Tldzial(QWidget* parent) : gz::ListWindow(parent)
{
    setObjectName(u"ldzial"_s);
    Setup s;
    s.caption = u"Lista działek"_s;
    s.dataset = fdb->qdzial;
    s.columns = {{u"nr"_s, u"Nr dzialki"_s, 177},
                 {u"nrmapy"_s, u"Nr mapy"_s, 237},
                 {u"nazwagminy"_s, u"Nazwa gminy"_s, 255},
                 {u"obrebew"_s, QString(), 64},
                 {u"pow2"_s, u"Powierzchnia"_s, 100}}; // wide enough for its heading
    s.addText = u"Dodaj działkę"_s;
    s.editText = u"Edytuj działkę"_s;
    s.deleteText = u"Usuń  działkę"_s;
    s.editor = [] { return dzial; };
    s.editCallsEdit = true;
    setup(s);
    // 696 wide: the last two columns are reached by scrolling.
    resize(696, 420);
}

void Tldzial::setDefaults()
{
    // Without its identifier the new plot is not begun at all (the list's add step
    // drops it).
    fdb->nextId(dataset());
}

std::optional<Tldzial::Plot> Tldzial::choosePlot()
{
    // The plot number, in the first column, is what a plot is picked by: always in view.
    grid()->horizontalScrollBar()->setValue(0);
    if (pick() == Left)
        return std::nullopt;
    return chosenPlot();
}

std::optional<Tldzial::Plot> Tldzial::chosenPlot() const
{
    gz::Dataset* ds = dataset();
    if (!ds || ds->RecordCount() == 0)
        return std::nullopt;
    return Plot {ds->value(u"id"_s), ds->value(u"nr"_s), ds->value(u"pow2"_s)};
}
