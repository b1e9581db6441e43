#include "farm/frosl.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace gz::rosl {

namespace {

// Windows-1250, bytes 0x80..0xFF. The five bytes the code page leaves undefined map to
// the control characters of the same number, as Windows itself maps them.
constexpr char16_t kCp1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

QString decodeWindows1250(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        s += b < 0x80 ? QChar(char16_t(b)) : QChar(kCp1250[b - 0x80]);
    }
    return s;
}

bool isIndent(QChar c)
{
    return c == u'\t' || c == u' ';
}

} // namespace

QString decodeTreeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8).decode(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return decodeWindows1250(bytes);
}

QByteArray encodeWindows1250(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (int i = 0; i < 128; ++i) {
            if (kCp1250[i] == u) {
                b = char(0x80 + i);
                break;
            }
        }
        out += b;
    }
    return out;
}

std::vector<TreeLine> parseTreeLines(const QString& text)
{
    std::vector<TreeLine> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype depth = 0;
        while (start + depth < end && isIndent(text[start + depth]))
            ++depth;
        if (start + depth < end)
            lines.push_back({int(depth), text.mid(start + depth, end - start - depth)});
        // one line break: CR LF, LF or CR
        if (end < n && text[end] == u'\r') {
            ++end;
            if (end < n && text[end] == u'\n')
                ++end;
        } else if (end < n) {
            ++end;
        }
        start = end;
    }
    return lines;
}

QString formatTreeLines(const std::vector<TreeLine>& lines)
{
    QString s;
    for (const TreeLine& l : lines) {
        s += QString(l.depth, u'\t');
        s += l.text;
        s += u"\r\n"_s;
    }
    return s;
}

std::vector<TreeLine> readTreeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error((u"Nie można otworzyć pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path),
                                                                               f.errorString()))
                                     .toStdString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error((u"Nie można odczytać pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path),
                                                                               f.errorString()))
                                     .toStdString());
    return parseTreeLines(decodeTreeFile(bytes));
}

void writeTreeFile(const QString& path, const std::vector<TreeLine>& lines)
{
    // Written aside and then put in place, so a failed save leaves the old file whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(encodeWindows1250(formatTreeLines(lines))) < 0 || !f.commit())
        throw std::runtime_error((u"Nie można zapisać pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(path),
                                                                              f.errorString()))
                                     .toStdString());
}

} // namespace gz::rosl
