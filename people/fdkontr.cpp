/*
 * Builds the contractor's form over fdb->qkontr: the text fields are bound to their columns, while
 * the role is held by three radio buttons that no binding covers. showRole turns a stored role
 * into a checked button and remembers it, and writeUnbound later compares the current choice with
 * that memory to decide whether to write `typ`. For an existing row showRole has to run before the
 * window opens, or the comparison uses the role of an earlier contractor.
 */
#include "people/fdkontr.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

Tdkontr* dkontr = nullptr;

namespace {
// role() gives these texts for storing and showRole compares them exactly. If kBuyer or kBoth
// changed, rows stored with the old text would show as supplier. The captions of the buttons are
// separate strings.
const QString kSupplier = u"Dostawca"_s;
const QString kBuyer = u"Odbiorca"_s;
const QString kBoth = u"Dostawca i odbiorca"_s;
} // namespace


Tdkontr::Tdkontr(QWidget* parent) : gz::EditorWindow(parent)
{
    setWindowTitle(u"Kontrahent"_s);
    setDataset(fdb->qkontr);

    QFormLayout* p = page(u"Dane podstawowe"_s);
    auto* box = new QWidget(p->parentWidget());
    p->addRow(box);
    gz::FieldGrid g(box);
    auto edit = [&](const QString& name, const QString& column) {
        return bound(box, name, column, new gz::DbEdit);
    };
    g.wide(u"Nazwa"_s, edit(u"DBEdit1"_s, u"Nazwa"_s));
    g.wide(u"Ulica, nr domu"_s, edit(u"DBEdit2"_s, u"Ulica"_s));
    g.wide(u"Kod, poczta"_s, edit(u"DBEdit3"_s, u"Kod"_s));
    g.left(u"NIP"_s, edit(u"DBEdit4"_s, u"NIP"_s));
    g.pair(u"Telefon"_s, edit(u"DBEdit5"_s, u"Telefon"_s), u"Email"_s, edit(u"DBEdit6"_s, u"Email"_s));
    g.wide(u"Nr konta"_s, edit(u"DBEdit7"_s, u"Nr konta"_s));

    // Radio buttons with the same parent exclude each other, so this box is what keeps one role
    // chosen at a time.
    auto* roles = new QGroupBox(box);
    roles->setObjectName(u"GroupBox1"_s);
    auto* rl = new QHBoxLayout(roles);
    m_supplier = new QRadioButton(u"Dostawca"_s, roles);
    m_supplier->setObjectName(u"RadioButton1"_s);
    m_buyer = new QRadioButton(u"Odbiorca"_s, roles);
    m_buyer->setObjectName(u"RadioButton2"_s);
    m_both = new QRadioButton(u"Dodstawa i odbiorca"_s, roles);
    m_both->setObjectName(u"RadioButton3"_s);
    for (auto* r : {m_supplier, m_buyer, m_both})
        rl->addWidget(r);
    m_supplier->setChecked(true);
    g.span(roles);

    memoPage(u"Uwagi"_s, u"DBMemo1"_s, u"Uwagi"_s);
    resize(460, 400);
}

QString Tdkontr::role() const
{
    if (m_buyer->isChecked())
        return kBuyer;
    if (m_both->isChecked())
        return kBoth;
    return kSupplier;
}

void Tdkontr::showRole(const QVariant& typ)
{
    const QString t = typ.toString();
    if (t == kBuyer)
        m_buyer->setChecked(true);
    else if (t == kBoth)
        m_both->setChecked(true);
    else
        m_supplier->setChecked(true);
    // Remembers the button chosen, not the raw value. A null or unknown `typ` shows as supplier
    // and is remembered as "Dostawca", so saving without touching the choice leaves the stored
    // value alone.
    m_shownRole = role();
}

void Tdkontr::writeUnbound()
{
    gz::Dataset* ds = dataset();
    const QString typ = role();
    if (ds->state() == gz::Dataset::dsInsert) {
        // The role is written into every new contractor, so "Ok" stores it even when
        // nothing else was typed: the row then holds its role and the rest empty.
        ds->setValue(u"typ"_s, typ);
        return;
    }
    // An existing contractor takes the role only when the farmer changed the choice.
    if (ds->RecordCount() == 0 || typ == m_shownRole)
        return;
    // An edit already begun, for example by a bound field, is continued instead of started again.
    if (!ds->isEditing())
        ds->Edit();
    ds->setValue(u"typ"_s, typ);
}
