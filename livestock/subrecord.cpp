#include "livestock/subrecord.h"
#include "common/dbcontrols.h"
#include "common/numberbox.h"
#include "common/guard.h"
#include "common/datebox.h"

using namespace Qt::Literals::StringLiterals;

SubRecordEditor::SubRecordEditor(const QString& caption, gz::Dataset* ds, QWidget* parent)
    : gz::EditorWindow(parent)
{
    setWindowTitle(caption);
    setDataset(ds);
    // Placed by the window among its fields; unparented until then, so that it takes its
    // place in the tab order where it stands.
    m_date = gz::datePicker(nullptr, u"DateTimePicker1"_s);
    m_date->setMinimumWidth(240);
}

gz::NumberBox* SubRecordEditor::numberField(const QString& column, const gz::num::Spec& spec)
{
    auto* e = new gz::NumberBox(spec);
    e->setObjectName(column);
    e->setMinimumWidth(240);
    e->bind(dataset(), column);
    return e;
}

int SubRecordEditor::showFor(const QDate& day)
{
    m_date->setDate(day);
    return showModal();
}

void SubRecordEditor::writeUnbound()
{
    // The day only: the box holds a date; an empty box is no date.
    const QDate d = m_date->date();
    writeIfChanged(m_date, u"data"_s, d.isValid() ? QVariant(d) : QVariant());
}
