// Every editor of the program opens with the focus in its first field, so that what the
// farmer types goes there, all of it, and Enter does not store an empty row; Tab then
// walks the fields and ends on "Ok" and "Anuluj". The editors are taken from the window
// table, so a new one is checked without a line here.
#include "app/windowtable.h"
#include "common/windows.h"
#include "data/fdb.h"
#include "livestock/frbyd.h"
#include "planner/fplan.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace gz::test;

namespace {

QStringList allWindows()
{
    QStringList names;
    for (const gz::WindowEntry& e : gz::programWindows())
        names << e.name;
    return names;
}

QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QComboBox*>(w))
        return e->currentText();
    if (auto* e = qobject_cast<QAbstractSpinBox*>(w))
        return e->text();
    return QString();
}

// The first control of the reading order that takes typing: no tab bar, no button.
QWidget* firstField(const QList<QWidget*>& order)
{
    for (QWidget* w : order)
        if (!qobject_cast<QTabBar*>(w) && !qobject_cast<QAbstractButton*>(w) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// Opens `name` as the program does and waits until it is closed.
void open(QWidget* window, const QString& name)
{
    if (auto* p = qobject_cast<Tplan*>(window))
        p->showFor(QDate::currentDate());
    else if (name == u"ebyd"_s)
        rbyd->AdvGlowButton3Click(); // a new animal, its dates today, as "Dodaj" in a register
    else
        qobject_cast<gz::EditorWindow*>(window)->showModal();
}

} // namespace

class TestFocus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { pinPolishLocale(); }

    void editorsTakeTypingInTheirFirstField_data()
    {
        QTest::addColumn<QString>("window");
        // The editors are the windows the table creates that store what is typed in them.
        AppFixture f(allWindows());
        for (const QString& name : allWindows()) {
            QWidget* w = f.window(name);
            if (qobject_cast<gz::EditorWindow*>(w) || qobject_cast<Tplan*>(w))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void editorsTakeTypingInTheirFirstField()
    {
        QFETCH(QString, window);
        AppFixture f(allWindows());
        QWidget* editor = f.window(window);
        QString focused, expected, typed, arrived, last;
        onModal([&](QWidget* w) {
            QList<QWidget*> order;
            if (auto* e = qobject_cast<gz::EditorWindow*>(w))
                order = e->readingOrder();
            else
                for (QWidget* c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain())
                    if (c->isVisible() && c->focusPolicy() & Qt::TabFocus && !order.contains(c))
                        order << c;
            QWidget* first = firstField(order);
            expected = first ? first->objectName() : QString();
            QWidget* now = w->focusWidget();
            focused = now ? now->objectName() : QString();
            // A date takes its day first; anything else takes letters and digits.
            typed = qobject_cast<QDateTimeEdit*>(now) ? u"07"_s : u"Zb1"_s;
            if (now)
                QTest::keyClicks(now, typed);
            arrived = textOf(now);
            if (order.size() >= 2)
                last = order[order.size() - 2]->objectName() + u' ' + order.last()->objectName();
            // An editor without a shown "Anuluj" (the numbering) is closed as the window
            // manager would.
            if (QAbstractButton* cancel = button(w, u"AdvGlowButton2"_s); cancel && cancel->isVisible())
                click(w, u"Anuluj"_s);
            else
                qobject_cast<QDialog*>(w)->done(QDialog::Rejected);
        });
        open(editor, window);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(focused, expected);
        QVERIFY2(qobject_cast<QDateTimeEdit*>(editor->findChild<QWidget*>(focused)) ? arrived.startsWith(typed + u'.')
                                                                                     : arrived.contains(typed),
                 qPrintable(u"typed "_s + typed + u", the field shows "_s + arrived));
        QCOMPARE(last, u"AdvGlowButton1 AdvGlowButton2"_s);
    }
};

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
