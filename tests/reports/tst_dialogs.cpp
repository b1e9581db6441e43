// The preview's standard dialogs (save, print, page set-up) speak Polish, as the rest of
// the program, once Qt's own translations are installed the way the program does at start.
#include "app/qtpolish.h"
#include "reports/fpodglad.h"
#include "tests/support/testenv.h"
#include "tests/support/ui.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gz::report;

namespace {

// A title band with a single text and no sections is enough for the preview to open and its
// buttons to work, so no data source is needed.
std::shared_ptr<Report> onePage()
{
    auto r = std::make_shared<Report>();
    r->name = u"wykaz"_s;
    r->title = Band {u"title"_s, 20, false, {}};
    r->title->items.push_back(Item {Item::Text, QRectF(0, 0, 190, 10), literal(u"Wykaz"_s), Style {}});
    return r;
}

// Every text a user reads in a window: its caption, labels, buttons, group and tab titles,
// and the entries of its drop-down lists.
QStringList textsOf(QWidget* w)
{
    QStringList out {w->windowTitle()};
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisible())
            out << l->text();
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible())
            out << b->text();
    for (auto* g : w->findChildren<QGroupBox*>())
        if (g->isVisible())
            out << g->title();
    // Tab titles are taken without a visibility test, while labels and buttons on a tab page that
    // lies behind are hidden and so left out.
    for (auto* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    for (auto* c : w->findChildren<QComboBox*>())
        if (c->isVisible())
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
    // A null QString equals an empty one, so this drops the blank texts of buttons and labels that
    // show just a picture.
    out.removeAll(QString());
    return out;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        gz::test::pinPolishLocale();
        // A failed check in initTestCase makes Qt Test skip the test functions, so missing
        // translations give this one message and not a row of wrong texts.
        QVERIFY2(gz::installQtPolish(), "Qt's Polish translations (qtbase_pl) are not installed");
    }

    void dialogsArePolish_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("polish"); // some of the texts the dialog must show
        QTest::newRow("save") << u"Zapisz PDF"_s
                              << QStringList {u"Szukaj w:"_s, u"Nazwa pliku:"_s, u"Pliki rodzaju:"_s, u"Anuluj"_s};
        QTest::newRow("page set-up") << u"Ustawienia strony"_s
                                     << QStringList {u"Ustawienia strony"_s, u"Rozmiar strony:"_s, u"Portret"_s,
                                                     u"Pejzaż"_s, u"Marginesy"_s, u"Anuluj"_s};
        QTest::newRow("print") << u"Drukuj"_s
                               << QStringList {u"Drukowanie"_s, u"Drukarka"_s, u"Kopie"_s, u"Anuluj"_s};
    }

    void dialogsArePolish()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, polish);
        Tpodglad dlg;
        dlg.setReport(onePage());
        QStringList texts;
        // Both steps are set before the call that opens their window: exec() and the click do not
        // return until that window closes, so code placed after them would come too late to read
        // it.
        gz::test::onModal([&](QWidget* preview) {
            gz::test::onModal([&](QWidget* standard) {
                // The texts are copied while the dialog is open, because textsOf() skips hidden
                // widgets; closing it lets the click return and the preview close in turn.
                texts = textsOf(standard);
                standard->close();
            });
            gz::test::click(preview, button);
            preview->close();
        });
        dlg.exec();
        // The ampersand marks a shortcut letter, so "&Anuluj" has to become "Anuluj" to equal a
        // listed text.
        for (QString& t : texts)
            t.remove(u'&');
        for (const QString& t : polish)
            QVERIFY2(texts.contains(t), qPrintable(t + u" not in: "_s + texts.join(u" | "_s)));
        // the English texts Qt shows without its translations
        static const QStringList english {
            u"Look in:"_s, u"File name:"_s, u"Files of type:"_s, u"Save"_s, u"Cancel"_s, u"Page Setup"_s,
            u"Page size:"_s, u"Width:"_s, u"Height:"_s, u"Portrait"_s, u"Landscape"_s, u"Margins"_s, u"Paper"_s,
            u"Orientation"_s, u"Print"_s, u"Printer"_s, u"Name:"_s, u"Copies"_s, u"Options"_s, u"Properties"_s,
            u"Print to File (PDF)"_s, u"Output file:"_s};
        // Whole texts are compared, so a longer text that merely contains "Name:" passes. An empty
        // list cannot slip through, as the Polish check above fails first.
        for (const QString& t : texts)
            QVERIFY2(!english.contains(t), qPrintable(u"English: "_s + t));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
