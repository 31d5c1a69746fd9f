#pragma once

#include <QString>

// Makes a new pkdrm.sj: the account, unit and contact tables and the admin account (empty password), all
// in one transaction in a temporary file beside it, renamed into place only when everything has been
// written. A failed creation therefore never leaves a file that later counts as a database.
namespace DatabaseCreator {

// Creates `path` (the program's database file unless told otherwise). An existing file is never touched
// (false, nothing shown); a failure is reported through Prompt and leaves no file behind.
bool create(const QString& path);
bool create();

} // namespace DatabaseCreator
