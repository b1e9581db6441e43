#pragma once
#include "data/dberror.h"
#include "data/sqlite.h"
#include <memory>
#include <optional>
#include <vector>

namespace gz {

class Dataset;
struct DatasetState;

// Writes that stand or fall together. While a unit lives, every dataset write joins it:
// one transaction per connection, begun at the first write on that connection. commit()
// stores all of it; a unit left without a commit (an error, a locked file, a refused
// commit) rolls the files back and puts every dataset it touched back as it was when
// the unit first touched it: the rows the file holds, the row being edited with what
// was typed, nothing closed. A unit begun inside another is a savepoint of the outer one.
// Every Post, Delete and ApplyUpdates runs in a unit of its own when none is in force.
class UnitOfWork
{
public:
    UnitOfWork();
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Stores the unit. An outer unit also announces the datasets written and then raises
    // the refusals its datasets reported after writing what they could.
    void commit();

    // For the datasets: before a dataset changes its rows or state, every unit in force
    // records how it is, once.
    static void touch(Dataset* ds);
    // Before a write on `conn`: every unit in force has its transaction there.
    static void writing(Connection* conn);
    // A write of ds reached the file: announced (Dataset::written) once stored.
    static void written(Dataset* ds);
    // Some changes were refused while the others were stored: raised after the commit
    // of the outermost unit, or at once when there is none.
    static void refused(const DbError& e);
    static bool active();

private:
    struct Touched {
        Dataset* ds;
        std::shared_ptr<const DatasetState> state;
    };
    void rollback() noexcept;
    // The unit that began the transaction; null when none is in force.
    static UnitOfWork* outermost();

    UnitOfWork* m_outer;
    std::vector<std::pair<Connection*, std::unique_ptr<Savepoint>>> m_open;
    std::vector<Touched> m_touched;
    std::vector<Dataset*> m_written;   // outermost only
    std::optional<DbError> m_refusal;  // outermost only
    bool m_done = false;
};

// Runs f in a unit of its own and stores it.
template <typename F>
void inUnit(F&& f)
{
    UnitOfWork unit;
    std::forward<F>(f)();
    unit.commit();
}

// A new row begun in a dataset, at the end or before the current row. Unless kept, it is
// dropped when the guard goes and the row that was current before is current again: a
// row whose defaults or id could not be given is never left half begun.
class NewRow
{
public:
    enum Place { AtEnd, BeforeCurrent };
    explicit NewRow(Dataset* ds, Place place = AtEnd);
    ~NewRow();
    NewRow(const NewRow&) = delete;
    NewRow& operator=(const NewRow&) = delete;
    void keep() { m_kept = true; }

private:
    Dataset* m_ds;
    int m_previous;
    bool m_kept = false;
};

} // namespace gz
