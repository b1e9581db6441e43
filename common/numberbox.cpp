#include "common/numberbox.h"
#include "common/dbcontrols.h"
#include "data/values.h"
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {

// The unit at the right end of a number box: drawn, not a label of its own, so that it
// is read with the box (its description) and takes no clicks.
class UnitMark : public QWidget
{
public:
    UnitMark(const QString& unit, QWidget* parent) : QWidget(parent), m_unit(unit)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setUnit(const QString& unit)
    {
        m_unit = unit;
        update();
    }
    int advance() const { return fontMetrics().horizontalAdvance(m_unit) + 6; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, m_unit);
    }

private:
    QString m_unit;
};

} // namespace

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
    if (!m_unit)
        m_unit = new UnitMark(m_spec.unit, lineEdit());
    static_cast<UnitMark*>(m_unit)->setUnit(m_spec.unit);
    setAccessibleDescription(m_spec.unit);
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
    // Amounts in złoty and grosze are shown with both decimals, as they are written.
    lineEdit()->setText(num::forEditing(v, m_spec.unit == u"zł" && m_spec.decimals == 2 ? 2 : 0));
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
    const int w = static_cast<UnitMark*>(m_unit)->advance();
    lineEdit()->setTextMargins(0, 0, w, 0);
    m_unit->setGeometry(lineEdit()->width() - w, 0, w, lineEdit()->height());
}

} // namespace gz
