#pragma once

// Link previews for QML. The singleton `LinkPreviews` (module Quorel.Features.Chat) gives what
// the card of a message and the composer's bar show (features/chat/link_preview.h), with the
// account's repository making server-relative pictures absolute; `ComposerLinkModel` follows the
// text being written and fetches the preview of its first address.
//
//   readonly property var card: LinkPreviews.card(link, S.localeName)
//   ComposerLinkModel { id: links; text: field.text }
//   ComposerLinkBar { visible: links.shown; url: links.url; preview: links.preview
//                     loading: links.loading; onRemove: links.remove() }

#include "base/screen_model.h"
#include "features/chat/link_preview.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class LinkPreviewsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(LinkPreviews)
  QML_SINGLETON

public:
  explicit LinkPreviewsObject(Scope& scope, QObject* parent = nullptr);
  static LinkPreviewsObject* create(QQmlEngine* engine, QJSEngine*);

  /// {url, siteName, title, description, image, big, ratio, descriptionLines, siteRtl,
  /// titleRtl, descriptionRtl} of a message's `link` object. The language's name is passed
  /// only so that a binding is evaluated again when it changes.
  Q_INVOKABLE QVariantMap card(const QVariant& link, const QString& localeName = {}) const;
  /// {headline, headlineRtl, detail, detailRtl, image} of the composer's bar.
  Q_INVOKABLE QVariantMap bar(const QString& url, const QVariant& preview, bool loading,
                              const QString& localeName = {}) const;
  /// The height of a big picture `available` wide at `ratio` (at most 200).
  Q_INVOKABLE double bigHeight(double ratio, double available) const;
  /// The first web address of `text`, "" for none.
  Q_INVOKABLE QString firstLink(const QString& text) const;

private:
  chat::Resolve resolve() const;

  Scope& scope_;
};

class ComposerLinkModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The text being written.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// Its first web address, "" for none.
  Q_PROPERTY(QString url READ url NOTIFY changed)
  /// The preview of `url` is being fetched.
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  /// The fetched preview, or null (none yet, or the server has none).
  Q_PROPERTY(QVariant preview READ preview NOTIFY changed)
  /// The bar is shown: there is an address and the user did not close its bar.
  Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
  explicit ComposerLinkModel(QObject* parent = nullptr);
  ~ComposerLinkModel() override;

  void attach(Scope& scope) override;

  QString text() const { return text_; }
  void setText(const QString& text);
  QString url() const { return url_; }
  bool loading() const { return loading_; }
  QVariant preview() const;
  bool shown() const { return !url_.isEmpty() && url_ != removed_; }

  /// The bar's close button: the message goes without a preview of this address.
  Q_INVOKABLE void remove();

signals:
  void textChanged();

private:
  void follow(bool again = false);

  QString text_;
  QString url_;
  QString removed_;
  bool loading_ = false;
  std::optional<QJsonObject> preview_;
};

} // namespace quorel
