#include "fieldwork/fzestaw.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "fieldwork/fnzestaw.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tzestaw* zestaw = nullptr;

Tzestaw::Tzestaw(QWidget* parent) : gz::ListWindow(parent)
{
    Setup s;
    s.caption = u"Zestawy maszyn"_s;
    s.dataset = fdb->qzestaw;
    s.addText = u"Dodaj zestaw"_s;
    s.editText = u"Edytuj zestaw"_s;
    s.deleteText = u"Usuń  zestaw"_s;
    s.columns = {{u"Nazwa"_s, u"Nazwa"_s, 300}};
    s.editor = [] { return nzestaw; };
    s.addAppends = true;
    setup(s);

    auto* title = new QLabel(u"Zestawy maszyn"_s, this);
    title->setBuddy(grid());
    topBar()->insertWidget(3, title);

    auto* lower = new QLabel(u"Maszyny w zestawie"_s, this);
    DBAdvGrid2 = new gz::DbGrid(this);
    DBAdvGrid2->setObjectName(u"DBAdvGrid2"_s);
    DBAdvGrid2->setDataset(fdb->qzestaw2, {{u"Maszyna"_s, u"Maszyna"_s, 300}});
    DBAdvGrid2->setAccessibleName(lower->text());
    lower->setBuddy(DBAdvGrid2);
    auto* v = static_cast<QVBoxLayout*>(layout());
    v->insertWidget(1, lower);
    v->insertWidget(2, DBAdvGrid2, 1);
    setTabOrder(grid(), DBAdvGrid2);
    setTabOrder(DBAdvGrid2, cancelButton());

    // A click, the keys, adding and deleting sets: whatever moves to another set shows its machines.
    connect(fdb->qzestaw, &gz::Dataset::currentChanged, this, [this] {
        if (isVisible())
            gz::guarded(this, [this] { DBAdvGrid1Click(); });
    });
    resize(420, 520);
}

void Tzestaw::DBAdvGrid1Click()
{
    // With no set in view nothing is shown, not the machines of a set deleted earlier.
    gz::Dataset* sets = dataset();
    const QVariant id = sets->valueOrNull(u"id"_s);
    fdb->qzestaw2->restrictTo(u"id"_s, id);
}

int Tzestaw::showModal()
{
    if (!gz::guarded(this, [this] { DBAdvGrid1Click(); }))
        return QDialog::Rejected;
    return gz::ListWindow::showModal();
}

void Tzestaw::AdvGlowButton4Click()
{
    // The set's name in the name window, whose "Ok" opens its machines.
    if (dataset()->RecordCount() == 0)
        return;
    panel()->editRow();
}
