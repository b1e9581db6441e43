#include "data/fdb.h"
#include "data/paths.h"
#include "farm/fllrosl.h"
#include "farm/frosl.h"
#include "tests/farm/farmtest.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

// The tree as one text: each node on its own line, indented by '>' per level.
QString dump(const std::vector<gz::rosl::TreeLine>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << QString(l.depth, u'>') + l.text;
    return out.join(u'\n');
}

QString dump(const Tlrosl* w)
{
    return dump(w->treeLines());
}

const QString kBuiltIn = u"Mieszanki\n"
                         "Ozdobne\n>Drzewa I Krzewy\n>Zielne\n"
                         "Rolnicze\n>Burak\n>Oleiste, Włókniste I Rośliny Specjalne\n>Pastewne\n"
                         ">>Motylkowate Drobnonasienne\n>>Strączkowe\n>>Trawy\n>Rośliny Lekarskie I Przyprawowe\n"
                         ">Rośliny Oleiste, Włókniste I Przemysłowe Specjalne\n>Zbożowe\n>Ziemniak\n"
                         "Sadownicze\n>Drzewa Owocowe\n>Podkładki\n>Rośliny Jagodowe\n"
                         "Warzywne\n>Cebulowe\n>Dyniowate\n>Inne\n>Kapustne\n>Liściowe I Korzeniowe\n"
                         ">Rośliny Psiankowate\n>Rzepowate"_s;

QByteArray utf16(const QString& s, bool bigEndian)
{
    QByteArray b = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : s) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        if (bigEndian)
            b.append(hi).append(lo);
        else
            b.append(lo).append(hi);
    }
    return b;
}

const QString kPolish = u"Warzywa\r\n\tŁubin\r\n\tŚlaz\r\n\tŻyto\r\n\tLucerna\r\n\tSeler\r\n"_s;
const QString kPolishTree = u"Warzywa\n>Lucerna\n>Łubin\n>Seler\n>Ślaz\n>Żyto"_s;

} // namespace

class TestRosl : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

    QString writeFixture(const QByteArray& bytes)
    {
        const QString path = env->file(u"fixture"_s);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write fixture");
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase() { pinPolishLocale(); }
    void init()
    {
        env = std::make_unique<TestEnv>();
        lrosl = new Tlrosl;
    }
    void cleanup()
    {
        delete lrosl;
        lrosl = nullptr;
        env.reset();
    }

    void window()
    {
        QCOMPARE(lrosl->windowTitle(), u"Gatunki roślin"_s);
        QCOMPARE(lrosl->tree()->objectName(), u"TreeView1"_s);
        QSize size;
        onModal([&](QWidget* w) {
            size = w->size();
            click(w, u"Ok"_s);
        });
        QCOMPARE(lrosl->showModal(), int(QDialog::Accepted));
        QCOMPARE(size, QSize(481, 524));
        QCOMPARE(gz::test::button(lrosl, u"Ok"_s)->objectName(), u"AdvGlowButton1"_s);
    }

    // Created with the shipped file: its groups and species, no message.
    void shippedFileLoads()
    {
        delete lrosl;
        QStringList messages = messagesWhile([] { lrosl = new Tlrosl; });
        QVERIFY(messages.isEmpty());
        const auto lines = lrosl->treeLines();
        QCOMPARE(int(lines.size()), 27 + 179);
        QCOMPARE(lrosl->tree()->topLevelItemCount(), 5);
        QVERIFY(lrosl->GetItemByName(u"Pszenica ozima Triticum aestivum"_s));
        QCOMPARE(lrosl->GetItemByName(u"Pszenica ozima Triticum aestivum"_s)->parent()->text(0), u"Zbożowe"_s);
    }

    // Without the file the program starts with one message and the built-in groups.
    void missingFileKeepsBuiltInTree()
    {
        delete lrosl;
        QFile::remove(env->file(u"rdata"_s));
        QStringList messages = messagesWhile([] { lrosl = new Tlrosl; });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QDir::toNativeSeparators(env->file(u"rdata"_s))), qPrintable(messages[0]));
        QCOMPARE(dump(lrosl), kBuiltIn);
        // The same when loading later fails: the tree is left as it was.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lrosl->loadTree(env->file(u"brak"_s)));
        QCOMPARE(dump(lrosl), kBuiltIn);
    }

    void loader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("error");

        QTest::newRow("tabs, CR LF") << QByteArray("A\r\n\tA1\r\n\t\tA11\r\n\tA2\r\nB\r\n") << u"A\n>A1\n>>A11\n>A2\nB"_s
                                     << QString();
        QTest::newRow("blanks") << QByteArray("A\r\n A1\r\n  A11\r\nB\r\n B1\r\n") << u"A\n>A1\n>>A11\nB\n>B1"_s
                                << QString();
        QTest::newRow("tab and blank mixed") << QByteArray("A\r\n\t A11x\r\n") << u"A"_s << u"Invalid level (2) for item \"A11x\""_s;
        QTest::newRow("climb several levels") << QByteArray("A\r\n\tB\r\n\t\tC\r\n\t\t\tD\r\nE\r\n\tF\r\n")
                                              << u"A\n>B\n>>C\n>>>D\nE\n>F"_s << QString();
        QTest::newRow("climb to middle") << QByteArray("A\r\n\tB\r\n\t\tC\r\n\tD\r\n") << u"A\n>B\n>>C\n>D"_s << QString();
        QTest::newRow("LF only, no last break") << QByteArray("A\n\tB\n\tC") << u"A\n>B\n>C"_s << QString();
        QTest::newRow("blank lines skipped") << QByteArray("A\r\n\r\n\tB\r\n\t \r\n\tC\r\n") << u"A\n>B\n>C"_s << QString();
        QTest::newRow("text keeps inner blanks") << QByteArray("Rolnicze\r\n\tBurak  cukrowy Beta vulgaris\r\n")
                                                 << u"Rolnicze\n>Burak  cukrowy Beta vulgaris"_s << QString();
        QTest::newRow("two levels deeper") << QByteArray("A\r\n\tA1\r\nB\r\n\t\tB11\r\n\tB2\r\n") << u"A\n>A1\nB"_s
                                           << u"Invalid level (2) for item \"B11\""_s;
        QTest::newRow("three below a child") << QByteArray("A\r\n\tA1\r\n\t\t\t\tX\r\n") << u"A\n>A1"_s
                                             << u"Invalid level (4) for item \"X\""_s;
        QTest::newRow("empty file") << QByteArray() << QString() << QString();

        QTest::newRow("Windows-1250") << QByteArray("Warzywa\r\n\t\xA3ubin\r\n\t\x8Claz\r\n\t\xAFyto\r\n\tLucerna\r\n\tSeler\r\n")
                                      << kPolishTree << QString();
        QTest::newRow("UTF-8 with BOM") << (QByteArray("\xEF\xBB\xBF") + kPolish.toUtf8()) << kPolishTree << QString();
        QTest::newRow("UTF-16 LE with BOM") << utf16(kPolish, false) << kPolishTree << QString();
        QTest::newRow("UTF-16 BE with BOM") << utf16(kPolish, true) << kPolishTree << QString();
        // Without a mark the bytes are the 8-bit code page, even if they look like UTF-8.
        QTest::newRow("UTF-8 without BOM") << QByteArray("A\r\n\tS\xC5\x82oma\r\n") << u"A\n>S\u0139\u201Aoma"_s << QString();
    }
    void loader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, tree);
        QFETCH(QString, error);
        const QString path = writeFixture(bytes);
        QString thrown;
        try {
            lrosl->loadTree(path);
        } catch (const std::runtime_error& e) {
            thrown = QString::fromUtf8(e.what());
        }
        QCOMPARE(thrown, error);
        QCOMPARE(dump(lrosl), tree);
    }

    // A depth error while the window is created is one message at start-up; the nodes
    // read before it are shown.
    void depthErrorAtStart()
    {
        delete lrosl;
        QFile f(env->file(u"rdata"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Rolnicze\r\n\t\tZbo\xBF" "owe\r\nWarzywne\r\n");
        f.close();
        QStringList messages = messagesWhile([] { lrosl = new Tlrosl; });
        QCOMPARE(messages, QStringList {u"Invalid level (2) for item \"Zbożowe\""_s});
        QCOMPARE(dump(lrosl), u"Rolnicze"_s);
    }

    // A file nested thousands of levels deep is cut where plant groups could never go: one
    // message at start-up, the levels above the limit shown, sorted as everywhere.
    void deepFileIsCutAtTheLimit()
    {
        delete lrosl;
        const int limit = Tlrosl::kMaxTreeDepth;
        QByteArray bytes;
        for (int i = 0; i < limit - 1; ++i)
            bytes += QByteArray(i, '\t') + "Poziom " + QByteArray::number(i) + "\r\n";
        bytes += QByteArray(limit - 1, '\t') + "\xAFyto\r\n" + QByteArray(limit - 1, '\t') + "Owies\r\n";
        for (int i = limit; i < 3000; ++i)
            bytes += QByteArray(i, '\t') + "Poziom " + QByteArray::number(i) + "\r\n";
        QFile f(env->file(u"rdata"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const QStringList messages = messagesWhile([] { lrosl = new Tlrosl; });
        QCOMPARE(messages, QStringList {u"Invalid level (%1) for item \"Poziom %1\""_s.arg(limit)});
        const auto lines = lrosl->treeLines();
        QCOMPARE(int(lines.size()), limit + 1);
        QCOMPARE(lines.back().depth, limit - 1);
        QCOMPARE(lines[size_t(limit - 1)].text, u"Owies"_s);
        QCOMPARE(lines.back().text, u"Żyto"_s);
        QCOMPARE(lines[size_t(limit - 2)].text, u"Poziom %1"_s.arg(limit - 2));
    }

    // The whole text is compared, so the group with a 50-character name is found.
    void findByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent"); // "-" for not found, "" for a top-level node
        QTest::newRow("top level") << u"Warzywne"_s << QString();
        QTest::newRow("sub group") << u"Kapustne"_s << u"Warzywne"_s;
        QTest::newRow("third level") << u"Trawy"_s << u"Pastewne"_s;
        QTest::newRow("50 characters") << u"Rośliny Oleiste, Włókniste I Przemysłowe Specjalne"_s << u"Rolnicze"_s;
        QTest::newRow("letter case counts") << u"warzywne"_s << u"-"_s;
        QTest::newRow("a part is not enough") << u"Rośliny Oleiste"_s << u"-"_s;
        QTest::newRow("empty") << QString() << u"-"_s;
    }
    void findByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        lrosl->buildBuiltInTree();
        QTreeWidgetItem* found = lrosl->GetItemByName(name);
        if (parent == u"-"_s) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->text(0), name);
        QCOMPARE(found->parent() ? found->parent()->text(0) : QString(), parent);
    }

    void findFromStartNode()
    {
        lrosl->buildBuiltInTree();
        QTreeWidgetItem* rolnicze = lrosl->GetItemByName(u"Rolnicze"_s);
        // From "Rolnicze": its own subtree and the groups after it, never those before.
        QVERIFY(lrosl->GetItemByName(u"Trawy"_s, rolnicze));
        QVERIFY(lrosl->GetItemByName(u"Rzepowate"_s, rolnicze));
        QVERIFY(!lrosl->GetItemByName(u"Zielne"_s, rolnicze));
    }

    // Building the species from `gatunki` onto the built-in groups gives the shipped file.
    void buildMatchesShippedFile()
    {
        lrosl->buildBuiltInTree();
        lrosl->AdvGlowButton2Click();
        QCOMPARE(dump(lrosl), dump(gz::rosl::readTreeFile(gz::appFile(u"rdata"_s))));
    }

    void buildPlacesLongGroupAndSkipsUnknown()
    {
        sqlExec(env->agro(), u"delete from gatunki"_s);
        sqlExec(env->agro(), u"insert into gatunki (poziom, nazwa, nazwal) values "
                             "('Rolnicze|Rośliny Oleiste, Włókniste I Przemysłowe Specjalne', 'Len włóknisty', 'Linum usitatissimum'), "
                             "('Rolnicze|Nieznana grupa', 'Owies', 'Avena sativa'), "
                             "('Mieszanki', 'Mieszanka traw', 'kośna'), "
                             "('Warzywne|Kapustne|', 'Kalarepa', 'Brassica')"_s);
        fdb->qrosl->Close();
        fdb->qrosl->Open();
        lrosl->buildBuiltInTree();
        lrosl->AdvGlowButton2Click();
        QString expected = kBuiltIn;
        expected.replace(u"Mieszanki\n"_s, u"Mieszanki\n>Mieszanka traw kośna\n"_s);
        expected.replace(u">Rośliny Oleiste, Włókniste I Przemysłowe Specjalne\n"_s,
                         u">Rośliny Oleiste, Włókniste I Przemysłowe Specjalne\n>>Len włóknisty Linum usitatissimum\n"_s);
        QCOMPARE(dump(lrosl), expected);
    }

    void buildStopsAtEmptyGroup()
    {
        sqlExec(env->agro(), u"delete from gatunki"_s);
        sqlExec(env->agro(), u"insert into gatunki (poziom, nazwa, nazwal) values "
                             "('Warzywne|Cebulowe', 'Czosnek', 'Allium sativum'), "
                             "(null, 'Bez grupy', 'X'), "
                             "('Warzywne|Cebulowe', 'Por', 'Allium porrum')"_s);
        fdb->qrosl->Close();
        fdb->qrosl->Open();
        lrosl->buildBuiltInTree();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lrosl->AdvGlowButton2Click());
        QTreeWidgetItem* cebulowe = lrosl->GetItemByName(u"Cebulowe"_s);
        QCOMPARE(cebulowe->childCount(), 1);
        QCOMPARE(cebulowe->child(0)->text(0), u"Czosnek Allium sativum"_s);
    }

    // Saving writes the 8-bit code page, tabs and CR LF; reading it back gives the tree.
    void saveWritesWindows1250()
    {
        const QString shipped = dump(lrosl);
        lrosl->AdvGlowButton3Click();
        QFile f(env->file(u"rdata"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("Mieszanki\r\n\tMieszanka motylkowato-trawiasta ko\x9Cna\r\n"));
        QVERIFY(bytes.contains("\r\nOzdobne\r\n\tDrzewa I Krzewy\r\n"));
        QVERIFY(bytes.contains("\r\n\tPastewne\r\n\t\tMotylkowate Drobnonasienne\r\n\t\t\tEsparceta"));
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.contains('?'));
        lrosl->buildBuiltInTree();
        lrosl->loadTree(env->file(u"rdata"_s));
        QCOMPARE(dump(lrosl), shipped);
    }

    void windows1250RoundTrip()
    {
        const QString all = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ„”–€"_s;
        const QByteArray bytes = gz::rosl::encodeWindows1250(all);
        QCOMPARE(bytes, QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\x84\x94\x96\x80"));
        QCOMPARE(gz::rosl::decodeTreeFile(bytes), all);
        QCOMPARE(gz::rosl::encodeWindows1250(u"日"_s), QByteArray("?"));
    }

    // Node texts cannot be edited in place: the program never saves them.
    void nodesNotEditable()
    {
        QString textAfter;
        bool editing = true;
        onModal([&](QWidget* w) {
            QTreeWidget* t = lrosl->tree();
            QTreeWidgetItem* item = t->topLevelItem(0);
            t->setCurrentItem(item);
            const QRect r = t->visualItemRect(item);
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
            QTest::keyClick(t, Qt::Key_F2);
            QTest::keyClicks(t->focusWidget(), u"xyz"_s);
            const auto* editor = t->viewport()->findChild<QLineEdit*>();
            editing = editor && editor->isVisible();
            textAfter = item->text(0);
            click(w, u"Ok"_s);
        });
        lrosl->showModal();
        QVERIFY(!editing);
        QCOMPARE(textAfter, u"Mieszanki"_s);
        QCOMPARE(lrosl->tree()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
};

QTEST_MAIN(TestRosl)
#include "tst_rosl.moc"
