/*
 * Shows a CSV file in a read-only grid, with its first line as column headings. The single button
 * opens a file or, when one is open, closes it, and its text follows that state. Each line is
 * split on its own, so quoting starts afresh on every line.
 */
#include "map/ftest.h"
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Ttest* test = nullptr;

namespace {
// One CSV line: fields separated by ';' or ',', double quotes around a field allowed.
QStringList splitCsv(const QString& line, QChar sep)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one character: "a""b" becomes a"b. This
            // test must precede the next one, which would take the first of the pair as the end of
            // the quoting.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cur += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == sep) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no separator behind it. So "a;b;" gives three fields, the last one empty,
    // and an empty line gives one empty field.
    out << cur;
    return out;
}
} // namespace

Ttest::Ttest(QWidget* parent) : gz::ModalWindow(parent)
{
    setObjectName(u"test"_s);
    setWindowTitle(u"test"_s);
    auto* v = new QVBoxLayout(this);
    m_button = gz::makeButton(this, u"Otwórz plik"_s, u"Button1"_s, [this] { Button1Click(); });
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"DBAdvGrid1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(m_button, 0, Qt::AlignLeft);
    v->addWidget(m_grid, 1);
    resize(640, 420);
}

void Ttest::Button1Click()
{
    if (isFileOpen()) {
        closeFile();
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, u"Otwórz plik"_s, QString(), u"Pliki CSV (*.csv);;Wszystkie pliki (*)"_s);
    // A cancelled dialog returns an empty path.
    if (!path.isEmpty())
        openFile(path);
}

void Ttest::openFile(const QString& path)
{
    QFile f(path);
    // Thrown before the grid is touched, so a failed open leaves the window as it was.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(f.errorString().toStdString());
    QTextStream in(&f);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    // The first line decides for the whole file. Semicolon needs a strict majority: "a;b;c,d"
    // selects it, while a tie such as "a;b,c" falls to the comma.
    const QChar sep = !lines.isEmpty() && lines.first().count(u';') > lines.first().count(u',') ? u';' : u',';
    m_grid->clear();
    m_grid->setRowCount(0);
    if (!lines.isEmpty()) {
        // takeFirst removes the heading, so line r of the rest is grid row r.
        const QStringList header = splitCsv(lines.takeFirst(), sep);
        m_grid->setColumnCount(int(header.size()));
        m_grid->setHorizontalHeaderLabels(header);
        m_grid->setRowCount(int(lines.size()));
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = splitCsv(lines[r], sep);
            // The heading sets the width: with three headings, a line of five fields loses two,
            // and a line of two leaves the third cell without an item.
            for (int c = 0; c < cells.size() && c < header.size(); ++c)
                m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    m_path = path;
    m_button->setText(u"Zamknij plik"_s);
}

void Ttest::closeFile()
{
    m_grid->clear();
    // clear() empties the cells but keeps the grid's dimensions, so both counts are reset
    // separately.
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
    m_path.clear();
    m_button->setText(u"Otwórz plik"_s);
}
