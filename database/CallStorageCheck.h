#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Whether the desk can store the calls it records, asked once after login: a database file or program
// directory that cannot be written, or a call table that SQLite's quick check finds damaged, would
// otherwise lose every call without a word.
namespace CallStorageCheck {

extern const QString kReadOnly;
extern const QString kDamaged;
extern const QString kNotWritable;

// What was found, each as a text for the operator; empty when calls can be stored.
struct Problems
{
    QString writing; // the file or its directory cannot be written
    QString damage;  // the call table is damaged

    // In the order the operator is told them.
    QStringList texts() const;
};

// A database that is not open has been reported by its open already and gives no problem here.
Problems problems(QSqlDatabase db);

} // namespace CallStorageCheck
