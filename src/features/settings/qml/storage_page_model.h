#pragma once

// The storage page: the account's quota on the server (GET /me/usage, once, when signed in) and
// what the application keeps on this device (measured when the page opens and after each
// clear), with the two clears.
//
//   StoragePageModel { id: vm }
//   ListItem { trailing: Text { text: vm.mediaSize } }     // "…" while measuring or clearing
//   ListItem { disabled: !vm.canClear
//              onTapped: Nav.confirm(...).then(yes => { if (yes && vm) vm.clear(true) }) }
//
// The device section does not wait for the server: signed out or offline it still shows and can
// be cleared. A clear shows "…" until the measurement after it; then "Cleared". A clear that
// fails shows nothing and measures nothing. Answers that come after the page has gone are
// dropped.

#include "base/screen_model.h"
#include "chat/api/account_api.h"
#include "features/settings/disk_usage.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class StoragePageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  // The device.
  Q_PROPERTY(QString mediaSize READ mediaSize NOTIFY changed)
  Q_PROPERTY(QString chatsSize READ chatsSize NOTIFY changed)
  /// The media size at the end of "Clear media cache": "" while unknown or 0.
  Q_PROPERTY(QString clearMediaSize READ clearMediaSize NOTIFY changed)
  /// Both clear rows work: a measurement exists and no clear or measurement runs.
  Q_PROPERTY(bool canClear READ canClear NOTIFY changed)
  Q_PROPERTY(bool clearing READ clearing NOTIFY changed)
  // The server.
  Q_PROPERTY(bool usageLoaded READ usageLoaded NOTIFY changed)
  Q_PROPERTY(qreal ringFraction READ ringFraction NOTIFY changed)
  Q_PROPERTY(bool ringDanger READ ringDanger NOTIFY changed)
  Q_PROPERTY(QString usedSize READ usedSize NOTIFY changed)
  Q_PROPERTY(QString limitLine READ limitLine NOTIFY changed)
  Q_PROPERTY(QString largestFile READ largestFile NOTIFY changed)
  Q_PROPERTY(QString membersLimit READ membersLimit NOTIFY changed)
  Q_PROPERTY(QString roomsLine READ roomsLine NOTIFY changed)

public:
  explicit StoragePageModel(QObject* parent = nullptr);
  ~StoragePageModel() override;

  void attach(Scope& scope) override;

  QString mediaSize() const;
  QString chatsSize() const;
  QString clearMediaSize() const;
  bool canClear() const { return device_.has_value() && !clearing_ && !measuring_; }
  bool clearing() const { return clearing_; }
  bool usageLoaded() const { return usage_.has_value(); }
  qreal ringFraction() const;
  bool ringDanger() const;
  QString usedSize() const;
  QString limitLine() const;
  QString largestFile() const;
  QString membersLimit() const;
  QString roomsLine() const;

  /// Clears the media cache (`media`) or the local copy of the chats, after the view's
  /// confirmation.
  Q_INVOKABLE void clear(bool media);

  /// The last measurement (tests).
  std::optional<DiskUsage> device() const { return device_; }
  std::optional<Usage> usage() const { return usage_; }

private:
  void loadUsage();
  /// Measures; `then` runs once the result is in.
  void measure(std::function<void()> then = {});
  void endClear();
  QString deviceText(qint64 bytes) const;

  std::optional<Usage> usage_;
  std::optional<DiskUsage> device_;
  bool measuring_ = false;
  bool clearing_ = false;
};

} // namespace quorel
