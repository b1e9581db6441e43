#pragma once
#include <QVariant>

// The buyer of the sales document being edited or printed: the contractors shown through
// a filter on their id. The contractors' list and the document windows both set it.
namespace gz::docs {

// The contractor id that stands for "no buyer": no contractor has it.
constexpr qlonglong kNoBuyer = 6667678;

// The buyer selection: the contractors shown through a filter on their id.
void selectBuyer(qlonglong contractorId);
// The id that names the selection in force, to be stored with a document: the shown
// contractor's id, or kNoBuyer when none is shown.
QVariant selectedBuyerId();
// A document's stored buyer, if it has one, becomes the selection.
void selectStoredBuyer(const QVariant& idkontr);

} // namespace gz::docs
