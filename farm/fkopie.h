#pragma once
#include "common/windows.h"
#include "data/backup.h"

class QTableWidget;

// "Kopie zapasowe": the copies of the two database files kept in folder "kopie" beside
// them. Making, restoring and writing copies is the data layer's; the window shows the
// list and asks.
class Tkopie : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Tkopie(QWidget* parent = nullptr);
    int showModal() override;

    // Before the files are opened at start: a damaged file is reported and the newest
    // good copy offered; the day's first start copies both files. Nothing here stops the
    // program: each trouble is told once. When opening changes neither file (the usual
    // start) the check runs on a worker beside the opening, and the rest happens when
    // the data module takes its verdicts, before any window is shown (Tfdb::openAll).
    static void atStart(QWidget* parent);
    // Whether the start-up looks at every page of the files (PRAGMA quick_check) or
    // only at their header and schema, leaving the full check to the copy. The full
    // check of both files at a million rows (45 MB) takes about 0.3 s against 0.9 s of
    // opening them (bench_data), so start-up affords it; beside the opening it costs
    // little more than the wait for whichever ends last.
    static constexpr bool kFullCheckAtStart = true;

    void UtworzClick();   // "Utwórz kopię teraz"
    void PrzywrocClick(); // "Przywróć wybraną…"
    void ZapiszClick();   // "Zapisz kopię na…"

    QTableWidget* list() const { return m_list; }

private:
    void fill();
    const gz::BackupCopy* selected() const;
    QTableWidget* m_list;
    QList<gz::BackupCopy> m_copies;
};

extern Tkopie* kopie;
