#pragma once
#include <QString>
#include <QByteArray>
#include <exception>

namespace gz {

// The one error the data layer raises. The text is SQLite's own where SQLite
// refused; windows show it as it is.
class DbError : public std::exception
{
public:
    explicit DbError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace gz
