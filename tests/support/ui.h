#pragma once
#include <QString>
#include <QStringList>
#include <QList>
#include <functional>
#include <utility>

class QWidget;
class QAbstractButton;
class QMessageBox;
class QAbstractItemView;
class QHBoxLayout;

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
// selecting what was there, so the text replaces it; an empty text erases it).
void type(QWidget* w, const QString& objectName, const QString& text);

// The field a label announces (its buddy), found by the label's exact text, or nullptr.
QWidget* fieldByLabel(QWidget* w, const QString& label);
// Types into the field found by its label, as `type` does.
void typeInto(QWidget* w, const QString& label, const QString& text);
// A grid of a window not opened yet has no rows in its views: this binds them.
void bindGrid(QAbstractItemView* grid);
template <class Grid> Grid* bound(Grid* grid)
{
    bindGrid(grid);
    return grid;
}
// Clicks a grid's row (its first data column) with the mouse, as the farmer picks a row.
void clickRow(QAbstractItemView* grid, int row);

// What a grid shows: the texts of one column (the first data column by default), and
// the headers of the data columns; column 0 is the row marker.
QStringList column(QAbstractItemView* grid, int col = 1);
QStringList headers(QAbstractItemView* grid);
// The captions of a button bar's buttons that are not hidden, in order.
QStringList shownButtons(QHBoxLayout* bar);
// Of the (caption, object name) pairs, the names of those that are not a shown button of
// w with that caption; empty when all are.
QStringList wrongButtons(QWidget* w, const QList<std::pair<QString, QString>>& captionsAndNames);

// A caption as the farmer reads it: without the "&" that marks its Alt key ("&&" is an "&").
QString plainCaption(const QString& caption);
// The Alt key a caption marks, lower case; a null character when it marks none.
QChar mnemonic(const QString& caption);

// Runs `action`; each message box that appears meanwhile is closed, and the texts of
// those boxes are returned.
QStringList messagesWhile(const std::function<void()>& action);

} // namespace gz::test
