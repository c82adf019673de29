#pragma once

// The feed's helpers for views anywhere in a window: the singleton `Feed` of module
// Quorel.Features.Feed. A media row's layout and steps, and a quoted post's card and tap (the
// chat's bubbles show quoted posts too).
//
//   import Quorel.Features.Feed
//   const row = Feed.mediaRow([1.5, 1.5], 500)      // {height, widths, end}
//   flick.contentX = Feed.nextOffset(row.widths, 500, flick.contentX)
//   const q = Feed.quote(meta.quote)                 // {name, body, thumb, preview, video}
//   onTapped: Feed.openQuote(meta.quote)

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Scope;

class FeedObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Feed)
  QML_SINGLETON

public:
  explicit FeedObject(Scope& scope, QObject* parent = nullptr);
  static FeedObject* create(QQmlEngine* engine, QJSEngine*);

  /// Several cells of `ratios` in `width`: {height, widths, end} (end: how far it scrolls).
  Q_INVOKABLE QVariantMap mediaRow(const QVariantList& ratios, double width) const;
  /// A lone cell's height.
  Q_INVOKABLE double loneHeight(double ratio, double width) const;
  /// Where Next and Previous scroll the row of `widths` in `width` from `offset`.
  Q_INVOKABLE double nextOffset(const QVariantList& widths, double width, double offset) const;
  Q_INVOKABLE double previousOffset(const QVariantList& widths, double width, double offset) const;

  /// What a quoted post's card shows: {name, body, media, thumb (the sized "s" picture or ""),
  /// preview, video, tappable}; names and bodies as sent, drawn as plain text.
  Q_INVOKABLE QVariantMap quote(const QVariant& quote) const;
  /// A tap on a quoted post: its page (its code learned), else its room's profile, else nothing.
  Q_INVOKABLE void openQuote(const QVariant& quote) const;
  /// A room's profile page.
  Q_INVOKABLE void openRoomProfile(double roomId) const;
  /// The post composer, which chooses its target (the "New post" entries).
  Q_INVOKABLE void openComposer(QObject* context) const;

  /// Where the comments sheet goes at the end of a drag of its handle at `size` with the
  /// vertical `velocity` (px/s, negative upwards): {size, closes, full}.
  Q_INVOKABLE QVariantMap settleSheet(double size, double velocity) const;
  /// Where a tap on the sheet's handle takes it: {size, closes, full}.
  Q_INVOKABLE QVariantMap tapSheetHandle(double size) const;

private:
  Scope& scope_;
};

} // namespace quorel
