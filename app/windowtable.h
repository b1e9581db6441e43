#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace gz {

// One window of the program: created once at start, hidden, as a child of the main window.
struct WindowEntry {
    QString name;                        // its global instance's name
    QWidget* (*create)(QWidget* parent); // creates it and sets its global
    void (*forget)();                    // clears its global (the window goes with its parent)
    void (*destroy)();                   // deletes it and clears its global
    QStringList commands;                // the menu commands (action names) that show it
    // Creates the window, named after its global instance.
    QWidget* make(QWidget* parent) const;
};

// The program's windows after the main window, in the order they are created.
const std::vector<WindowEntry>& programWindows();
const WindowEntry* findWindow(const QString& name);
// Whether a menu command has a window to show (or needs none).
bool commandAvailable(const QString& actionName);

} // namespace gz
