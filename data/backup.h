#pragma once
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace gz {

class Connection;

// Copies an open database file page by page with SQLite's online backup API, into
// `dest` + ".part" first and then under its real name, so that a name never stands for
// a half-written copy. An existing file of that name is replaced. Throws DbError.
void copyDatabase(const Connection& source, const QString& dest);
// The same from a closed file, opened read-only for the copy.
void copyDatabaseFile(const QString& source, const QString& dest);
// Puts the content of `source` in place of the database file `dest`, which no
// connection may hold open: a failure leaves `dest` as it was. Throws DbError.
void restoreDatabaseFile(const QString& source, const QString& dest);

// What SQLite's check says of a file: empty when it is sound, SQLite's report otherwise
// (also when the file cannot be read as a database at all). `full`: PRAGMA
// quick_check, every page; otherwise a cheap look at the header and the schema.
QString checkDatabase(const QString& path, bool full);

// Files the start-up found unusable, with the reason; the data module opens none of them.
void refuseFile(const QString& path, const QString& reason);
QString refusal(const QString& path);
void clearRefusals();

// Every copy's name comes from this clock, so that tests can set the date.
QDateTime backupNow();
void setBackupClock(std::function<QDateTime()> clock); // empty: the system clock

// The copies of the two files in folder "kopie" beside them, one folder a copy, named
// by date and time ("2026-12-15_0812").
struct BackupCopy {
    QString name;    // the folder's name
    QString folder;  // its full path
    QDateTime when;
    qint64 size = 0; // both files together, in bytes
};

class Backups
{
public:
    static const QStringList& files(); // "agro.db", "lumivara"
    static constexpr int kDaysKept = 10;
    static constexpr int kMonthsKept = 24;

    explicit Backups(QString programFolder);
    QString root() const; // <program folder>/kopie
    // The complete copies, newest first.
    QList<BackupCopy> list() const;
    // Whether a copy was made on the clock's day.
    bool madeToday() const;
    // Copies both files now, checks the copies with quick_check and keeps the rotation.
    // A copy that fails its check is removed. Throws DbError with a message for the farmer.
    BackupCopy make() { return make(true); }
    // Removes the copies that fall out of the rotation: the newest copy of each of the
    // last kDaysKept days that have copies and the newest of each of the last
    // kMonthsKept months stay.
    void rotate();
    // Writes the copy's files over the program's files. Copies the present files first;
    // where one of them is damaged, each file is kept beside itself instead
    // ("<file>.uszkodzony-<date>", "<file>.przed-przywroceniem-<date>"). Throws DbError.
    void restore(const BackupCopy& copy);
    // Restores one file from a copy (a damaged file found at start).
    void restoreFile(const BackupCopy& copy, const QString& file);
    // Writes the copy to another folder (a pendrive): <dest>/<copy's name>/...
    QString exportTo(const BackupCopy& copy, const QString& destFolder) const;
    // The newest copy whose `file` passes the full check, or none.
    std::optional<BackupCopy> newestGood(const QString& file) const;
    // Rows of some main tables in a copy, for the list: (caption, count); -1 if unreadable.
    static QList<QPair<QString, qint64>> counts(const BackupCopy& copy);

private:
    BackupCopy make(bool rotateAfter);
    void restoreFile(const BackupCopy& copy, const QString& file, bool keepAside);
    QString folderName(const QDateTime& when) const;
    QString m_folder;
};

} // namespace gz
