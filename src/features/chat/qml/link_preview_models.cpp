/*
 * Turns link data into what QML draws, and fetches the preview of the address being typed.
 * LinkPreviewsObject answers each call from its arguments, the account's repository and the
 * language. ComposerLinkModel keeps state: a new text or the attaching to a window leads to
 * follow(), which picks the first address, clears the old preview and starts a request whose
 * answer is told through changed(). That preview can then be handed to bar() as it is.
 */
#include "features/chat/qml/link_preview_models.h"

#include "base/qml_scope.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "l10n/language.h"
#include "text/message_markup.h"

#include <QJSValue>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Anything that is not a map, an invalid variant included, gives an empty object, so callers need
// no check of their own.
QJsonObject objectOf(const QVariant& value)
{
  // An object written in QML arrives as a script value.
  const QVariant v = value.metaType() == QMetaType::fromType<QJSValue>()
                         ? value.value<QJSValue>().toVariant()
                         : value;
  return v.typeId() == QMetaType::QVariantMap ? QJsonObject::fromVariantMap(v.toMap())
                                              : QJsonObject();
}

bool rightToLeft(const QString& text)
{
  return text::directionOf(text) == Qt::RightToLeft;
}

} // namespace

// ---- LinkPreviewsObject ----

LinkPreviewsObject::LinkPreviewsObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

LinkPreviewsObject* LinkPreviewsObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new LinkPreviewsObject(scopeOf(engine), engine);
}

chat::Resolve LinkPreviewsObject::resolve() const
{
  // The returned function may be called after the repository is gone, so it holds a guarded
  // pointer and tests it at each call.
  const QPointer<ChatRepository> guard(scope_.read(repositoryProvider).get());
  // Without a repository an address stays as it is.
  return [guard](const QString& link) { return guard ? guard->absolute(link) : link; };
}

QVariantMap LinkPreviewsObject::card(const QVariant& link, const QString&) const
{
  const chat::LinkCard c = chat::linkCard(objectOf(link), resolve());
  return {{u"url"_s, c.url},
          {u"siteName"_s, c.siteName},
          {u"title"_s, c.title},
          {u"description"_s, c.description},
          {u"image"_s, c.image},
          {u"big"_s, c.big},
          {u"ratio"_s, c.ratio},
          {u"descriptionLines"_s, c.descriptionLines},
          {u"siteRtl"_s, rightToLeft(c.siteName)},
          {u"titleRtl"_s, rightToLeft(c.title)},
          {u"descriptionRtl"_s, rightToLeft(c.description)}};
}

QVariantMap LinkPreviewsObject::bar(const QString& url, const QVariant& preview, bool loading,
                                    const QString&) const
{
  const QJsonObject p = objectOf(preview);
  // An empty object counts as no preview: an invalid variant from ComposerLinkModel::preview()
  // becomes {} in objectOf() and std::nullopt here.
  const chat::LinkBar b = chat::linkBar(url, p.isEmpty() ? std::nullopt : std::optional(p), loading,
                                        resolve(), scope_.read(languageProvider).s());
  return {{u"headline"_s, b.headline},
          {u"headlineRtl"_s, b.headlineRightToLeft},
          {u"detail"_s, b.detail},
          {u"detailRtl"_s, b.detailRightToLeft},
          {u"image"_s, b.image}};
}

double LinkPreviewsObject::bigHeight(double ratio, double available) const
{
  return chat::bigPictureHeight(ratio, available);
}

QString LinkPreviewsObject::firstLink(const QString& text) const
{
  return chat::firstLink(text).value_or(QString());
}

// ---- ComposerLinkModel ----

ComposerLinkModel::ComposerLinkModel(QObject* parent)
    : ScreenModel(parent)
{}

ComposerLinkModel::~ComposerLinkModel() = default;

void ComposerLinkModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // A text set before the window was there is fetched now.
  follow(true);
}

void ComposerLinkModel::setText(const QString& text)
{
  if (text_ == text)
    return;
  // Stored before the signal and before follow(), which reads the address from text_ and not from
  // an argument.
  text_ = text;
  emit textChanged();
  follow();
}

QVariant ComposerLinkModel::preview() const
{
  return preview_ ? QVariant(preview_->toVariantMap()) : QVariant();
}

void ComposerLinkModel::follow(bool again)
{
  const QString url = chat::firstLink(text_).value_or(QString());
  // Typing around an unchanged address fetches nothing: the url stays equal and the preview stays.
  // attach() passes again = true to get past this test.
  if (url == url_ && !again)
    return;
  url_ = url;
  preview_.reset();
  MessagesApi* api = scope_.read(messagesApiProvider);
  loading_ = !url_.isEmpty() && api;
  if (!loading_) {
    // No run() follows on this path, so an earlier request is superseded here; its late answer
    // does not belong to the now empty address.
    supersede();
    emit changed();
    return;
  }
  // Told before the request starts, so the bar shows the new address as loading and no longer the
  // old preview.
  emit changed();
  run([api, url, owner = QPointer<QObject>(this)] { return api->linkPreview(url, owner); },
      [this](const std::optional<QJsonObject>& preview) {
        // The answer may be empty when the request succeeds: loading ends and preview() gives an
        // invalid variant.
        preview_ = preview;
        loading_ = false;
        emit changed();
      },
      RunOptions{.busy = false,
                 // Without a preview the bar shows the address alone.
                 .failed = [this](const std::exception&) {
                   loading_ = false;
                   emit changed();
                 }});
}

void ComposerLinkModel::remove()
{
  // One address is remembered, not a list. After closing the bar of A, typing B shows a bar again,
  // and going back to A keeps it hidden until another address is closed.
  removed_ = url_;
  emit changed();
}

} // namespace quorel
