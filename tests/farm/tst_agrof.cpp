#include "common/dbcontrols.h"
#include "data/fdb.h"
#include "farm/flagrof.h"
#include "tests/farm/farmtest.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

class TestAgrof : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnv> env;

private slots:
    void initTestCase() { pinPolishLocale(); }
    void init()
    {
        env = std::make_unique<TestEnv>();
        lagrof = new Tlagrof;
    }
    void cleanup()
    {
        delete lagrof;
        lagrof = nullptr;
        env.reset();
    }

    void captionsAndColumns()
    {
        QCOMPARE(lagrof->windowTitle(), u"Lista agrofagów"_s);
        QCOMPARE(headers(lagrof->grid()), (QStringList {u"Nazwa"_s, u"Opis"_s}));
        QCOMPARE(gridWidths(lagrof->grid()), (QList<int> {20, 550, 400}));
        QLabel* label = labelOf(lagrof, lagrof->opis());
        QVERIFY(label);
        QCOMPARE(label->text(), u"Opis"_s);
        QVERIFY(lagrof->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(lagrof->grid()->model()->rowCount(), 62);

        bool addVisible = true, cancelVisible = true, okVisible = false;
        onModal([&](QWidget* w) {
            addVisible = lagrof->addButton()->isVisible() || lagrof->editButton()->isVisible()
                || lagrof->deleteButton()->isVisible() || lagrof->printButton()->isVisible();
            cancelVisible = lagrof->cancelButton()->isVisible();
            okVisible = lagrof->okButton()->isVisible();
            click(w, u"Ok"_s);
        });
        QCOMPARE(lagrof->showModal(), int(QDialog::Accepted));
        QVERIFY(!addVisible);
        QVERIFY(!cancelVisible);
        QVERIFY(okVisible);
    }

    // The box under the grid shows the description of the row the farmer clicks.
    void descriptionFollowsRow()
    {
        const auto rows = sql(env->agro(), u"select nazwa, opis from agrofagi order by rowid"_s);
        QString first, fifth;
        onModal([&](QWidget* w) {
            first = lagrof->opis()->toPlainText();
            clickRow(lagrof->grid(), 4);
            fifth = lagrof->opis()->toPlainText();
            click(w, u"Ok"_s);
        });
        lagrof->showModal();
        QCOMPARE(first, rows[0][1].toString());
        QCOMPARE(fifth, rows[4][1].toString());
        QCOMPARE(fdb->qagrof->value(u"nazwa"_s).toString(), rows[4][0].toString());
    }

    // The description cannot be typed over: nothing would ever save it.
    void descriptionIsReadOnly()
    {
        const auto before = sql(env->agro(), u"select nazwa, opis from agrofagi order by rowid"_s);
        const QString shown = fdb->qagrof->value(u"opis"_s).toString();
        onModal([&](QWidget* w) {
            type(w, u"DBMemo1"_s, u"Nowy opis"_s);
            click(w, u"Ok"_s);
        });
        lagrof->showModal();
        QCOMPARE(lagrof->opis()->toPlainText(), shown);
        QCOMPARE(fdb->qagrof->state(), gz::Dataset::dsBrowse);
        QCOMPARE(fdb->qagrof->pendingCount(), 0);
        QCOMPARE(fdb->qagrof->value(u"opis"_s).toString(), shown);
        QCOMPARE(sql(env->agro(), u"select nazwa, opis from agrofagi order by rowid"_s), before);
        QVERIFY(lagrof->opis()->isReadOnly());
    }
};

QTEST_MAIN(TestAgrof)
#include "tst_agrof.moc"
