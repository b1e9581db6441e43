/*
 * Keeps one fixed table of the four species and finds an entry by one of its captions, which must
 * match exactly.
 */
#include "livestock/species.h"
#include "data/fdb.h"
#include "reports/fwydr.h"

using namespace Qt::Literals::StringLiterals;

const std::array<Species, 4>& allSpecies()
{
    // Built on the first call and constant afterwards, so pointers into it stay valid for callers
    // to keep.
    static const std::array<Species, 4> all {{
        {u"Rejestr bydła"_s, u"bydlo"_s, u"Rasy bydła"_s, u"Rasa bydła"_s, &Tfdb::qrbydla, &Twydr::bydlo},
        {u"Rejestr kóz"_s, u"kozy"_s, u"Rasy kóz"_s, u"Rasa kóz"_s, &Tfdb::qrkoz, &Twydr::kozy},
        {u"Rejestr owiec"_s, u"owce"_s, u"Rasy owiec"_s, u"Rasa owiec"_s, &Tfdb::qrowiec, &Twydr::owce},
        {u"Rejestr świń"_s, u"swinie"_s, u"Rasy świń"_s, u"Rasa świń"_s, &Tfdb::qrswin, &Twydr::swinie},
    }};
    return all;
}

namespace {

// The member pointer picks the caption to compare: "Rasy kóz" finds goats through breedsCaption
// but gives nullptr through breedCaption.
const Species* find(const QString& caption, QString Species::*which)
{
    for (const Species& s : allSpecies())
        if (s.*which == caption)
            return &s;
    return nullptr;
}

} // namespace

const Species* speciesOfRegister(const QString& caption)
{
    return find(caption, &Species::registerCaption);
}

const Species* speciesOfBreeds(const QString& caption)
{
    return find(caption, &Species::breedsCaption);
}

const Species* speciesOfBreed(const QString& caption)
{
    return find(caption, &Species::breedCaption);
}
