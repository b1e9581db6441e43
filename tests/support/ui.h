#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QAbstractButton;
class QMessageBox;

namespace gz::test {

// Runs `step` on the next modal window once it is shown (its exec() has started).
// Steps chain: a step may itself open another modal window after scheduling the
// next step with onModal. Fails the test if no modal window turns up in time.
void onModal(std::function<void(QWidget* modal)> step, int timeoutMs = 5000);

// The modal window on top now, or nullptr.
QWidget* activeModal();

// A button inside w found by object name or by its caption (exact text, '&' ignored).
QAbstractButton* button(QWidget* w, const QString& nameOrCaption);
// Clicks it with the mouse, as a user would.
void click(QWidget* w, const QString& nameOrCaption);
// Focuses the child widget named `objectName` and types `text` into it (after
// selecting what was there, so the text replaces it).
void type(QWidget* w, const QString& objectName, const QString& text);

// Runs `action`; each message box that appears meanwhile is closed, and the texts of
// those boxes are returned.
QStringList messagesWhile(const std::function<void()>& action);

} // namespace gz::test
