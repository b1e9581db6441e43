#pragma once
#include "data/numbers.h"
#include <QAbstractSpinBox>


namespace gz {

class Dataset;
class FieldLink;

// The one number box of the program. It keeps every key the farmer types (a dot or a
// comma, blanks between thousands, an empty box) and reads the text with gz::num::parse;
// the arrows and page keys step it. Bound to a column, it stores a value only when the
// text reads as a number in its range, and only once the farmer has typed or stepped:
// a value shown and left alone is never written back. What the text does not hold is
// said by the editor's "Ok" (EditorWindow), which then stays open.
class NumberBox : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit NumberBox(const num::Spec& spec, QWidget* parent = nullptr);

    void bind(Dataset* ds, const QString& field);
    FieldLink* link() const { return m_link; }

    const num::Spec& spec() const { return m_spec; }
    void setSpec(const num::Spec& spec);
    double singleStep() const { return m_step; }
    void setSingleStep(double step) { m_step = step; }

    // The name the messages give the box; unset, the text of its label.
    QString fieldName() const;
    void setFieldName(const QString& name) { m_name = name; }

    // The text read as a number of the box's kind.
    num::Reading reading() const;
    // Shows a value without counting as typed (null: empty).
    void setValue(const QVariant& v);
    // The value read, or null when the text holds none.
    QVariant value() const;
    // Whether the farmer typed or stepped since the box was last shown a value.
    bool typed() const { return m_typed; }

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void edited();
    void placeUnit();
    num::Spec m_spec;
    double m_step = 1;
    QString m_name;
    FieldLink* m_link;
    QWidget* m_unit = nullptr; // the unit drawn at the right end of the text
    QVariant m_shown; // the stored value last shown or written
    bool m_typed = false;
};

} // namespace gz
