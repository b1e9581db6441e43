#include "documents/ksefcheck.h"
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace gz::ksef {

namespace {

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// "1 cyfrę", "2 cyfry", "5 cyfr", "12 cyfr", "22 cyfry": the Polish plural of "cyfra".
QString digitsWord(qsizetype n)
{
    if (n == 1)
        return u"1 cyfrę"_s;
    const qsizetype last = n % 10, tens = n % 100;
    const bool few = last >= 2 && last <= 4 && !(tens >= 12 && tens <= 14);
    return QString::number(n) + (few ? u" cyfry"_s : u" cyfr"_s);
}

// A number that is not all digits, or not as long as it must be.
QString shapeProblem(const QString& digits, qsizetype length)
{
    if (digits.isEmpty())
        return u"jest pusty"_s;
    if (!allDigits(digits))
        return u"zawiera znaki inne niż cyfry"_s;
    if (digits.size() != length)
        return u"ma "_s + digitsWord(digits.size());
    return {};
}

} // namespace

QString digitsOf(const QString& typed)
{
    QString s = typed;
    s.remove(QRegularExpression(u"[\\s\\-]"_s));
    if (s.startsWith(u"PL"_s, Qt::CaseInsensitive))
        s.remove(0, 2);
    return s;
}

QString nipProblem(const QString& digits)
{
    if (QString shape = shapeProblem(digits, 10); !shape.isEmpty())
        return shape;
    static const int weights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += weights[i] * digits[i].digitValue();
    const int check = sum % 11;
    if (check == 10 || check != digits[9].digitValue())
        return u"ma błędną cyfrę kontrolną"_s;
    // The tax office code leads: it never begins with 0 and never ends in "00".
    if (digits[0] == u'0' || (digits[1] == u'0' && digits[2] == u'0'))
        return u"nie zaczyna się od kodu urzędu skarbowego"_s;
    return {};
}

QString peselProblem(const QString& digits)
{
    if (QString shape = shapeProblem(digits, 11); !shape.isEmpty())
        return shape;
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * digits[i].digitValue();
    if ((10 - sum % 10) % 10 != digits[10].digitValue())
        return u"ma błędną cyfrę kontrolną"_s;
    return {};
}

bool startsWithPostcode(const QString& kodAndTown)
{
    static const QRegularExpression code(u"^\\s*\\d{2}-\\d{3}(\\s|$)"_s);
    return code.match(kodAndTown).hasMatch();
}

} // namespace gz::ksef
