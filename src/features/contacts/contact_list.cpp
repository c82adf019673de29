/*
 * Builds the rows of the contacts page from raw contact objects and a search query. Each contact
 * gets a display name and is tested against the query; those that match get a heading letter and a
 * rank. One sort then puts accounts first and makes equal letters adjacent, and the final pass
 * relies on that order to place headings and fill the side index by looking only at the
 * neighbouring entry.
 */
#include "features/contacts/contact_list.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace quorel::contacts {

// ALEF WITH MADDA ABOVE, then the Persian alphabet from ALEF to FARSI YEH, by code point (the
// letters side by side would read as one word).
static constexpr char16_t kLetters[] = {
    0x0622, 0x0627, 0x0628, 0x067E, 0x062A, 0x062B, 0x062C, 0x0686, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0698, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, 0x0638, 0x0639,
    0x063A, 0x0641, 0x0642, 0x06A9, 0x06AF, 0x0644, 0x0645, 0x0646, 0x0648, 0x0647, 0x06CC};
// A letter's position here is also its sort rank in letterRank(), so reordering the table reorders
// the list.
const QString kIndexAlphabet = QString::fromUtf16(kLetters, std::size(kLetters));

namespace {

/// The first user-perceived character of `text` (not empty).
QString firstGrapheme(const QString& text)
{
  // Most names start with a character that stands alone: skip the boundary finder for them.
  if (text.size() == 1)
    return text;
  const QChar second = text.at(1);
  const QChar::Category cat = second.category();
  // A cheap test for characters that may span several code units: surrogate pairs, combining
  // marks, format characters such as joiners, variation selectors and a carriage return before a
  // line feed. A false alarm only costs a run of the boundary finder.
  const bool joins = text.at(0).isHighSurrogate() || second.isSurrogate() ||
                     cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
                     cat == QChar::Mark_Enclosing || cat == QChar::Other_Format ||
                     (second.unicode() >= 0xFE00 && second.unicode() <= 0xFE0F) ||
                     text.at(0).unicode() == u'\r';
  if (!joins)
    return text.left(1);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  const qsizetype end = finder.toNextBoundary();
  return end > 0 ? text.left(end) : text.left(1);
}

// Maps Arabic letter forms to the Persian letter they are filed under; anything longer than one
// code unit passes through unchanged. Since U+0622 becomes ALEF here, indexLetter() does not
// return it, and rank 0 does not occur in a built list.
QString fold(const QString& letter)
{
  if (letter.size() != 1)
    return letter;
  switch (letter.at(0).unicode()) {
  case 0x0643:
    return u"ک"_s; // ARABIC KAF
  case 0x064A:
    return u"ی"_s; // ARABIC YEH
  case 0x0649:
    return u"ی"_s; // ALEF MAKSURA
  case 0x0623:
    return u"ا"_s; // ALEF WITH HAMZA ABOVE
  case 0x0625:
    return u"ا"_s; // ALEF WITH HAMZA BELOW
  case 0x0624:
    return u"و"_s; // WAW WITH HAMZA ABOVE
  case 0x0629:
    return u"ه"_s; // TEH MARBUTA
  case 0x0622:
    return u"ا"_s; // ALEF WITH MADDA ABOVE files under ALEF
  default:
    return letter;
  }
}

} // namespace

QString nameOf(const QJsonObject& contact)
{
  const QString name = contact.value(u"name").toString();
  if (!name.isEmpty())
    return name;
  const QString display = contact.value(u"user").toObject().value(u"display_name").toString();
  if (!display.isEmpty())
    return display;
  const QString phone = contact.value(u"phone").toString();
  // The isolate marks keep a phone number's plus sign and digits in left-to-right order inside
  // right-to-left text. The name then starts with U+2066, which is no index letter, so such
  // contacts are filed under "#".
  return phone.isEmpty() ? phone : QChar(0x2066) + phone + QChar(0x2069);
}

QString indexLetter(const QString& name)
{
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty())
    return u"#"_s;
  const QString letter = fold(firstGrapheme(trimmed).toUpper());
  // Upper-casing or a combining mark can leave more than one code unit: "ß" becomes "SS", and "e"
  // with a separate accent stays two units. Both end up under "#".
  if (letter.size() == 1) {
    const char16_t c = letter.at(0).unicode();
    if (kIndexAlphabet.contains(letter.at(0)) || (c >= u'A' && c <= u'Z'))
      return letter;
  }
  return u"#"_s;
}

int letterRank(const QString& letter)
{
  if (letter.size() != 1)
    return 1000;
  const qsizetype at = kIndexAlphabet.indexOf(letter.at(0));
  if (at >= 0)
    return int(at);
  const char16_t c = letter.at(0).unicode();
  // A gives 165 and Z gives 190, which falls between the Persian ranks, 32 at most, and the 1000
  // used for everything else.
  if (c >= u'A' && c <= u'Z')
    return int(c) + 100;
  return 1000;
}

bool matches(const ContactEntry& entry, const QString& lowerQuery)
{
  if (lowerQuery.isEmpty())
    return true;
  if (entry.lowerName.contains(lowerQuery))
    return true;
  // Compared with the stored phone as it stands, so spaces or dashes in the query must match those
  // in the number.
  if (entry.contact.value(u"phone").toString().contains(lowerQuery))
    return true;
  const QString username =
      entry.contact.value(u"user").toObject().value(u"username").toString().toLower();
  if (username.isEmpty())
    return false;
  // The first "@" is dropped so that "@sara" finds the username "sara". A query of "@" alone
  // becomes empty and matches every contact that has a username.
  QString bare = lowerQuery;
  if (const qsizetype at = bare.indexOf(u'@'); at >= 0)
    bare.remove(at, 1);
  return username.contains(bare);
}

ContactList buildContactList(const QList<QJsonObject>& contacts, const QString& query)
{
  const QString lowerQuery = query.trimmed().toLower();
  ContactList list;
  list.entries.reserve(contacts.size());
  for (const QJsonObject& contact : contacts) {
    ContactEntry entry;
    entry.name = nameOf(contact);
    entry.lowerName = entry.name.toLower();
    entry.contact = contact;
    // matches() needs only the lower-cased name and the contact itself, so the letter and rank are
    // not computed for contacts that are filtered out.
    if (!matches(entry, lowerQuery))
      continue;
    entry.letter = indexLetter(entry.name);
    entry.rank = letterRank(entry.letter);
    entry.onQuorel = contact.value(u"user").isObject();
    list.entries.append(std::move(entry));
  }
  // Stable, so contacts with the same group, rank and lower-cased name keep their incoming order.
  std::stable_sort(list.entries.begin(), list.entries.end(),
                   [](const ContactEntry& a, const ContactEntry& b) {
                     if (a.onQuorel != b.onQuorel)
                       return a.onQuorel;
                     if (a.rank != b.rank)
                       return a.rank < b.rank;
                     return QString::compare(a.lowerName, b.lowerName) < 0;
                   });
  list.rows.reserve(list.entries.size() + 40);
  for (qsizetype i = 0; i < list.entries.size(); ++i) {
    const ContactEntry& entry = list.entries.at(i);
    if (entry.onQuorel) {
      if (i == 0)
        list.rows.append({ContactRow::Kind::QuorelHeading, {}, -1});
    } else {
      const ContactEntry* before = i > 0 ? &list.entries.at(i - 1) : nullptr;
      // A letter heading opens at the first entry, at the step from accounts to other contacts and
      // at each change of letter. With Sara on an account and Adam, Anna and Ben without, the rows
      // are the account heading, Sara, A, Adam, Anna, B, Ben, and the index is A, B.
      if (!before || before->onQuorel || before->letter != entry.letter)
        list.rows.append({ContactRow::Kind::LetterHeading, entry.letter, -1});
      if (list.index.isEmpty() || list.index.last() != entry.letter)
        list.index.append(entry.letter);
    }
    // The position stays valid because entries is neither reordered nor resized after the sort.
    list.rows.append({ContactRow::Kind::Contact, entry.letter, i});
  }
  return list;
}

} // namespace quorel::contacts
