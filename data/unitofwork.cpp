#include "data/unitofwork.h"
#include "data/dataset.h"
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {
// The units in force, innermost on top. Everything runs on the user-interface thread.
UnitOfWork* s_top = nullptr;
} // namespace

UnitOfWork::UnitOfWork() : m_outer(s_top)
{
    s_top = this;
}

UnitOfWork::~UnitOfWork()
{
    if (!m_done)
        rollback();
    if (s_top == this)
        s_top = m_outer;
}

bool UnitOfWork::active()
{
    return s_top != nullptr;
}

void UnitOfWork::touch(Dataset* ds)
{
    // One record of the dataset, shared by every unit that has none yet: those units
    // began before it changed.
    std::shared_ptr<const DatasetState> state;
    for (UnitOfWork* u = s_top; u; u = u->m_outer) {
        if (u->m_done)
            continue;
        const bool has = std::any_of(u->m_touched.begin(), u->m_touched.end(),
                                     [ds](const Touched& t) { return t.ds == ds; });
        if (has)
            break; // the outer units have it too
        if (!state)
            state = ds->saveState();
        u->m_touched.push_back({ds, state});
    }
}

UnitOfWork* UnitOfWork::outermost()
{
    UnitOfWork* u = s_top;
    while (u && u->m_outer)
        u = u->m_outer;
    return u;
}

void UnitOfWork::writing(Connection* conn)
{
    // The outermost unit begins the transaction, the inner ones their savepoints in it.
    std::vector<UnitOfWork*> chain;
    for (UnitOfWork* u = s_top; u; u = u->m_outer)
        chain.push_back(u);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        UnitOfWork* u = *it;
        const bool has = std::any_of(u->m_open.begin(), u->m_open.end(),
                                     [conn](const auto& o) { return o.first == conn; });
        if (!has)
            u->m_open.emplace_back(conn, std::make_unique<Savepoint>(*conn));
    }
}

void UnitOfWork::written(Dataset* ds)
{
    UnitOfWork* outer = outermost();
    if (!outer) {
        emit ds->written();
        return;
    }
    if (std::find(outer->m_written.begin(), outer->m_written.end(), ds) == outer->m_written.end())
        outer->m_written.push_back(ds);
}

void UnitOfWork::refused(const DbError& e)
{
    UnitOfWork* outer = outermost();
    if (!outer)
        throw e;
    if (!outer->m_refusal)
        outer->m_refusal = e;
    else
        outer->m_refusal = DbError(outer->m_refusal->text() + u'\n' + e.text(), outer->m_refusal->statement(),
                                   outer->m_refusal->code());
}

void UnitOfWork::commit()
{
    // Connection by connection, in the order their writes began. A refused commit leaves
    // this unit open: its destructor rolls back what is not stored.
    for (auto& [conn, sp] : m_open)
        if (sp)
            sp->release();
    m_done = true;
    if (s_top == this)
        s_top = m_outer;
    if (m_outer)
        return;
    // Stored: now the followers may read the files again, and the farmer hears what
    // was refused row by row.
    const std::vector<Dataset*> written = std::move(m_written);
    for (Dataset* ds : written)
        emit ds->written();
    if (m_refusal) {
        const DbError e = *m_refusal;
        m_refusal.reset();
        throw e;
    }
}

void UnitOfWork::rollback() noexcept
{
    // The connections whose writes were stored (a later one refused its commit) keep
    // them; the datasets on them keep what they show.
    std::vector<Connection*> stored;
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->second->released())
            stored.push_back(it->first);
        it->second.reset(); // rolls back
    }
    for (auto it = m_touched.rbegin(); it != m_touched.rend(); ++it)
        if (std::find(stored.begin(), stored.end(), it->ds->connection()) == stored.end())
            it->ds->restoreState(*it->state);
}

// ---------------------------------------------------------------- a new row

NewRow::NewRow(Dataset* ds, Place place) : m_ds(ds), m_previous(ds->recNo())
{
    if (place == AtEnd)
        ds->Append();
    else
        ds->Insert();
}

NewRow::~NewRow()
{
    if (m_kept || !m_ds->Active())
        return;
    try {
        if (m_ds->state() == Dataset::dsInsert)
            m_ds->Cancel();
        if (m_previous >= 0 && m_previous < m_ds->RecordCount())
            m_ds->moveTo(m_previous);
    } catch (const DbError&) {
        // Dropping a row begun in memory writes nothing; nothing is there to report.
    }
}

} // namespace gz
