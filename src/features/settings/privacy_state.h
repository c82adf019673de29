#pragma once

// privacyProvider: the account's privacy record (GET /me/privacy) while a page shows it.
//
//   PrivacyNotifier& privacy = scope.read(privacyProvider);
//   watch_ = privacy.watch();                 // the first watch reads the record
//   connect(&privacy, &PrivacyNotifier::changed, ...);   // privacy.record()
//   privacy.invalidate();                     // read it again (a privacy page closed)
//
// The record is read when the first watch starts and dropped when the last one ends; a
// watched record is read again on invalidate(). The notifier is rebuilt with the repository:
// without one the record is empty at once and nothing is read. A failed read is the error
// state, whose record is empty.

#include "base/scope.h"
#include "net/api_error.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;

class PrivacyNotifier : public QObject
{
  Q_OBJECT
public:
  PrivacyNotifier(Scope& scope, ChatRepository* repo, QObject* parent = nullptr);
  ~PrivacyNotifier() override;

  /// A watch: held while a page shows the record. The first one starts the read; when the last
  /// one goes the record is dropped (and a read under way is cancelled).
  [[nodiscard]] std::shared_ptr<void> watch();
  int watchers() const { return watchers_; }

  /// The record; none while the first read runs, none again after a failure.
  const std::optional<QJsonObject>& value() const { return value_; }
  /// The record, or the empty map while loading and after a failure.
  QJsonObject record() const { return value_.value_or(QJsonObject()); }
  bool loading() const { return loading_; }
  /// Why the latest read failed; none after a success.
  const std::optional<ApiError>& error() const { return error_; }

  /// Reads the record again while it is watched (the shown one stays until the answer);
  /// unwatched, only forgets it.
  void invalidate();

signals:
  void changed();

private:
  void unwatch();
  void fetch();
  QCoro::Task<> read(quint64 mine);

  Scope& scope_;
  QPointer<ChatRepository> repo_;
  int watchers_ = 0;
  bool loading_ = false;
  std::optional<QJsonObject> value_;
  std::optional<ApiError> error_;
  /// The newest read: an older one's answer is dropped.
  quint64 started_ = 0;
  /// The owner of the read under way: deleting it cancels the request.
  QPointer<QObject> request_;
};

extern const Provider<PrivacyNotifier> privacyProvider;

} // namespace quorel
