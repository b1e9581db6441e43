// The program's look ("Iceberg Classico") on the controls where it once hid or blurred
// things: the spin boxes' arrows, the current entry of a drop-down list, a focused
// button, the plant tree's colour.
// Everything is seen as drawn on screen.
#include "planner/fplan.h"
#include "app/program.h"
#include "app/style.h"
#include "farm/fllrosl.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include "warehouse/flmatsiew.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

int lightness(QRgb c)
{
    return QColor(c).lightness();
}

// For each row of the area, its pixels that stand out from the area's lightest pixel:
// what is drawn on it.
std::vector<int> markedPerRow(const QImage& img, const QRect& area)
{
    int lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lightest = std::max(lightest, lightness(img.pixel(x, y)));
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            if (lightest - lightness(img.pixel(x, y)) > 90)
                ++n;
        rows.push_back(n);
    }
    return rows;
}

int markedPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int r : markedPerRow(img, area))
        n += r;
    return n;
}

// An arrow head in the area: three rows one after another, each wider than the one
// above (pointing up) or narrower (pointing down).
bool arrowIn(const QImage& img, const QRect& area, bool up)
{
    std::vector<int> rows = markedPerRow(img, area);
    if (!up)
        std::reverse(rows.begin(), rows.end());
    for (size_t i = 0; i + 2 < rows.size(); ++i)
        if (rows[i] >= 1 && rows[i] < rows[i + 1] && rows[i + 1] < rows[i + 2])
            return true;
    return false;
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestFolder> folder;

private slots:
    void initTestCase()
    {
        pinPolishLocale();
        gz::applyIcebergClassico(*qApp);
        folder = std::make_unique<TestFolder>();
        messagesWhile([] { gz::createProgram(); });
    }
    void cleanupTestCase()
    {
        gz::destroyProgram();
        folder.reset();
    }

    // Each spin box shows an up and a down arrow at its right end, and a click on
    // either steps the value.
    void spinBoxArrows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("whole number") << u"int"_s;
        QTest::newRow("decimal") << u"double"_s;
        QTest::newRow("date") << u"date"_s;
    }
    void spinBoxArrows()
    {
        QFETCH(QString, kind);
        QWidget window;
        QAbstractSpinBox* box = nullptr;
        std::function<QString()> value;
        if (kind == u"int"_s) {
            auto* s = new QSpinBox(&window);
            s->setRange(0, 100);
            s->setValue(50);
            value = [s] { return QString::number(s->value()); };
            box = s;
        } else if (kind == u"double"_s) {
            auto* s = new QDoubleSpinBox(&window);
            s->setRange(0, 100);
            s->setValue(50);
            value = [s] { return QString::number(s->value()); };
            box = s;
        } else {
            auto* s = new QDateEdit(QDate(2014, 4, 10), &window);
            s->setCurrentSection(QDateTimeEdit::DaySection);
            value = [s] { return s->date().toString(Qt::ISODate); };
            box = s;
        }
        box->setGeometry(10, 10, 160, box->sizeHint().height());
        window.resize(200, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage img = box->grab().toImage();
        const int h = box->height();
        const QRect up(box->width() - 17, 1, 15, h / 2 - 1), down(box->width() - 17, h / 2, 15, h / 2 - 1);
        QVERIFY2(arrowIn(img, up, true), "no up arrow to be seen");
        QVERIFY2(arrowIn(img, down, false), "no down arrow to be seen");
        const QString before = value();
        QTest::mouseClick(box, Qt::LeftButton, {}, up.center());
        const QString raised = value();
        QVERIFY2(raised != before, qPrintable(u"the up arrow did nothing: "_s + raised));
        QTest::mouseClick(box, Qt::LeftButton, {}, down.center());
        QCOMPARE(value(), before);
    }

    // "gdzie" of a list with a search bar: the current entry of the open list, and the one
    // under the mouse, are readable.
    void searchColumnEntriesReadable()
    {
        lmatsiew->show();
        QVERIFY(QTest::qWaitForWindowExposed(lmatsiew));
        auto* combo = lmatsiew->findChild<QComboBox*>(u"ComboBox1"_s);
        QVERIFY(combo && combo->count() >= 2);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        for (int row : {combo->currentIndex(), 1}) {
            const QRect r = view->visualRect(view->model()->index(row, 0));
            QMouseEvent move(QEvent::MouseMove, r.center(), view->viewport()->mapToGlobal(r.center()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
            QCOMPARE(view->currentIndex().row(), row);
            const QImage img = view->viewport()->grab().toImage();
            // The text's pixels, inside any frame the entry has.
            const QRect inside = (r & img.rect()).adjusted(3, 3, -3, -3);
            QVERIFY2(markedPixels(img, inside) >= 20, qPrintable(u"entry %1 cannot be read"_s.arg(row)));
        }
        combo->hidePopup();
        lmatsiew->hide();
    }

    // "Zadania": a button with the keyboard's focus shows it by its border alone, with no
    // second frame drawn inside.
    void focusedButtonHasNoInnerFrame()
    {
        plan->show();
        QVERIFY(QTest::qWaitForWindowActive(plan));
        plan->Memo1->setFocus();
        const QImage plain = plan->AdvGlowButton1->grab().toImage();
        for (int i = 0; i < 8 && !plan->AdvGlowButton1->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(plan->AdvGlowButton1->hasFocus());
        const QImage focused = plan->AdvGlowButton1->grab().toImage();
        const QRect inside = plain.rect().adjusted(3, 3, -3, -3);
        int differ = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                differ += plain.pixel(x, y) != focused.pixel(x, y);
        QCOMPARE(differ, 0);
        plan->hide();
    }

    // The plant tree lies on the window's face colour, not on white.
    void plantTreeOnTheFaceColour()
    {
        lrosl->show();
        QVERIFY(QTest::qWaitForWindowExposed(lrosl));
        lrosl->tree()->collapseAll();
        const QImage img = lrosl->grab().toImage();
        const QColor face = img.pixelColor(3, 3);
        QWidget* vp = lrosl->tree()->viewport();
        const QPoint empty = vp->mapTo(lrosl, QPoint(vp->width() - 10, vp->height() - 10));
        QCOMPARE(img.pixelColor(empty), face);
        QVERIFY(face != QColor(Qt::white));
        lrosl->hide();
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
