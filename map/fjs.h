#pragma once
#include "common/windows.h"
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

class QPlainTextEdit;

namespace gz {

// Colours JavaScript: keywords, numbers, strings and comments (also across lines).
class JsHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit JsHighlighter(QTextDocument* doc);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    std::vector<Rule> m_rules;
    QTextCharFormat m_comment;
};

} // namespace gz

// "js": a script editor holding a sample map script; no command of the program shows it.
class Tjs : public gz::ModalWindow
{
    Q_OBJECT
public:
    explicit Tjs(QWidget* parent = nullptr);
    static QString sampleScript();
    QPlainTextEdit* editor() const { return m_editor; }
    gz::JsHighlighter* highlighter() const { return m_highlighter; }

private:
    QPlainTextEdit* m_editor;
    gz::JsHighlighter* m_highlighter;
};

extern Tjs* js;
