#pragma once
#include "data/busy.h"
#include "data/dberror.h"
#include <QString>
#include <functional>

class QWidget;

namespace gz {

// Shows an error's text in a message box; the program goes on. `details` (SQLite's own
// text, for the log) goes into the box's detailed text.
void showError(QWidget* parent, const QString& text, const QString& details = QString());
// What the farmer is told of a data-layer error: a file another program holds locked or
// busy is said in plain words; any other error by its own text.
QString userText(const DbError& e);

// A message of the program's own, with "OK", over the window of `parent`.
enum class MessageIcon { None, Information, Warning };
void message(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
             const QString& objectName = QStringLiteral("messageBox"));

// A question with "Tak" and "Nie", "Nie" the default (Enter or Escape never does what
// cannot be undone); true when the farmer chose "Tak".
bool ask(QWidget* parent, const QString& text, const QString& objectName = QStringLiteral("questionBox"));

// While it lives, the data layer's work shows the wait cursor.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Busy::Hook m_previous;
};

// Every user action runs through here: a data-layer or other error is shown with its
// own text, and the user-interface loop goes on. Returns false when an error was shown.
template <typename F>
bool guarded(QWidget* parent, F&& f)
{
    try {
        BusyCursor busy;
        std::forward<F>(f)();
        return true;
    } catch (const DbError& e) {
        const QString text = userText(e);
        showError(parent, text, text == e.text() ? QString() : e.text());
    } catch (const std::exception& e) {
        showError(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace gz
