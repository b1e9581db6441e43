#pragma once
#include "data/schema.h"
#include <QString>
#include <QStringList>
#include <thread>
#include <vector>

namespace gz {

// The full check of the database files at start (checkDatabase with PRAGMA quick_check)
// run on a worker thread while the program opens and reads them, each file through a
// read-only connection of the check's own. Opening a file whose layout is current only
// reads it, so neither side waits for the other.
class StartCheck
{
public:
    // Starts at once; the files are checked one after another, in the order given. One
    // worker only: the machine the program runs on may have two cores, and the opening
    // keeps one of them busy.
    explicit StartCheck(QStringList paths);
    ~StartCheck(); // waits for the worker
    StartCheck(const StartCheck&) = delete;
    StartCheck& operator=(const StartCheck&) = delete;

    const QStringList& paths() const { return m_paths; }
    // Waits for the worker. Per file, in the order given: SQLite's report, empty when the
    // file is sound.
    const QStringList& verdicts();
    bool sound();

    // Whether the file can be checked while it is opened: it exists, reads as a database
    // and already holds the layout `steps` lead to, so opening it runs no step (a step
    // must never write to a file not yet checked).
    static bool opensUnchanged(const QString& path, const std::vector<Migration>& steps);
    // The same of both program files in `folder` ("agro.db", "lumivara"), each with its
    // own steps as the data module opens it.
    static bool canRunBesideOpening(const QString& folder);

private:
    void wait();
    QStringList m_paths;
    QStringList m_verdicts;
    std::thread m_worker;
};

} // namespace gz
