#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

namespace gz {

// The one error the data layer raises. text() is for the user: SQLite's own message
// where SQLite refused, shown as it is. For logs and tests it also records which dataset
// was at work and the statement SQLite refused, where there was one.
class DbError : public std::exception
{
public:
    explicit DbError(QString text, QString statement = QString())
        : m_text(std::move(text)), m_statement(std::move(statement)), m_utf8(m_text.toUtf8())
    {
    }
    const QString& text() const noexcept { return m_text; }
    const QString& dataset() const noexcept { return m_dataset; }
    const QString& statement() const noexcept { return m_statement; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The innermost dataset that saw the error names it.
    DbError& inDataset(const QString& name)
    {
        if (m_dataset.isEmpty())
            m_dataset = name;
        return *this;
    }

private:
    QString m_text;
    QString m_dataset;
    QString m_statement;
    QByteArray m_utf8;
};

} // namespace gz
