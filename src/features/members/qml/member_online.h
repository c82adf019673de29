#pragma once

// Whether one person shows as online: the local users row of `userId`, followed while the item
// lives (a member row watches only while it is made, so a long list watches what is on screen).
//
//   MemberOnline { id: dot; userId: row.userId }
//   Avatar { online: !row.isBot && dot.online }

#include "base/scope_link.h"
#include "store/records.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

class MemberOnline : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(double userId READ userIdValue WRITE setUserIdValue NOTIFY userIdChanged)
  Q_PROPERTY(bool online READ online NOTIFY onlineChanged)

public:
  explicit MemberOnline(QObject* parent = nullptr);
  ~MemberOnline() override;

  /// Binds it to a window's scope (tests; QML finds its own).
  void attach(Scope& scope);

  double userIdValue() const { return double(userId_); }
  void setUserIdValue(double v);
  bool online() const { return online_; }

  void classBegin() override {}
  void componentComplete() override;

signals:
  void userIdChanged();
  void onlineChanged();

private:
  void follow();
  void setOnline(bool online);

  ScopeLink scope_;
  qint64 userId_ = 0;
  bool online_ = false;
  std::shared_ptr<Watched<std::optional<db::User>>> row_;
  std::unique_ptr<QObject> subscription_;
};

} // namespace quorel
