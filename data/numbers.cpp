#include "data/numbers.h"
#include <QLocale>
#include <QStringList>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace gz::num {

Spec whole(double min, double max, bool mayBeEmpty)
{
    return {Kind::Whole, 0, min, max, mayBeEmpty, {}};
}
Spec area() { return {Kind::Decimal, 4, 0, 99999, true, u"ha"_s}; }
Spec percent() { return {Kind::Decimal, 4, 0, 100, true, u"%"_s}; }
Spec quantity() { return {Kind::Decimal, 4, 0.0001, 1e9, false, {}}; }
Spec price() { return {Kind::Decimal, 4, 0, kMaxAmount, true, u"zł"_s}; }
Spec amount() { return {Kind::Decimal, 2, 0, kMaxAmount, true, u"zł"_s}; }
Spec signedAmount() { return {Kind::Decimal, 2, -kMaxAmount, kMaxAmount, true, u"zł"_s}; }

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x00A0 || u == 0x202F || u == 0x2009;
}

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Digits grouped by three: "1", "12 345", "1 250 000"; the groups without their blanks,
// or a null string when the text is not grouped so.
QString ungroup(const QString& s)
{
    QStringList groups;
    QString cur;
    for (QChar c : s) {
        if (isBlank(c)) {
            groups << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    groups << cur;
    QString out;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& g = groups[i];
        if (!allDigits(g) || g.isEmpty() || (i == 0 ? g.size() > 3 && groups.size() > 1 : g.size() != 3))
            return QString();
        out += g;
    }
    return out;
}

QString quoted(const QString& t)
{
    return u"„"_s + t + u"”"_s;
}

QString digitsText(int n)
{
    if (n == 1)
        return u"jedna cyfra"_s;
    if (n >= 2 && n <= 4)
        return u"%1 cyfry"_s.arg(n);
    return u"%1 cyfr"_s.arg(n);
}

} // namespace

QString rangeText(const Spec& spec)
{
    QString t = u"od %1 do %2"_s.arg(shortest(spec.min), shortest(spec.max));
    if (!spec.unit.isEmpty())
        t += u' ' + spec.unit;
    return t;
}

Reading parse(const QString& text, const Spec& spec, const QString& field)
{
    Reading r;
    const QString what = spec.kind == Kind::Whole ? u"liczbę całkowitą"_s : u"liczbę"_s;
    QString range = u"%1: podaj %2 %3"_s.arg(field, what, rangeText(spec));
    if (spec.kind == Kind::Decimal)
        range += u", najwyżej "_s + digitsText(spec.decimals) + u" po przecinku"_s;
    range += u'.';
    auto refuse = [&r](const QString& message) {
        r.ok = false;
        r.value = QVariant();
        r.message = message;
        return r;
    };
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (!spec.mayBeEmpty)
            return refuse(range);
        r.ok = true;
        return r;
    }
    const QString notNumber = u"%1: %2 nie jest liczbą. Podaj %3 %4."_s.arg(field, quoted(t), what, rangeText(spec));

    bool negative = false;
    QString body = t;
    if (body.front() == u'-' || body.front() == QChar(0x2212)) {
        negative = true;
        body.remove(0, 1);
    } else if (body.front() == u'+') {
        body.remove(0, 1);
    }
    const qsizetype commas = body.count(u','), dots = body.count(u'.');
    QString intPart = body, frac;
    if (commas > 1)
        return refuse(notNumber);
    if (commas == 1 && dots > 0)
        return refuse(u"%1: w %2 są i kropka, i przecinek. Tysiące oddziel spacją, a część dziesiętną przecinkiem, np. 1 250,5."_s
                          .arg(field, quoted(t)));
    if (dots > 1) {
        // Only thousands are written with several dots: said back as they would read.
        const QString grouped = QString(body).replace(u'.', u' ');
        const QString digits = ungroup(grouped);
        if (digits.isEmpty())
            return refuse(notNumber);
        return refuse(u"%1: w %2 kropki oddzielają tysiące: %3. Wpisz %3 (tysiące oddzielone spacją) albo liczbę z przecinkiem."_s
                          .arg(field, quoted(t), shortest(QLocale::c().toDouble(digits))));
    }
    const qsizetype sep = commas == 1 ? body.indexOf(u',') : body.indexOf(u'.');
    if (sep >= 0) {
        intPart = body.left(sep);
        frac = body.mid(sep + 1);
    }
    if (dots == 1 && frac.size() == 3 && allDigits(frac) && intPart.size() >= 1 && intPart.size() <= 3
        && allDigits(intPart) && intPart.front() != u'0') {
        // "1.250": a thousand and a quarter, or one and a quarter; the farmer says which.
        const QString asThousands = shortest(QLocale::c().toDouble(intPart + frac));
        const QString asDecimal = shortest(QLocale::c().toDouble(intPart + u'.' + frac));
        return refuse(u"%1: %2 można czytać jako %3 albo jako %4. Wpisz %3 (tysiące oddzielone spacją) albo %4 (z przecinkiem)."_s
                          .arg(field, quoted(t), asThousands, asDecimal));
    }
    QString intDigits = ungroup(intPart);
    if (intDigits.isNull() && !intPart.isEmpty())
        return refuse(notNumber);
    if (!allDigits(frac) || (intDigits.isEmpty() && frac.isEmpty()))
        return refuse(notNumber);
    // Zeros at either end carry nothing.
    while (frac.endsWith(u'0'))
        frac.chop(1);
    while (intDigits.size() > 1 && intDigits.front() == u'0')
        intDigits.remove(0, 1);
    if (frac.size() > spec.decimals || intDigits.size() > 18)
        return refuse(range);
    double d = QLocale::c().toDouble((intDigits.isEmpty() ? u"0"_s : intDigits) + (frac.isEmpty() ? QString() : u'.' + frac));
    if (negative)
        d = -d;
    d += 0.0; // no negative zero
    if (!std::isfinite(d) || d < spec.min || d > spec.max)
        return refuse(range);
    r.ok = true;
    r.value = spec.kind == Kind::Whole ? QVariant(qlonglong(d)) : QVariant(d);
    return r;
}

namespace {

// Thousands set apart in a number written without them. A locale that leaves four-digit
// numbers whole (Polish: 1250, but 12 345) is followed; every group has three digits, the
// first one included, which the locale's own grouping does not always keep to.
QString grouped(QString t, const QLocale& loc)
{
    const QString g = loc.groupSeparator();
    qsizetype end = t.indexOf(loc.decimalPoint());
    if (end < 0)
        end = t.size();
    qsizetype begin = 0;
    while (begin < end && !t.at(begin).isDigit())
        ++begin;
    if (g.isEmpty() || end - begin < 4)
        return t;
    const bool fourGrouped = loc.toString(1000).contains(g);
    if (end - begin < (fourGrouped ? 4 : 5))
        return t;
    for (qsizetype at = end - 3; at > begin; at -= 3)
        t.insert(at, g);
    return t;
}

QLocale ungroupedLocale()
{
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
    return loc;
}

} // namespace

QString fixed(double v, int decimals, bool grouping)
{
    const QLocale loc = ungroupedLocale();
    const QString t = loc.toString(v, 'f', decimals);
    return grouping ? grouped(t, loc) : t;
}

QString shortest(double v, bool grouping)
{
    const QLocale loc = ungroupedLocale();
    const QString t = loc.toString(v, 'f', QLocale::FloatingPointShortest);
    return grouping ? grouped(t, loc) : t;
}

QString forEditing(const QVariant& v, int minDecimals)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // A box reads blanks between thousands, so only such a grouping is shown in it.
    const QString group = QLocale().groupSeparator();
    const bool grouping = group.size() == 1 && isBlank(group.front());
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return shortest(double(v.toLongLong()), grouping);
    case QMetaType::Double:
    case QMetaType::Float: {
        const QString all = shortest(v.toDouble(), grouping);
        const qsizetype point = all.indexOf(QLocale().decimalPoint());
        if (minDecimals > 0 && (point < 0 ? 0 : all.size() - point - 1) < minDecimals)
            return fixed(v.toDouble(), minDecimals, grouping);
        return all;
    }
    default:
        return v.toString();
    }
}

QString display(const QVariant& v, int decimals, const QString& unit)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const int id = v.metaType().id();
    if (id != QMetaType::Double && id != QMetaType::Float && id != QMetaType::LongLong && id != QMetaType::Int)
        return v.toString();
    QString t = fixed(v.toDouble(), decimals);
    if (!unit.isEmpty())
        t += u' ' + unit;
    return t;
}

} // namespace gz::num
