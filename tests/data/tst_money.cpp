#include "data/dberror.h"
#include "data/money.h"
#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gz::money::Rate;

class tst_money : public QObject
{
    Q_OBJECT
private slots:
    void rates_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text"); // empty: refused
        QTest::newRow("int") << QVariant(23) << u"23"_s;
        QTest::newRow("text") << QVariant(u" 8 "_s) << u"8"_s;
        QTest::newRow("percent sign") << QVariant(u"5%"_s) << u"5"_s;
        QTest::newRow("null is 0") << QVariant() << u"0"_s;
        QTest::newRow("whole double") << QVariant(7.0) << u"7"_s;
        QTest::newRow("zw.") << QVariant(u"zw."_s) << u"zw"_s;
        QTest::newRow("NP") << QVariant(u"NP"_s) << u"np"_s;
        QTest::newRow("oo") << QVariant(u"oo"_s) << u"oo"_s;
        QTest::newRow("fraction") << QVariant(7.5) << QString();
        QTest::newRow("over 100") << QVariant(101) << QString();
        QTest::newRow("negative") << QVariant(u"-1"_s) << QString();
        QTest::newRow("word") << QVariant(u"vat"_s) << QString();
    }
    void rates()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        const auto r = gz::money::rateOf(stored);
        QCOMPARE(r ? r->text() : QString(), text);
    }

    // Figures that were printed a grosz apart before amounts were reckoned in grosze.
    void statutoryRounding_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("gross");
        QTest::newRow("1,00 x 1,5 at 23") << 1.0 << 1.5 << 23 << u"1,50"_s << u"0,35"_s << u"1,85"_s;
        QTest::newRow("5,03 x 12,5 at 8") << 5.03 << 12.5 << 8 << u"62,88"_s << u"5,03"_s << u"67,91"_s;
        QTest::newRow("half a grosz of tax up") << 0.5 << 1.0 << 23 << u"0,50"_s << u"0,12"_s << u"0,62"_s;
        QTest::newRow("price to four decimals") << 0.0049 << 1.0 << 0 << u"0,00"_s << u"0,00"_s << u"0,00"_s;
        QTest::newRow("0,005 rounds up") << 0.005 << 1.0 << 0 << u"0,01"_s << u"0,00"_s << u"0,01"_s;
        QTest::newRow("a billion") << 1e9 << 1.0 << 23 << u"1 000 000 000,00"_s << u"230 000 000,00"_s
                                   << u"1 230 000 000,00"_s;
    }
    void statutoryRounding()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(int, rate);
        const auto t = gz::money::compute({{price, quantity, Rate {Rate::Percent, rate}}});
        QFETCH(QString, net);
        QFETCH(QString, vat);
        QFETCH(QString, gross);
        // Thousands are grouped with the locale's own separator.
        for (QString* s : {&net, &vat, &gross})
            s->replace(u' ', QLocale().groupSeparator());
        QCOMPARE(gz::money::text(t.lines.at(0).net), net);
        QCOMPARE(gz::money::text(t.vat), vat);
        QCOMPARE(gz::money::text(t.gross), gross);
        QCOMPARE(t.net + t.vat, t.gross);
    }

    // The tax is reckoned on each rate's net sum; the rows come in print order and the
    // marks carry no tax.
    void ratesSummedAndOrdered()
    {
        const auto t = gz::money::compute({{u"10.01"_s.toDouble(), 3, Rate {Rate::Percent, 23}},
                                           {1.0, 1, Rate {Rate::Zw, 0}},
                                           {10.01, 3, Rate {Rate::Percent, 23}},
                                           {2.0, 1, Rate {Rate::Percent, 8}},
                                           {0.0, 5, Rate {Rate::Percent, 5}},
                                           {3.0, 1, Rate {Rate::Percent, 7}},
                                           {4.0, 1, Rate {Rate::Np, 0}}});
        QStringList shown;
        for (const auto& r : t.rates)
            shown << r.rate.text() + u':' + gz::money::text(r.net) + u'+' + gz::money::text(r.vat) + u'='
                    + gz::money::text(r.gross);
        // 60,06 x 23 % = 13,8138: one rounding for the rate, where two lines would give 6,91 + 6,91.
        QCOMPARE(shown, (QStringList {u"23:60,06+13,81=73,87"_s, u"8:2,00+0,16=2,16"_s, u"7:3,00+0,21=3,21"_s,
                                      u"zw:1,00+0,00=1,00"_s, u"np:4,00+0,00=4,00"_s}));
        QCOMPARE(gz::money::text(t.gross), u"84,24"_s);
        QCOMPARE(t.lines.at(0).vat, 691);
    }

    void pastTheBoundIsRefused()
    {
        std::vector<gz::money::Line> lines(10001, {1e9, 1, Rate {Rate::Percent, 0}});
        QVERIFY_THROWS_EXCEPTION(gz::DbError, gz::money::compute(lines));
        lines.resize(10000);
        QCOMPARE(gz::money::compute(lines).gross, gz::money::Grosze(1e15));
    }
};

QTEST_GUILESS_MAIN(tst_money)
#include "tst_money.moc"
