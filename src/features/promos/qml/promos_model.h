#pragma once

// The promotions' view model (module Quorel.Features.Promos) over the window's PromosNotifier:
// the banner strip and the popup queue of the home screen, and the link action they share.
//
//   PromosModel { id: promos }
//   Repeater { model: promos.banners ... }     // maps with the promotion's wire names
//   promos.openLink(id)                        // "click", then the app's own path or the browser
//   promos.dismiss(id)                         // closed for this run ("dismiss" unless reshow)
//   const popup = promos.takePopup()           // next popup to show (reports "view"), or null
//   promos.popupClosed(id)                     // after its dialog closed
//
// Banners report "view" once per id for the view's lifetime; each popup shows once per process.

#include "features/promos/promos.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PromosModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QVariantList banners READ banners NOTIFY changed)
  /// Popups not yet shown in this process are waiting.
  Q_PROPERTY(bool popupsWaiting READ popupsWaiting NOTIFY changed)

public:
  explicit PromosModel(QObject* parent = nullptr);
  ~PromosModel() override;

  void attach(Scope& scope);
  void classBegin() override {}
  void componentComplete() override;

  QVariantList banners() const { return banners_; }
  bool popupsWaiting() const;

  Q_INVOKABLE void openLink(qint64 id);
  Q_INVOKABLE void dismiss(qint64 id);
  Q_INVOKABLE QVariant takePopup();
  Q_INVOKABLE void popupClosed(qint64 id);

  /// Forgets which popups this process has shown (tests).
  static void resetShownPopups();

signals:
  void changed();
  /// An in-app address to go to (replacing the current one).
  void navigate(const QString& path);

private:
  void update();
  std::optional<Promo> find(qint64 id) const;

  QPointer<PromosNotifier> promos_;
  QVariantList banners_;
  QSet<qint64> reported_;
};

} // namespace quorel
