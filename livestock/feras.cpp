/*
 * Edits the name of one breed in a row that its opener has already begun or put into edit. One
 * window serves whichever breed query bindTo gave it last, so binding comes before showing.
 */
#include "livestock/feras.h"
#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "common/guard.h"
#include "livestock/species.h"
#include <QFormLayout>

using namespace Qt::Literals::StringLiterals;

Teras* eras = nullptr;

Teras::Teras(QWidget* parent) : gz::EditorWindow(parent)
{
    setObjectName(u"eras"_s);
    setWindowTitle(u"Rasy"_s);
    setDataset(fdb->qrbydla);
    QFormLayout* p = page();
    m_name = field(p, u"Nazwa rasy"_s, u"DBEdit1"_s, u"rasa"_s, new gz::DbEdit);
    m_name->setMinimumWidth(320);
}

void Teras::bindTo(gz::Dataset* breeds)
{
    setDataset(breeds);
    m_name->bind(breeds, u"rasa"_s);
}

void Teras::AdvGlowButton1Click()
{
    // A nameless breed would be offered as an empty line in the animal editor.
    if (dataset() && m_name->text().trimmed().isEmpty()) {
        gz::message(this, u"Podaj nazwę rasy"_s);
        // Returning before the base call leaves the window open and the row unstored; a name of
        // blanks alone counts as empty.
        m_name->setFocus();
        return;
    }
    gz::EditorWindow::AdvGlowButton1Click();
}
