#include "fieldwork/fnzestaw.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "fieldwork/fszzestaw.h"
#include <QFormLayout>

using namespace Qt::Literals::StringLiterals;

Tnzestaw* nzestaw = nullptr;

Tnzestaw::Tnzestaw(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Podaj nazwę zastawu"_s);
    setDataset(fdb->qzestaw);
    field(page(), u"Nazwa zestawu"_s, u"DBEdit1"_s, u"Nazwa"_s, new gz::DbEdit);
    resize(360, 110);
}

void Tnzestaw::AdvGlowButton1Click()
{
    // The set is written first (the database gives it its id); a refusal leaves this
    // window open on the row, and no machine can be added to a set that is not stored.
    gz::Dataset* sets = dataset();
    if (sets->isEditing())
        sets->Post();
    fdb->qzestaw2->restrictTo(u"id"_s, sets->value(u"id"_s));
    done(QDialog::Accepted);
    szzestaw->showModal();
}
