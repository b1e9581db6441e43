#include "data/schema.h"
#include "data/backup.h"
#include "data/dberror.h"
#include "data/sqlite.h"
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace gz {

// Step 1 of each file changes nothing but the number: it marks the layout the program
// has always had, so that every file carries a version from then on.
const std::vector<Migration>& agroMigrations()
{
    static const std::vector<Migration> steps {
        {1, ""},
    };
    return steps;
}

const std::vector<Migration>& documentMigrations()
{
    static const std::vector<Migration> steps {
        {1, ""},
    };
    return steps;
}

int schemaVersion(const std::vector<Migration>& steps)
{
    return steps.empty() ? 0 : steps.back().version;
}

int fileVersion(const Connection& conn)
{
    Statement st(conn, u"PRAGMA user_version"_s);
    const int v = st.step() ? sqlite3_column_int(st.handle(), 0) : 0;
    st.reset();
    return v;
}

QString migrate(Connection& conn, const QString& label, const std::vector<Migration>& steps)
{
    const int have = fileVersion(conn);
    const int want = schemaVersion(steps);
    if (have > want)
        throw DbError(u"Plik %1 pochodzi z nowszej wersji programu (wersja %2); ta wersja obsługuje wersję %3. "
                      "Plik nie został zmieniony."_s.arg(label).arg(have).arg(want));
    if (have == want)
        return QString();

    const QString copy = conn.path() + u".przed-migracja-"_s + QString::number(want);
    const QString copyName = QFileInfo(copy).fileName();
    try {
        copyDatabase(conn, copy);
    } catch (const DbError& e) {
        throw DbError(u"Nie można zaktualizować pliku %1: nie udało się wykonać jego kopii (%2): %3. "
                      "Plik nie został zmieniony."_s.arg(label, copyName, e.text()));
    }
    try {
        Transaction tx(conn);
        for (const Migration& m : steps) {
            if (m.version <= have)
                continue;
            if (m.sql && *m.sql)
                conn.exec(m.sql);
            if (m.apply)
                m.apply(conn);
            conn.exec(QByteArray("PRAGMA user_version = " + QByteArray::number(m.version)).constData());
        }
        tx.commit();
    } catch (const DbError& e) {
        throw DbError(u"Nie udało się zaktualizować pliku %1 do wersji %2: %3. Plik nie został zmieniony; "
                      "jego kopia przed zmianą to %4."_s.arg(label).arg(want).arg(e.text(), copyName),
                      e.statement(), e.code());
    }
    return copy;
}

} // namespace gz
