#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// The plant tree file "rdata": one node per line, its depth given by the tab or blank
// characters that start the line. The file is kept in the Polish 8-bit code page
// (Windows-1250); a file that starts with a byte-order mark is read as UTF-8 or UTF-16.
namespace gz::rosl {

struct TreeLine {
    int depth = 0;
    QString text;
};

// The text of the file's bytes, by its byte-order mark or else as Windows-1250.
QString decodeTreeFile(const QByteArray& bytes);
// Windows-1250 bytes of the text; a character the code page lacks becomes '?'.
QByteArray encodeWindows1250(const QString& text);

// The node lines of the text. Lines end with CR LF (a lone LF or CR is taken as well);
// a line holding nothing but tabs and blanks is no node and is skipped.
std::vector<TreeLine> parseTreeLines(const QString& text);
// The file text of the nodes: depth tabs, the text, CR LF.
QString formatTreeLines(const std::vector<TreeLine>& lines);

// Reads and decodes the file; throws std::runtime_error with the reason if it cannot.
std::vector<TreeLine> readTreeFile(const QString& path);
// Creates or overwrites the file in Windows-1250; throws std::runtime_error on failure.
void writeTreeFile(const QString& path, const std::vector<TreeLine>& lines);

} // namespace gz::rosl
