#include "livestock/subrecord.h"
#include "common/dbcontrols.h"
#include "common/guard.h"
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

bool parseNumber(const QString& text, SubRecordEditor::Number kind, QVariant& out)
{
    QString t = text;
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)); // blanks between thousands
    if (t.isEmpty()) {
        out = QVariant();
        return true;
    }
    using N = SubRecordEditor::Number;
    if (kind == N::Whole) {
        static const QRegularExpression whole(u"^\\d{1,9}$"_s);
        if (!whole.match(t).hasMatch())
            return false;
        out = t.toLongLong();
        return true;
    }
    static const QRegularExpression decimal(u"^(-?)(\\d{1,12})(?:[.,](\\d+))?$"_s);
    const auto m = decimal.match(t);
    if (!m.hasMatch())
        return false;
    const QString frac = m.captured(3);
    if (kind == N::Money) {
        if (frac.size() > 2)
            return false;
        // Whole grosze divided once: the stored number is the one nearest the amount.
        const qlonglong grosze = m.captured(2).toLongLong() * 100 + frac.leftJustified(2, u'0').toLongLong();
        out = double(m.captured(1).isEmpty() ? grosze : -grosze) / 100.0;
        return true;
    }
    if (!m.captured(1).isEmpty())
        return false; // a weight or a quantity is never below zero
    bool ok = false;
    const double d = QLocale::c().toDouble(m.captured(2) + (frac.isEmpty() ? QString() : u'.' + frac), &ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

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

QLineEdit* SubRecordEditor::numberField(const QString& column, Number kind, const QString& message)
{
    auto* e = new QLineEdit;
    e->setObjectName(column);
    e->setMinimumWidth(240);
    if (kind != Number::Whole)
        e->setAlignment(Qt::AlignRight);
    m_numbers.push_back({e, column, kind, message});
    return e;
}

int SubRecordEditor::showFor(const QDate& day)
{
    m_date->setDate(day);
    return showModal();
}

void SubRecordEditor::readUnbound()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const NumberField& n : m_numbers) {
        const QVariant v = dataset()->value(n.column);
        bool isNumber = false;
        const double d = v.toDouble(&isNumber);
        if (v.isNull())
            n.edit->clear();
        else if (n.kind == Number::Money && isNumber)
            n.edit->setText(loc.toString(d, 'f', 2));
        else
            n.edit->setText(gz::Dataset::formatForDisplay(v, gz::ColType::Other));
        n.edit->setCursorPosition(0);
    }
}

void SubRecordEditor::AdvGlowButton1Click()
{
    for (const NumberField& n : m_numbers) {
        QVariant v;
        if (!parseNumber(n.edit->text(), n.kind, v)) {
            gz::message(this, n.message);
            n.edit->setFocus();
            n.edit->selectAll();
            return;
        }
    }
    gz::EditorWindow::AdvGlowButton1Click();
}

void SubRecordEditor::writeUnbound()
{
    for (const NumberField& n : m_numbers) {
        QVariant v;
        parseNumber(n.edit->text(), n.kind, v); // checked by "Ok"
        writeIfChanged(n.edit, n.column, v);
    }
    // The day only: the box holds a date; an empty box is no date.
    const QDate d = m_date->date();
    writeIfChanged(m_date, u"data"_s, d.isValid() ? QVariant(d) : QVariant());
}
