#include "common/numberbox.h"
#include "common/dbcontrols.h"
#include "data/values.h"
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace gz {

NumberBox::NumberBox(const num::Spec& spec, QWidget* parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setSpec(spec);
    m_link = new FieldLink(this, [this](const QVariant& v) {
        // Another field of the row was changed: what is typed here, even what does not
        // read yet, stays until "Ok" says what is wrong with it.
        Dataset* ds = m_link->dataset();
        if (m_typed && ds && ds->isEditing() && compareValues(v, m_shown) == 0)
            return;
        setValue(v);
    }, this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { edited(); });
}

void NumberBox::bind(Dataset* ds, const QString& field)
{
    m_link->bind(ds, field);
}

void NumberBox::setSpec(const num::Spec& spec)
{
    m_spec = spec;
    if (m_spec.unit.isEmpty()) {
        delete m_unit;
        m_unit = nullptr;
        lineEdit()->setTextMargins(0, 0, 0, 0);
        return;
    }
    if (!m_unit) {
        m_unit = new QLabel(lineEdit());
        m_unit->setObjectName(u"unit"_s);
        m_unit->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_unit->setForegroundRole(QPalette::PlaceholderText);
    }
    m_unit->setText(m_spec.unit);
    placeUnit();
}

QString NumberBox::fieldName() const
{
    if (!m_name.isEmpty())
        return m_name;
    if (QWidget* w = window())
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == this)
                return QString(l->text()).remove(u'&').remove(u':').trimmed();
    return accessibleName().isEmpty() ? objectName() : accessibleName();
}

num::Reading NumberBox::reading() const
{
    return num::parse(lineEdit()->text(), m_spec, fieldName());
}

QVariant NumberBox::value() const
{
    const num::Reading r = reading();
    return r.ok ? r.value : QVariant();
}

void NumberBox::setValue(const QVariant& v)
{
    m_shown = v;
    m_typed = false;
    lineEdit()->setText(num::forEditing(v));
    lineEdit()->setCursorPosition(0);
}

QValidator::State NumberBox::validate(QString&, int&) const
{
    // Every key is kept: a text that does not read is said on "Ok", never dropped.
    return QValidator::Acceptable;
}

void NumberBox::edited()
{
    m_typed = true;
    const num::Reading r = reading();
    if (!r.ok || m_link->dataset() == nullptr)
        return;
    m_shown = r.value;
    m_link->userChanged(r.value);
}

void NumberBox::stepBy(int steps)
{
    const num::Reading r = reading();
    double v = r.ok && !r.value.isNull() ? r.value.toDouble() : 0.0;
    v += steps * m_step;
    const double scale = std::pow(10.0, m_spec.decimals);
    v = std::round(v * scale) / scale + 0.0;
    v = std::clamp(v, m_spec.min, m_spec.max);
    lineEdit()->setText(num::forEditing(m_spec.kind == num::Kind::Whole ? QVariant(qlonglong(v)) : QVariant(v)));
    edited();
}

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const num::Reading r = reading();
    if (!r.ok || r.value.isNull())
        return StepUpEnabled | StepDownEnabled;
    const double v = r.value.toDouble();
    StepEnabled e = StepNone;
    if (v < m_spec.max)
        e |= StepUpEnabled;
    if (v > m_spec.min)
        e |= StepDownEnabled;
    return e;
}

void NumberBox::resizeEvent(QResizeEvent* e)
{
    QAbstractSpinBox::resizeEvent(e);
    placeUnit();
}

void NumberBox::placeUnit()
{
    if (!m_unit)
        return;
    const int w = m_unit->fontMetrics().horizontalAdvance(m_spec.unit) + 4;
    lineEdit()->setTextMargins(0, 0, w, 0);
    m_unit->setGeometry(lineEdit()->width() - w, 0, w, lineEdit()->height());
}

} // namespace gz
