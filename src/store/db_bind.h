#pragma once

// Binding a record's fields to SQLite statements by their C++ type: shared by the connection's
// statements and its typed writes.

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

namespace quorel::db {

inline void bindTyped(sqlite3_stmt* s, int i, qint64 v)
{
  sqlite3_bind_int64(s, i, v);
}
inline void bindTyped(sqlite3_stmt* s, int i, bool v)
{
  sqlite3_bind_int64(s, i, v ? 1 : 0);
}
inline void bindTyped(sqlite3_stmt* s, int i, const QString& v)
{
  const QByteArray utf8 = v.toUtf8();
  sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
inline void bindTyped(sqlite3_stmt* s, int i, const QDateTime& v)
{
  // Whole seconds: the sub-second part is dropped.
  if (v.isValid())
    sqlite3_bind_int64(s, i, v.toSecsSinceEpoch());
  else
    sqlite3_bind_null(s, i);
}

} // namespace quorel::db
