/*
 * Shows a sample script in an editable, unwrapped text box and colours it as JavaScript. Qt calls
 * highlightBlock for a line whenever it needs colouring; the rules run first, then block comments
 * are painted over them. The block state carries an open comment from one line to the next.
 */
#include "map/fjs.h"
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Tjs* js = nullptr;

namespace gz {

JsHighlighter::JsHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc)
{
    QTextCharFormat keyword;
    keyword.setForeground(QColor(0x00, 0x00, 0x80));
    keyword.setFontWeight(QFont::Bold);
    QTextCharFormat number;
    number.setForeground(QColor(0x80, 0x00, 0x80));
    QTextCharFormat string;
    string.setForeground(QColor(0x00, 0x80, 0x00));
    m_comment.setForeground(QColor(0x80, 0x80, 0x80));
    m_comment.setFontItalic(true);
    // Order matters: a later format replaces an earlier one on the same characters, so a keyword
    // inside a string ends up green and not bold.
    m_rules = {
        {QRegularExpression(uR"(\b(?:break|case|catch|class|const|continue|default|delete|do|else|export|false|finally|for|function|if|import|in|instanceof|let|new|null|return|switch|this|throw|true|try|typeof|undefined|var|void|while|with)\b)"_s),
         keyword},
        {QRegularExpression(uR"(\b\d+(?:\.\d+)?\b)"_s), number},
        {QRegularExpression(uR"("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')"_s), string},
        {QRegularExpression(u"//[^\\n]*"_s), m_comment},
    };
}

void JsHighlighter::highlightBlock(const QString& text)
{
    for (const Rule& r : m_rules)
        for (auto it = r.pattern.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), r.format);
        }
    // Block comments may span lines: state 1 means the previous line ended inside one.
    setCurrentBlockState(0);
    // The first line has no predecessor and gets -1 here, so it never counts as continued.
    bool continued = previousBlockState() == 1;
    qsizetype start = continued ? 0 : text.indexOf(u"/*"_s);
    while (start >= 0) {
        const qsizetype end = text.indexOf(u"*/"_s, continued ? start : start + 2);
        continued = false;
        const qsizetype length = end < 0 ? text.size() - start : end - start + 2;
        // With no closer the comment takes the rest of the line. When the state of a line changes,
        // Qt colours the next line again, which carries the comment downwards.
        if (end < 0)
            setCurrentBlockState(1);
        setFormat(int(start), int(length), m_comment);
        start = end < 0 ? -1 : text.indexOf(u"/*"_s, start + length);
    }
}

} // namespace gz

Tjs::Tjs(QWidget* parent) : gz::ModalWindow(parent)
{
    setObjectName(u"js"_s);
    setWindowTitle(u"js"_s);
    auto* v = new QVBoxLayout(this);
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(u"Memo1"_s);
    m_editor->setAccessibleName(u"Skrypt"_s);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The document becomes the highlighter's parent and deletes it.
    m_highlighter = new gz::JsHighlighter(m_editor->document());
    m_editor->setPlainText(sampleScript());
    v->addWidget(m_editor);
    resize(640, 480);
}

QString Tjs::sampleScript()
{
    // The raw string ends at the first parenthesis followed by a double quote, so the script must
    // not contain that pair; its own strings use single quotes.
    return uR"(/* Obrysy działek na mapie gospodarstwa. */
var obrysy = {};

// Rysuje obrys działki w wybranym kolorze i przybliża mapę do niej.
function pokazDzialke(mapa, nr, punkty, kolor) {
  if (obrysy[nr]) {
    mapa.removeLayer(obrysy[nr]);
  }
  var obrys = L.polygon(punkty, { color: kolor || '#3366ff', weight: 2 });
  obrys.bindTooltip('Działka ' + nr);
  obrys.addTo(mapa);
  obrysy[nr] = obrys;
  mapa.fitBounds(obrys.getBounds());
  return obrys;
}

// Zwraca środek i przybliżenie widoku, do zapisania jako widok domyślny.
function widokMapy(mapa) {
  var srodek = mapa.getCenter();
  return { szerokosc: srodek.lat, dlugosc: srodek.lng, przyblizenie: mapa.getZoom() };
}
)"_s;
}
