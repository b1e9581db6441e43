#include "tests/support/testenv.h"
#include "data/fdb.h"
#include "data/paths.h"
#include "app/windowtable.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <sqlite3.h>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace gz::test {

TestFolder::TestFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString pristine = QString::fromUtf8(GZ_PRISTINE_DIR);
    for (const QString& f : {u"agro.db"_s, u"lumivara"_s}) {
        if (!QFile::copy(pristine + u'/' + f, file(f)))
            throw std::runtime_error("cannot copy pristine database");
        QFile(file(f)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile::copy(QString::fromUtf8(GZ_SOURCE_DIR) + u"/farm/rdata"_s, file(u"rdata"_s));
    setAppFolderOverride(path());
}

TestFolder::~TestFolder()
{
    setAppFolderOverride(QString());
}

QString TestFolder::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}
QString TestFolder::agro() const { return file(u"agro.db"_s); }
QString TestFolder::lumivara() const { return file(u"lumivara"_s); }

TestEnv::TestEnv()
{
    delete fdb;
    fdb = new Tfdb;
    fdb->openAll(path());
}

TestEnv::~TestEnv()
{
    delete fdb;
    fdb = nullptr;
}

AppFixture::AppFixture(const QStringList& windows, const std::function<void(const TestFolder&)>& seed)
{
    if (seed)
        seed(*this);
    delete fdb;
    fdb = new Tfdb;
    fdb->openAll(path());
    for (const WindowEntry& e : programWindows())
        if (windows.contains(e.name)) {
            m_created.insert(e.name, e.make(nullptr));
            m_windows.prepend(e.name);
        }
    for (const QString& w : windows)
        if (!findWindow(w))
            throw std::runtime_error("no such window: " + w.toStdString());
}

AppFixture::~AppFixture()
{
    for (const QString& w : m_windows)
        findWindow(w)->destroy();
    delete fdb;
    fdb = nullptr;
}

namespace {
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            QTest::qFail("cannot open database for checking", __FILE__, __LINE__);
        sqlite3_busy_timeout(db, 2000);
    }
    ~Db() { sqlite3_close(db); }
};

void bindAll(sqlite3_stmt* st, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        if (v.isNull())
            sqlite3_bind_null(st, i + 1);
        else if (v.metaType().id() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong
                 || v.metaType().id() == QMetaType::Bool)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
}
} // namespace

QList<QVariantList> sql(const QString& dbPath, const QString& query, const QVariantList& binds)
{
    Db d(dbPath);
    sqlite3_stmt* st = nullptr;
    QList<QVariantList> rows;
    if (sqlite3_prepare_v2(d.db, query.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        qWarning("%s", sqlite3_errmsg(d.db));
        QTest::qFail("bad check query", __FILE__, __LINE__);
        return rows;
    }
    bindAll(st, binds);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(st, c)); break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                  sqlite3_column_bytes(st, c)));
            }
        }
        rows << row;
    }
    sqlite3_finalize(st);
    return rows;
}

QVariant sqlValue(const QString& dbPath, const QString& query, const QVariantList& binds)
{
    const auto rows = sql(dbPath, query, binds);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void sqlExec(const QString& dbPath, const QString& statement, const QVariantList& binds)
{
    Db d(dbPath);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db, statement.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        qWarning("%s", sqlite3_errmsg(d.db));
        QTest::qFail("bad statement", __FILE__, __LINE__);
        return;
    }
    bindAll(st, binds);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        qWarning("%s", sqlite3_errmsg(d.db));
    sqlite3_finalize(st);
}

void damageTable(const QString& dbPath, const QString& table)
{
    const qint64 page =
        sqlValue(dbPath, QStringLiteral("select rootpage from sqlite_master where name = ?"), {table}).toLongLong();
    const qint64 size = sqlValue(dbPath, QStringLiteral("pragma page_size")).toLongLong();
    QFile f(dbPath);
    if (page < 1 || size < 1 || !f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * size)
        || f.write(QByteArray(int(size), '\xAB')) != size) {
        QTest::qFail("cannot damage the file", __FILE__, __LINE__);
        return;
    }
}

void pinPolishLocale()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

} // namespace gz::test

gz::test::WriteLock::WriteLock(const QString& dbPath)
{
    if (sqlite3_open(dbPath.toUtf8().constData(), &m_db) != SQLITE_OK
        || sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot take the write lock of " + dbPath.toStdString());
}

gz::test::WriteLock::~WriteLock()
{
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}
