#include "documents/fnrdok.h"
#include "common/dbcontrols.h"
#include "common/guard.h"
#include "data/fdb.h"
#include "documents/dokumenty.h"
#include <QLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

Tnrdok* nrdok = nullptr;

Tnrdok::Tnrdok(QWidget* parent) : gz::EditorWindow(parent)
{
    setObjectName(u"nrdok"_s);
    setWindowTitle(u"Numeracja ostatnich dokumentów"_s);
    setDataset(fdb->qnrdok);
    QFormLayout* p = page();
    const QString labels[] = {u"Faktura"_s, u"Faktura RR"_s, u"Faktura ProForma"_s, u"Rachunek"_s, u"Zamówienie"_s};
    int i = 0;
    for (const gz::docs::Kind& k : gz::docs::kinds()) {
        const QString label = labels[i++];
        auto* e = field(p, label, u"DBEdit"_s + QString::number(i), k.counter, new gz::DbEdit);
        m_counters.push_back({label, e});
    }
    cancelButton()->hide();
    layout()->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog
}

void Tnrdok::readUnbound()
{
    const bool row = dataset()->Active() && dataset()->RecordCount() > 0;
    for (const Counter& c : m_counters)
        c.edit->setReadOnly(!row);
}

void Tnrdok::AdvGlowButton1Click()
{
    gz::Dataset* ds = dataset();
    if (ds->isEditing() && ds->modified()) {
        // What the farmer sees is checked, not what the column made of it.
        for (const Counter& c : m_counters) {
            bool ok = false;
            const qlonglong n = c.edit->text().trimmed().toLongLong(&ok);
            if (!ok || n < 0) {
                gz::message(this, u"%1: numer musi być liczbą całkowitą nie mniejszą niż 0."_s.arg(c.label), gz::MessageIcon::Information);
                c.edit->setFocus();
                c.edit->selectAll();
                return;
            }
        }
        int i = 0;
        for (const gz::docs::Kind& k : gz::docs::kinds())
            ds->setValue(k.counter, m_counters[size_t(i++)].edit->text().trimmed().toLongLong());
    }
    gz::EditorWindow::AdvGlowButton1Click();
}
