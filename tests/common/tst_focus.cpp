// Every editor of the program opens with the focus in its first field, so that what the
// farmer types goes there and Enter does not store an empty row; Tab then walks the
// fields and ends on "Ok" and "Anuluj".
#include "app/windowtable.h"
#include "common/windows.h"
#include "data/fdb.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

class TestFocus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void editorsOpenOnTheirFirstField_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("firstField");
        QTest::newRow("gosp") << u"gosp"_s << u"nazwa"_s;
        QTest::newRow("dprac") << u"dprac"_s << u"DBEdit1"_s;
        QTest::newRow("dmatsiew") << u"dmatsiew"_s << u"DBEdit1"_s;
        QTest::newRow("typr") << u"typr"_s << u"DBEdit1"_s;
        QTest::newRow("kont") << u"kont"_s << u"DBEdit1"_s;
        QTest::newRow("dkontr") << u"dkontr"_s << u"DBEdit1"_s;
        QTest::newRow("dzial") << u"dzial"_s << u"nr"_s;
    }
    void editorsOpenOnTheirFirstField()
    {
        QFETCH(QString, window);
        QFETCH(QString, firstField);
        AppFixture f({window});
        auto* editor = qobject_cast<gz::EditorWindow*>(f.window(window));
        QVERIFY(editor);
        QString focused, last;
        onModal([&](QWidget* w) {
            QWidget* now = w->focusWidget();
            focused = now ? now->objectName() : QString();
            const QList<QWidget*> order = editor->readingOrder();
            last = order.size() >= 2 ? order[order.size() - 2]->objectName() + u' ' + order.last()->objectName()
                                     : QString();
            click(w, u"Anuluj"_s);
        });
        editor->showModal();
        QCOMPARE(focused, firstField);
        QCOMPARE(last, u"AdvGlowButton1 AdvGlowButton2"_s);
    }
};

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
