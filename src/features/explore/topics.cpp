/*
 * Keeps the topic keys in one static list, from which the bar and the sorted choice take their
 * order, and looks labels up in a separate table.
 */
#include "features/explore/topics.h"

#include "l10n/s.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

// Built once on the first call; the reference stays valid afterwards.
const QStringList& topicKeys()
{
  static const QStringList keys{u"sports"_s, u"technology"_s, u"art"_s,       u"entertainment"_s,
                                u"gaming"_s, u"news"_s,       u"science"_s,   u"business"_s,
                                u"music"_s,  u"education"_s,  u"lifestyle"_s, u"religion"_s,
                                u"other"_s};
  return keys;
}

bool isTopicKey(const QString& key)
{
  return topicKeys().contains(key);
}

QString topicLabel(const S& s, const QString& key)
{
  struct Label
  {
    QStringView key;
    QStringView en;
    QStringView fa;
  };
  // Kept apart from topicKeys(): a key added only there would be labelled "All".
  static constexpr Label labels[] = {
      {u"sports", u"Sports", u"ورزش"},
      {u"technology", u"Technology", u"فناوری"},
      {u"art", u"Art", u"هنر"},
      {u"entertainment", u"Entertainment", u"سرگرمی"},
      {u"gaming", u"Gaming", u"بازی"},
      {u"news", u"News", u"خبر"},
      {u"science", u"Science", u"علم"},
      {u"business", u"Business", u"کسب‌وکار"},
      {u"music", u"Music", u"موسیقی"},
      {u"education", u"Education", u"آموزش"},
      {u"lifestyle", u"Lifestyle", u"سبک زندگی"},
      {u"religion", u"Religion", u"مذهبی"},
      {u"other", u"Other", u"سایر"},
  };
  for (const Label& l : labels) {
    if (l.key == key)
      return s.t(l.en.toString(), l.fa.toString());
  }
  return s.t(u"All"_s, u"همه"_s);
}

QStringList topicBarKeys(const QStringList& interests)
{
  QStringList keys{QString()};
  // Starting with the empty key in the set drops an empty interest, so the first chip stays
  // single: "", "art", "art" gives "", "art", then the other twelve.
  QSet<QString> taken{QString()};
  for (const QString& key : interests) {
    if (!taken.contains(key)) {
      taken.insert(key);
      keys.append(key);
    }
  }
  for (const QString& key : topicKeys()) {
    if (!taken.contains(key))
      keys.append(key);
  }
  return keys;
}

QStringList topicOrder(const QStringList& keys)
{
  QStringList out;
  // Walking the fixed list rather than `keys` sorts, drops unknown keys and collapses repeats in
  // one pass.
  for (const QString& key : topicKeys()) {
    if (keys.contains(key))
      out.append(key);
  }
  return out;
}

} // namespace quorel
