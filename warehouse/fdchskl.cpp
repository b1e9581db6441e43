#include "warehouse/fdchskl.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "data/fdb.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

Tdchskl* dchskl = nullptr;

const QStringList& Tdchskl::ingredientNames()
{
    static const QStringList names {u"Azot (N)"_s,      u"Bor (B)"_s,       u"Cynk (Zn)"_s,     u"Fosfor (P2O5)"_s,
                                    u"Magnez (MGO)"_s,  u"Siarka (S)"_s,    u"Sód (Na)"_s,      u"Mangan |(Mn)"_s,
                                    u"Miedź (Cu)"_s,    u"Molibden (Mo)"_s, u"Potas (K2O)"_s,   u"Wapń (CaO)"_s,
                                    u"Żelazo (Fe)"_s};
    return names;
}

Tdchskl::Tdchskl(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Składnik chemii"_s);
    setDataset(fdb->qchskl);

    QFormLayout* p = page(u"Parametry"_s);
    QWidget* pageWidget = p->parentWidget();
    ComboBox1 = new QComboBox(pageWidget);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(17);
    ComboBox1->addItems(ingredientNames());
    addRow(p, u"Składnik"_s, ComboBox1);

    auto* row = new QWidget(pageWidget);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    gz::num::Spec content = gz::num::percent();
    content.unit.clear(); // "% wag" stands beside the box
    Zawart = bound(row, u"DBEdit1"_s, u"Zawart"_s, new gz::NumberBox(content));
    Zawart->setFieldName(u"Zawartość"_s);
    h->addWidget(Zawart, 1);
    h->addWidget(labelFor(row, u"% wag"_s, Zawart));
    auto* label = labelFor(pageWidget, u"Zawartość"_s, Zawart);
    p->addRow(label, row);
    resize(380, 140);
}

void Tdchskl::offerNutrients(bool on)
{
    if (on == m_nutrients)
        return;
    m_nutrients = on;
    // The name last used belonged to the other kind: a new row starts afresh.
    ComboBox1->clear();
    if (on)
        ComboBox1->addItems(ingredientNames());
    else
        ComboBox1->setEditText(QString());
}

void Tdchskl::readUnbound()
{
    // A new ingredient finds the name last used; an existing one shows its own, so that
    // changing its content never renames it.
    gz::Dataset* ds = dataset();
    if (ds->state() != gz::Dataset::dsInsert && ds->RecordCount() > 0)
        ComboBox1->setCurrentText(ds->value(u"Składnik"_s).toString());
}

void Tdchskl::writeUnbound()
{
    // Also an empty name is stored on a new row: the row is kept.
    const QString name = ComboBox1->currentText();
    writeIfChanged(ComboBox1, u"Składnik"_s, name.isEmpty() ? QVariant() : QVariant(name));
}
