#pragma once
#include <QString>
#include <QWidget>

namespace gz {

// The area where the map page would be shown. The program carries no web engine: the
// map page lives outside the program and no command shows the map, so the area only
// keeps the address it was asked to load and names it on screen.
class MapBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit MapBrowser(QWidget* parent = nullptr);
    void Navigate(const QString& address);
    QString LocationURL() const { return m_address; }

signals:
    void navigated(const QString& address);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_address;
};

} // namespace gz
