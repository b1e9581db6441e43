#include "data/buyer.h"
#include "data/fdb.h"

using namespace Qt::Literals::StringLiterals;

namespace gz::docs {

void selectBuyer(qlonglong contractorId)
{
    Dataset* buyer = fdb->qkontrdok;
    buyer->setFiltered(false);
    buyer->setFilter(u"id="_s + QString::number(contractorId));
    buyer->setFiltered(true);
}

QVariant selectedBuyerId()
{
    Dataset* buyer = fdb->qkontrdok;
    if (buyer->RecordCount() == 0)
        return kNoBuyer;
    return buyer->value(u"id"_s);
}

void selectStoredBuyer(const QVariant& idkontr)
{
    if (idkontr.isNull() || !idkontr.isValid())
        return; // stored before documents kept their buyer: the selection in force stays
    bool ok = false;
    const qlonglong id = idkontr.toLongLong(&ok);
    if (ok)
        selectBuyer(id);
}

} // namespace gz::docs
