#pragma once

#include <QException>
#include <QString>

#include <exception>

namespace quorel::db {

/// The error of a failed database operation. It crosses from the database worker to the
/// caller inside the operation's future, so it is a QException.
class DbError : public QException
{
public:
  enum class Kind
  {
    Data,       ///< a row failed the insert check, or a stored row breaks the schema
    Constraint, ///< SQLite refused the write (key, NOT NULL or CHECK constraint)
    Corrupt,    ///< the file is not a database or is damaged
    Full,       ///< the disk or the database is full
    Io,         ///< the file or its folder cannot be opened, read or written
    Busy,       ///< another connection held the lock for longer than the busy timeout
    Closed,     ///< the database was closed before the statement ran
    Misuse,     ///< a programming error: SQLite was called in a way it does not allow
    Sql,        ///< any other SQLite failure, or an unexpected failure of a job
  };

  DbError(Kind kind, QString message, int sqliteCode = 0);

  Kind kind() const { return kind_; }
  const QString& message() const { return message_; }
  /// SQLite's extended result code, or 0 when the error did not come from SQLite.
  int sqliteCode() const { return sqliteCode_; }

  const char* what() const noexcept override { return utf8_.constData(); }
  void raise() const override { throw *this; }
  DbError* clone() const override { return new DbError(*this); }

  /// Maps an SQLite result code to an error kind.
  static Kind kindOf(int sqliteCode);
  /// The exception `error` as a DbError: itself, or a Sql error carrying what() of any other
  /// exception.
  static DbError from(const std::exception_ptr& error);

private:
  Kind kind_;
  QString message_;
  int sqliteCode_;
  QByteArray utf8_;
};

} // namespace quorel::db
