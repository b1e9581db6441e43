#pragma once
#include "common/windows.h"

class QPushButton;
class QTableWidget;

// A window for looking through a CSV file in a grid; no command of the program shows it.
class Ttest : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Ttest(QWidget* parent = nullptr);
    // Opens the file (or, when one is open, closes it and clears the grid).
    void Button1Click();
    void openFile(const QString& path);
    void closeFile();
    bool isFileOpen() const { return !m_path.isEmpty(); }
    QTableWidget* grid() const { return m_grid; }

private:
    QTableWidget* m_grid;
    QPushButton* m_button;
    QString m_path;
};

extern Ttest* test;
