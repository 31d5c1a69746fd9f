#pragma once

#include <QSqlDatabase>

// Makes sure of the call log's two tables after a correct login. A table that exists is never dropped
// or rebuilt, so neither a lost table nor a failed look-up can cost the stored calls.
namespace CallTables {

enum class Outcome
{
    Present, // both tables were there; nothing shown
    Created, // the missing table(s) made; "初始建表成功" or "建表成功！" shown
    Failed,  // the look-up or a creation failed; reported, nothing changed
};

Outcome ensure(QSqlDatabase db);

} // namespace CallTables
