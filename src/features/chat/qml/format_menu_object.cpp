/*
 * Serves the composer's format menu to QML as one object per engine, turning the answers of the
 * chat formatting functions into lists, maps and strings that a script can read. A caller asks for
 * the entries of a selection, wraps that selection with the marks of the chosen entry, or passes a
 * dialog's answer through the link methods. Nothing is kept between calls except the scope, from
 * which the language is read each time.
 */
#include "features/chat/qml/format_menu_object.h"

#include "base/qml_scope.h"
#include "features/chat/format_menu.h"
#include "l10n/language.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

FormatMenuObject::FormatMenuObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

FormatMenuObject* FormatMenuObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine is the parent, so the object is destroyed with it.
  return new FormatMenuObject(scopeOf(engine), engine);
}

bool FormatMenuObject::fa() const
{
  // Read at each call, since the class has no signal for a language change: labels already handed
  // out stay in the old language until QML asks again.
  return scope_.read(languageProvider).isFa();
}

QVariantList FormatMenuObject::entries(const QString& text, int start, int end) const
{
  QVariantList out;
  if (!chat::offersFormatting(text, start, end))
    return out;
  const bool link = chat::offersLink(text, start, end);
  for (const chat::FormatEntry& entry : chat::formatEntries()) {
    const bool isLink = entry.key == u"link";
    // A selection can take the marks and still not the link, so only this entry is left out and
    // the others keep their order.
    if (isLink && !link)
      continue;
    out.append(QVariantMap{{u"key"_s, entry.key},
                           {u"label"_s, chat::formatLabel(entry.key, fa())},
                           {u"icon"_s, entry.icon},
                           {u"mark"_s, entry.mark},
                           {u"group"_s, isLink ? 2 : 1}});
  }
  return out;
}

QString FormatMenuObject::label(const QString& key) const
{
  return chat::formatLabel(key, fa());
}

QVariantMap FormatMenuObject::wrap(const QString& text, int start, int end, const QString& before,
                                   const QString& after) const
{
  const std::optional<chat::Wrapped> w = chat::wrapSelection(text, start, end, before, after);
  // An empty map tells the caller that nothing was wrapped, so the field's text must be left
  // alone.
  if (!w)
    return {};
  return {{u"text"_s, w->text}, {u"start"_s, w->selectionStart}, {u"end"_s, w->selectionEnd}};
}

QString FormatMenuObject::linkAddress(const QVariant& answer) const
{
  // No answer (the dialog was dismissed) counts as an empty one.
  if (answer.typeId() != QMetaType::QString)
    return {};
  // A refused address and a dismissed dialog both come out as "", so the caller has one case to
  // test.
  return chat::linkAddress(answer.toString()).value_or(QString());
}

QString FormatMenuObject::linkAfter(const QString& address) const
{
  return chat::linkAfter(address);
}

} // namespace quorel
