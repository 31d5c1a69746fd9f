#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <functional>
#include <span>

// Reads the rows of one select as texts straight from SQLite's own UTF-16 buffers, on the program's
// Qt connection. For a long list that is shown as it is read this saves the copy into a variant per
// value that the Qt driver makes, which costs more than SQLite's whole read. Values are bound as
// parameters (texts, whole numbers, NULL); a NULL reads as the empty text.
class SqliteTextRows
{
public:
    using Header = std::function<void(const QStringList& columnNames)>;
    // The views are valid only during the call.
    using Row = std::function<void(std::span<const QStringView> values)>;

    // Runs `statement`; header is called once before the first row. False when the connection is not
    // an open SQLite connection or the statement failed to prepare, bind or run; lastError() says why.
    bool read(const QSqlDatabase& database, const QString& statement, const QVariantList& values,
              const Header& header, const Row& row);

    QString lastError() const { return m_lastError; }

private:
    QString m_lastError;
};
