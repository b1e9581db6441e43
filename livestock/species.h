#pragma once
#include <QString>
#include <array>

namespace gz {
class Dataset;
}
class Tfdb;
class Twydr;

// Everything that depends on the species of a herd: the register and breed windows are
// shared by the four species and tell them apart by their captions.
struct Species {
    QString registerCaption; // "Rejestr kóz": caption of the register window and its editor
    QString table;           // "kozy": the register's table
    QString breedsCaption;   // "Rasy kóz": caption of the breed list
    QString breedCaption;    // "Rasa kóz": caption of the breed editor
    gz::Dataset* Tfdb::*breeds; // the breed query, e.g. &Tfdb::qrkoz
    void (Twydr::*print)();     // the register's printout
};

// Cattle, goats, sheep, pigs.
const std::array<Species, 4>& allSpecies();
// The species whose register, breed list or breed editor carries this caption; nullptr
// for a caption that matches none.
const Species* speciesOfRegister(const QString& caption);
const Species* speciesOfBreeds(const QString& caption);
const Species* speciesOfBreed(const QString& caption);
