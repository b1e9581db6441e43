/*
 * Lists the breeds of one species and opens the shared breed editor on a new or the current row.
 * showSpecies sets caption and query together; the add and edit handlers then find the species
 * again from the window title, so the caption doubles as a lookup key.
 */
#include "livestock/frasy.h"
#include "data/fdb.h"
#include "data/unitofwork.h"
#include "livestock/feras.h"
#include "livestock/species.h"

using namespace Qt::Literals::StringLiterals;

Trasy* rasy = nullptr;

Trasy::Trasy(QWidget* parent) : gz::ListWindow(parent)
{
    setObjectName(u"rasy"_s);
    m_setup.caption = u"Rasy"_s;
    m_setup.dataset = fdb->qrbydla;
    m_setup.columns = {{u"rasa"_s, u"Nazwa rasy"_s, 420}};
    m_setup.addText = u"Dodaj "_s;
    m_setup.editText = u"Edytuj "_s;
    m_setup.deleteText = u"Usuń  "_s;
    setup(m_setup);
    resize(500, 440);
}

int Trasy::showSpecies(const Species& s)
{
    m_setup.caption = s.breedsCaption;
    m_setup.dataset = fdb->*s.breeds;
    setup(m_setup);
    return showModal();
}

void Trasy::AdvGlowButton3Click()
{
    // The constructor's caption "Rasy" matches no species, so the button does nothing until
    // showSpecies has run.
    const Species* s = speciesOfBreeds(windowTitle());
    if (!s)
        return;
    gz::Dataset* ds = fdb->*s->breeds;
    eras->bindTo(ds);
    gz::NewRow row(ds); // a half-made row would be stored by the next move
    fdb->nextId(ds);
    // Reached only if nextId did not throw; until here the guard would drop the new row.
    row.keep();
    eras->setWindowTitle(s->breedCaption);
    eras->showModal();
}

void Trasy::AdvGlowButton4Click()
{
    const Species* s = speciesOfBreeds(windowTitle());
    if (!s)
        return;
    gz::Dataset* ds = fdb->*s->breeds;
    // On an empty list there is nothing to edit (Edit would begin a new row).
    if (ds->RecordCount() == 0)
        return;
    eras->bindTo(ds);
    ds->Edit();
    eras->setWindowTitle(s->breedCaption);
    eras->showModal();
}
