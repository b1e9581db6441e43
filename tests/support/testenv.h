#pragma once
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <QHash>

class QWidget;
struct sqlite3;

namespace gz::test {

// A program folder of the test's own: copies of the pristine "agro.db" and "lumivara"
// (and "rdata"), with the program's folder pointed at it. Nothing is opened yet.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    QString path() const { return m_dir.path(); }
    QString agro() const;     // full path of the copy of agro.db
    QString lumivara() const; // full path of the copy of lumivara
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// A TestFolder with the data module created and every dataset opened, as at start-up.
class TestEnv : public TestFolder
{
public:
    TestEnv();
    ~TestEnv();
};

// A program folder seeded by the test, the data module opened on it, and the named windows
// of the program (by their global names: "lkontr", "dkontr") created as at start-up, in
// the program's order; all of it is released when the fixture goes.
class AppFixture : public TestFolder
{
public:
    // `seed` runs on the folder before the data module opens it (sqlExec on agro()/lumivara()).
    explicit AppFixture(const QStringList& windows = {}, const std::function<void(const TestFolder&)>& seed = {});
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    // A window the fixture created, by its global name.
    QWidget* window(const QString& name) const { return m_created.value(name); }

private:
    QStringList m_windows;
    QHash<QString, QWidget*> m_created;
};

// Independent reads and writes of a database file through its own sqlite3 connection.
QList<QVariantList> sql(const QString& dbPath, const QString& query, const QVariantList& binds = {});
QVariant sqlValue(const QString& dbPath, const QString& query, const QVariantList& binds = {});
void sqlExec(const QString& dbPath, const QString& statement, const QVariantList& binds = {});
// Overwrites the first page of a table with noise, as a failing disk would. The plant
// list's page lies in the middle of the farm file.
void damageTable(const QString& dbPath, const QString& table = QStringLiteral("gatunki"));

// Another program holding the write lock of a database file for as long as it lives.
class WriteLock
{
public:
    explicit WriteLock(const QString& dbPath);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* m_db = nullptr;
};

// Pins the locale the tests expect (numbers and dates shown as in Poland).
void pinPolishLocale();

} // namespace gz::test
