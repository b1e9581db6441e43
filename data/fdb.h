#pragma once
#include "data/dataset.h"
#include "data/sqlite.h"
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace gz {
class StartCheck;
}

// The data module: the two connections and one shared dataset per table for the
// whole run. Every window reads and writes through these datasets.
class Tfdb : public QObject
{
    Q_OBJECT
public:
    explicit Tfdb(QObject* parent = nullptr);
    ~Tfdb() override;

    gz::Connection conagro; // "agro.db", the farm records
    gz::Connection Connet;  // "lumivara", the sales documents
    // "planer.mdb" is named in the settings but never opened: the planner lives in agro.db.
    const QString conplan = QStringLiteral("planer.mdb");

    // farm database, in opening order
    gz::Dataset* qprac;
    gz::Dataset* qmatsiew;
    gz::Dataset* qmasz;
    gz::Dataset* qgosp;
    gz::Dataset* qkont;
    gz::Dataset* qkontr;
    gz::Dataset* qchem;
    gz::Dataset* tid;
    gz::Dataset* qchskl;
    gz::Dataset* qagrof;
    gz::Dataset* qrosl;
    gz::Dataset* qtypr;
    gz::Dataset* qdzial;
    gz::Dataset* qmap;
    gz::Dataset* qmap2;
    gz::Dataset* tpoz;
    gz::Dataset* qswinie;
    gz::Dataset* qplan;
    gz::Dataset* tplan;
    gz::Dataset* qzestaw;
    gz::Dataset* qzestaw2;
    gz::Dataset* qpprac;
    gz::Dataset* qpmasz;
    gz::Dataset* qpmatsiew;
    gz::Dataset* qpzestaw;
    gz::Dataset* qpchemia;
    gz::Dataset* qpracepol;
    gz::Dataset* qpchemiasrodki;
    gz::Dataset* qrbydla;
    gz::Dataset* qrkoz;
    gz::Dataset* qrowiec;
    gz::Dataset* qrswin;
    gz::Dataset* qpotom;
    gz::Dataset* qfinanse;
    gz::Dataset* qzywien;
    gz::Dataset* qwaga;
    gz::Dataset* qkontrdok;
    // documents database, in opening order
    gz::Dataset* qdok;
    gz::Dataset* qzest;
    gz::Dataset* qnrdok;
    gz::Dataset* tvaty;
    gz::Dataset* qvaty; // never opened

    const std::vector<gz::Dataset*>& agroDatasets() const { return m_agro; }
    const std::vector<gz::Dataset*>& documentDatasets() const { return m_docs; }
    gz::Dataset* dataset(const QString& name) const;

    // Opens "agro.db" and "lumivara" from the given folder, brings each file's layout up
    // to date (data/schema.h), and opens every dataset in order. The first failure
    // throws; everything after it stays closed.
    void openAll(const QString& folder);

    // The start's check of the files (data/startcheck.h), running while the next openAll
    // opens them. That openAll takes its verdicts before it returns, a failure to open
    // meanwhile waiting with them (a damaged file explains it). Where a file is damaged
    // the files are closed, `settle` deals with it (the farmer decides) and they are
    // opened again. `settle` runs in every case, before any failure is reported.
    void openBesideCheck(std::unique_ptr<gz::StartCheck> check, std::function<void(gz::StartCheck&)> settle);

    // Closes every dataset and both files: openAll's counterpart, for work on the files
    // themselves (restoring a copy).
    void closeAll();

    // Takes the next identifier from the counter into column `id` of ds's row being
    // begun and advances the counter at once, in a unit of its own (the number is used
    // up even if the new row is dropped later). A refused advance gives no number and
    // leaves the counter as stored.
    void nextId(gz::Dataset* ds);

    // Builds the indexes the restrictions of the windows want (declared with
    // Dataset::prepareIndex) while the farmer looks at the screen: from the second turn of
    // the event loop on, a few milliseconds a turn, so that neither the start nor a click
    // pays for them. Called once at start; a dataset opened again is taken up again.
    void buildIndexesWhenIdle();
    // Whether a declared index of an open dataset is still to be built.
    bool indexesPending() const;

private:
    void openFiles(const QString& folder);
    void prepareIndex(gz::Dataset* ds, const QString& column, gz::FilterSpec::Kind kind);
    void indexTurn();

    std::vector<gz::Dataset*> m_agro, m_docs;
    std::unique_ptr<gz::StartCheck> m_check;
    std::function<void(gz::StartCheck&)> m_settle;
    std::vector<gz::Dataset*> m_indexed; // with declared indexes, the most wanted first
    QTimer m_indexTimer;
    bool m_indexWhenIdle = false;
};

extern Tfdb* fdb;
