#pragma once
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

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

// Independent reads and writes of a database file through its own sqlite3 connection.
QList<QVariantList> sql(const QString& dbPath, const QString& query, const QVariantList& binds = {});
QVariant sqlValue(const QString& dbPath, const QString& query, const QVariantList& binds = {});
void sqlExec(const QString& dbPath, const QString& statement, const QVariantList& binds = {});

// Pins the locale the tests expect (numbers and dates shown as in Poland).
void pinPolishLocale();

} // namespace gz::test
