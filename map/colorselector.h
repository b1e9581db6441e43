#pragma once
#include <QColor>
#include <QToolButton>
#include <vector>

class QFrame;

namespace gz {

// A drop-down colour choice: "Automatycznie" across the top, a palette of 40 squares,
// and "Więcej" across the bottom for any other colour. Nothing is chosen at first.
class ColorSelector : public QToolButton
{
    Q_OBJECT
public:
    struct Swatch {
        QColor color;
        QString name; // spoken by screen readers and shown as the square's tip
    };
    static const std::vector<Swatch>& swatches();

    explicit ColorSelector(QWidget* parent = nullptr);

    // The chosen colour; invalid while none is chosen or "Automatycznie" is.
    QColor selectedColor() const { return m_color; }
    bool isAutomatic() const { return m_automatic; }
    void dropDown();
    QFrame* popup() const { return m_popup; }

signals:
    // A colour was chosen; an invalid colour means "Automatycznie".
    void selected(const QColor& color);

private:
    void choose(const QColor& color, bool automatic);
    void chooseOther();
    QFrame* m_popup;
    QColor m_color;
    bool m_automatic = false;
};

} // namespace gz
