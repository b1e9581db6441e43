#include "farm/flagrof.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tlagrof* lagrof = nullptr;

Tlagrof::Tlagrof(QWidget* parent) : gz::ListWindow(parent)
{
    setObjectName(u"lagrof"_s);
    // Only the help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);

    // The description box sits between the grid and the bottom bar.
    auto* v = static_cast<QVBoxLayout*>(layout());
    auto* label = new QLabel(u"Opis"_s, this);
    label->setObjectName(u"Label1"_s);
    m_opis = new gz::DbMemo(this);
    m_opis->setObjectName(u"DBMemo1"_s);
    // The program never writes agrophage rows: typing here would only be lost.
    m_opis->setReadOnly(true);
    m_opis->setMaximumHeight(130);
    label->setBuddy(m_opis);
    v->insertWidget(v->count() - 1, label);
    v->insertWidget(v->count() - 1, m_opis);

    Setup s;
    s.caption = u"Lista agrofagów"_s;
    s.dataset = fdb->qagrof;
    s.columns = {{u"nazwa"_s, u"Nazwa"_s, 550}, {u"opis"_s, u"Opis"_s, 400}};
    setup(s);
    m_opis->bind(fdb->qagrof, u"opis"_s);
    setTabOrder(grid(), m_opis);
    setTabOrder(m_opis, okButton());
    // Wide enough for both columns.
    resize(1010, 620);
}
