#include "data/backup.h"
#include "data/dberror.h"
#include "data/sqlite.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace gz {

namespace {

const QString kFolderFormat = u"yyyy-MM-dd_HHmm"_s;

// A connection of the backup's own, closed when it goes.
struct Db {
    sqlite3* db = nullptr;
    Db(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db);
            db = nullptr;
            throw DbError(msg + u": "_s + path, QString(), rc);
        }
        sqlite3_busy_timeout(db, 2000);
    }
    ~Db() { sqlite3_close(db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
};

// Copies the main database of src into dst, all pages in one step (one transaction on dst).
void backupPages(sqlite3* src, sqlite3* dst)
{
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(dst)), QString(), sqlite3_extended_errcode(dst));
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        // The source's own message says more (a damaged page) than the code alone.
        const int src_rc = sqlite3_errcode(src);
        throw DbError(src_rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(src)) : QString::fromUtf8(sqlite3_errstr(rc)),
                      QString(), rc);
    }
}

void copyInto(sqlite3* src, const QString& dest)
{
    const QString part = dest + u".part"_s;
    QFile::remove(part);
    try {
        Db dst(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        backupPages(src, dst.db);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // rename() replaces an older file of the same name in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(dest).constData()) != 0) {
        QFile::remove(part);
        throw DbError(u"Nie można zapisać pliku %1"_s.arg(dest));
    }
}

QHash<QString, QString>& refusals()
{
    static QHash<QString, QString> r;
    return r;
}

std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}

QString canonical(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

void copyDatabase(const Connection& source, const QString& dest)
{
    if (!source.isOpen())
        source.fail();
    copyInto(source.handle(), dest);
}

void copyDatabaseFile(const QString& source, const QString& dest)
{
    Db src(source, SQLITE_OPEN_READONLY);
    copyInto(src.db, dest);
}

void restoreDatabaseFile(const QString& source, const QString& dest)
{
    // Written beside the file and renamed over it: a damaged file is never read, and
    // the file is either the old one or the whole copy.
    copyDatabaseFile(source, dest);
}

QString checkDatabase(const QString& path, bool full)
{
    try {
        Db db(path, SQLITE_OPEN_READONLY);
        // The cheap look: the header must be SQLite's, the schema must parse, and the
        // file must be as long as the header says.
        const char* sql = full ? "PRAGMA quick_check" : "SELECT count(*) FROM sqlite_master";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db.db, sql, -1, &st, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db.db));
        QStringList report;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (full)
                report << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return QString::fromUtf8(sqlite3_errmsg(db.db));
        if (full)
            return report == QStringList {u"ok"_s} ? QString() : report.join(u"; "_s);
        sqlite3_stmt* pc = nullptr;
        qint64 pages = 0, pageSize = 0;
        if (sqlite3_prepare_v2(db.db, "SELECT page_count, page_size FROM pragma_page_count, pragma_page_size", -1,
                               &pc, nullptr) == SQLITE_OK
            && sqlite3_step(pc) == SQLITE_ROW) {
            pages = sqlite3_column_int64(pc, 0);
            pageSize = sqlite3_column_int64(pc, 1);
        }
        sqlite3_finalize(pc);
        if (pages * pageSize > QFileInfo(path).size())
            return u"database disk image is malformed"_s;
        return QString();
    } catch (const DbError& e) {
        return e.text();
    }
}

void refuseFile(const QString& path, const QString& reason)
{
    refusals().insert(canonical(path), reason);
}

QString refusal(const QString& path)
{
    return refusals().value(canonical(path));
}

void clearRefusals()
{
    refusals().clear();
}

QDateTime backupNow()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setBackupClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

const QStringList& Backups::files()
{
    static const QStringList f {u"agro.db"_s, u"lumivara"_s};
    return f;
}

Backups::Backups(QString programFolder) : m_folder(std::move(programFolder)) {}

QString Backups::root() const
{
    return QDir(m_folder).filePath(u"kopie"_s);
}

QList<BackupCopy> Backups::list() const
{
    QList<BackupCopy> out;
    const QDir dir(root());
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        BackupCopy c;
        c.when = QDateTime::fromString(name.left(kFolderFormat.size()), kFolderFormat);
        if (!c.when.isValid())
            continue; // not one of ours
        c.name = name;
        c.folder = dir.filePath(name);
        bool complete = true;
        for (const QString& f : files()) {
            const QFileInfo fi(QDir(c.folder).filePath(f));
            complete = complete && fi.isFile();
            c.size += fi.size();
        }
        if (complete)
            out << c;
    }
    // Same minute, several copies: "..._0812", "..._0812-2"; the later suffix is newer.
    std::stable_sort(out.begin(), out.end(), [](const BackupCopy& a, const BackupCopy& b) {
        if (a.when != b.when)
            return a.when > b.when;
        return a.name.size() != b.name.size() ? a.name.size() > b.name.size() : a.name > b.name;
    });
    return out;
}

bool Backups::madeToday() const
{
    const QDate today = backupNow().date();
    for (const BackupCopy& c : list())
        if (c.when.date() == today)
            return true;
    return false;
}

QString Backups::folderName(const QDateTime& when) const
{
    const QString base = when.toString(kFolderFormat);
    QString name = base;
    for (int n = 2; QFileInfo::exists(QDir(root()).filePath(name)); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

BackupCopy Backups::make(bool rotateAfter)
{
    const QDateTime when = backupNow();
    const QString name = folderName(when);
    const QString folder = QDir(root()).filePath(name);
    if (!QDir().mkpath(folder))
        throw DbError(u"Nie można wykonać kopii zapasowej: folder %1 nie pozwala na zapis."_s.arg(QDir::toNativeSeparators(root())));
    for (const QString& f : files()) {
        const QString dest = QDir(folder).filePath(f);
        QString why;
        try {
            copyDatabaseFile(QDir(m_folder).filePath(f), dest);
            why = checkDatabase(dest, true);
        } catch (const DbError& e) {
            why = e.text();
        }
        if (!why.isEmpty()) {
            QDir(folder).removeRecursively();
            throw DbError(u"Nie udało się wykonać kopii zapasowej pliku %1: %2. Kopia została usunięta."_s.arg(f, why));
        }
    }
    if (rotateAfter)
        rotate();
    BackupCopy c;
    c.name = name;
    c.folder = folder;
    c.when = when;
    for (const QString& f : files())
        c.size += QFileInfo(QDir(folder).filePath(f)).size();
    return c;
}

void Backups::rotate()
{
    const QList<BackupCopy> all = list(); // newest first
    const QDate today = backupNow().date();
    const int thisMonth = today.year() * 12 + today.month() - 1;
    QSet<QString> keep;
    QSet<QDate> days;
    QSet<int> months;
    for (const BackupCopy& c : all) {
        const QDate d = c.when.date();
        if (!days.contains(d) && days.size() < kDaysKept) {
            days.insert(d);
            keep.insert(c.name);
        }
        const int month = d.year() * 12 + d.month() - 1;
        if (!months.contains(month) && thisMonth - month < kMonthsKept) {
            months.insert(month);
            keep.insert(c.name);
        }
        days.insert(d); // a day's older copies are never its newest
        months.insert(month);
    }
    for (const BackupCopy& c : all)
        if (!keep.contains(c.name))
            QDir(c.folder).removeRecursively();
}

void Backups::restoreFile(const BackupCopy& copy, const QString& file)
{
    restoreFile(copy, file, false);
}

void Backups::restoreFile(const BackupCopy& copy, const QString& file, bool keepAside)
{
    const QString target = QDir(m_folder).filePath(file);
    const bool damaged = QFileInfo::exists(target) && !checkDatabase(target, true).isEmpty();
    if (damaged || (keepAside && QFileInfo::exists(target))) {
        // What the file held stays beside it, as it is.
        const QString aside = target + (damaged ? u".uszkodzony-"_s : u".przed-przywroceniem-"_s)
            + backupNow().toString(kFolderFormat);
        QFile::remove(aside);
        if (!QFile::copy(target, aside))
            throw DbError(u"Nie można zachować pliku %1 przed przywróceniem kopii."_s.arg(file));
    }
    restoreDatabaseFile(QDir(copy.folder).filePath(file), target);
    refusals().remove(canonical(target)); // sound again: it may be opened
}

void Backups::restore(const BackupCopy& copy)
{
    bool sound = true;
    for (const QString& f : files())
        sound = sound && checkDatabase(QDir(m_folder).filePath(f), true).isEmpty();
    // The present state stays at hand: as a copy in the list when the files are sound
    // (the rotation waits: the copy to restore may be old), else beside each file.
    if (sound)
        make(false);
    for (const QString& f : files())
        restoreFile(copy, f, !sound);
}

QString Backups::exportTo(const BackupCopy& copy, const QString& destFolder) const
{
    const QString folder = QDir(destFolder).filePath(copy.name);
    if (!QDir().mkpath(folder))
        throw DbError(u"Nie można utworzyć folderu %1."_s.arg(QDir::toNativeSeparators(folder)));
    for (const QString& f : files()) {
        const QString dest = QDir(folder).filePath(f);
        copyDatabaseFile(QDir(copy.folder).filePath(f), dest);
        if (const QString why = checkDatabase(dest, true); !why.isEmpty())
            throw DbError(u"Kopia pliku %1 w %2 jest niepoprawna: %3"_s.arg(f, QDir::toNativeSeparators(folder), why));
    }
    return folder;
}

std::optional<BackupCopy> Backups::newestGood(const QString& file) const
{
    for (const BackupCopy& c : list())
        if (checkDatabase(QDir(c.folder).filePath(file), true).isEmpty())
            return c;
    return std::nullopt;
}

QList<QPair<QString, qint64>> Backups::counts(const BackupCopy& copy)
{
    struct Count {
        const char16_t* caption;
        const char* file;
        const char* table;
    };
    static const Count kCounts[] = {
        {u"Działki", "agro.db", "dzialki"},
        {u"Prace polowe", "agro.db", "prace"},
        {u"Kontrahenci", "agro.db", "kontrahent"},
        {u"Dokumenty", "lumivara", "dokumenty"},
    };
    QList<QPair<QString, qint64>> out;
    for (const Count& c : kCounts) {
        qint64 n = -1;
        try {
            Db db(QDir(copy.folder).filePath(QString::fromLatin1(c.file)), SQLITE_OPEN_READONLY);
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = QByteArray("SELECT count(*) FROM \"") + c.table + '"';
            if (sqlite3_prepare_v2(db.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        } catch (const DbError&) {
        }
        out << qMakePair(QString::fromUtf16(c.caption), n);
    }
    return out;
}

} // namespace gz
