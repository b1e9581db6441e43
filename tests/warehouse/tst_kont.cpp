// Containers: the notes are kept through the editor only.
#include "data/fdb.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include "warehouse/fkont.h"
#include "warehouse/flkont.h"
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

class TestKont : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void notesThroughEditor()
    {
        TestEnv env;
        lkont = new Tlkont;
        kont = new Tkont;
        onModal([&](QWidget* list) {
            onModal([&](QWidget* editor) {
                type(editor, u"DBEdit1"_s, u"Zbiornik na RSM"_s);
                type(editor, u"DBEdit2"_s, u"Z-2"_s);
                type(editor, u"DBMemo1"_s, u"10 m³, przegląd co rok"_s);
                auto* memo = editor->findChild<QPlainTextEdit*>(u"DBMemo1"_s);
                QTest::keyClick(memo, Qt::Key_Return);
                QTest::keyClicks(memo, u"przy oborze"_s);
                click(editor, u"Ok"_s);
            });
            click(list, u"Dodaj kontener"_s);
            click(list, u"Ok"_s);
        });
        lkont->showModal();
        QCOMPARE(sql(env.agro(), u"select Nazwa, Symbol from kontener"_s),
                 (QList<QVariantList> {{u"Zbiornik na RSM"_s, u"Z-2"_s}}));
        const QString notes = sqlValue(env.agro(), u"select Uwagi from kontener"_s).toString();
        QCOMPARE(notes, u"10 m³, przegląd co rok\nprzy oborze"_s);
        // The list shows the name and the symbol, not the notes.
        auto* m = lkont->grid()->model();
        QCOMPARE(m->columnCount(), 3);
        for (int c = 1; c < m->columnCount(); ++c)
            QVERIFY(m->index(0, c).data().toString() != notes);
        delete lkont;
        lkont = nullptr;
        delete kont;
        kont = nullptr;
    }
};

QTEST_MAIN(TestKont)
#include "tst_kont.moc"
