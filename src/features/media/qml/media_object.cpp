/*
 * Exposes the viewer's rules to QML by forwarding to the functions in quorel::media and
 * translating what QML cannot hold: empty optionals become -1 or "", and scale states travel as
 * strings. It keeps no state besides the scope, which openAvatar needs to open the viewer.
 */
#include "features/media/qml/media_object.h"

#include "base/qml_scope.h"
#include "features/media/media_rules.h"
#include "features/media/media_viewer.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Zero, negative numbers and NaN all count as unknown, since NaN fails the comparison.
std::optional<double> known(double v)
{
  return v > 0 ? std::optional<double>(v) : std::nullopt;
}

} // namespace

MediaObject::MediaObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

MediaObject* MediaObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine becomes the parent, so the object is destroyed with it.
  return new MediaObject(scopeOf(engine), engine);
}

void MediaObject::openAvatar(QObject* caller, const QString& title, const QString& url) const
{
  if (url.isEmpty())
    return;
  // The returned task is not awaited: a QCoro task starts at once and runs on by itself.
  openAvatarViewer(scope_, QPointer<QObject>(caller), title, url);
}

double MediaObject::fitScale(QSizeF picture, QSizeF page) const
{
  return media::fitScale(picture, page);
}

double MediaObject::coverScale(QSizeF picture, QSizeF page) const
{
  return media::coverScale(picture, page);
}

double MediaObject::gestureMaximum(QSizeF picture, QSizeF page) const
{
  return media::gestureMaximum(picture, page);
}

double MediaObject::zoomBy(double scale, double base, double factor) const
{
  // A real result is at least the positive base, so -1 cannot be mistaken for a scale.
  return media::zoomBy(known(scale), known(base), factor).value_or(-1);
}

QString MediaObject::nextScaleState(const QString& state) const
{
  using media::ScaleState;
  // Text other than these three counts as "fit", so the next state is then "cover".
  const ScaleState from = state == u"cover"    ? ScaleState::cover
                          : state == u"actual" ? ScaleState::actual
                          : state == u"free"   ? ScaleState::free
                                               : ScaleState::fit;
  switch (media::nextScaleState(from)) {
  case ScaleState::cover:
    return u"cover"_s;
  case ScaleState::actual:
    return u"actual"_s;
  case ScaleState::free:
    return u"free"_s;
  case ScaleState::fit:
    break;
  }
  return u"fit"_s;
}

QString MediaObject::percent(double scale) const
{
  return media::percentText(known(scale));
}

double MediaObject::pictureRatio(const QVariantMap& attachment) const
{
  return media::pictureRatio(attachment);
}

} // namespace quorel
