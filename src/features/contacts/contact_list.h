#pragma once

// The contacts page's list: each contact's shown name, its heading letter and its place.
//
//   const ContactList list = buildContactList(contacts, query);
//   for (const ContactRow& row : list.rows) ...   // headings and contacts, in order
//   list.index                                     // the side index: ا, ژ, A, B, #
//
// Contacts with an account come first under one heading; the others are filed under their
// first letter: the 32 Persian letters (آ files under ا, Arabic forms fold to their Persian
// ones), the capital Latin letters and "#" for everything else. Persian letters sort before
// Latin ones and "#" last; within a letter, lower-cased names in character-code order.
//
// The letter, rank and lower-cased name of each contact are worked out once per build, not in
// the comparison.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorel::contacts {

/// The index alphabet: آ, then the 32 Persian letters from ا to ی.
extern const QString kIndexAlphabet;

/// The name a contact shows: its own name, else its account's display name, else its phone
/// wrapped in left-to-right isolate marks ("" for no phone).
QString nameOf(const QJsonObject& contact);

/// The heading letter of a name (see the header).
QString indexLetter(const QString& name);

/// The sort rank of a heading letter: 0 for آ, 1 for ا up to 32 for ی; 100 plus the character
/// code for A–Z; 1000 for anything else.
int letterRank(const QString& letter);

/// A contact with the values its place depends on.
struct ContactEntry
{
  QJsonObject contact;
  QString letter;
  QString name;
  QString lowerName;
  int rank = 1000;
  bool onQuorel = false;
};

/// One row of the list: a heading, or a contact.
struct ContactRow
{
  enum class Kind
  {
    QuorelHeading,
    LetterHeading,
    Contact
  };
  Kind kind = Kind::Contact;
  /// The letter of a letter heading; the contact's letter on a contact row.
  QString letter;
  /// Index into ContactList::entries for a contact row; -1 for headings.
  qsizetype entry = -1;
};

struct ContactList
{
  /// The contacts that match, sorted.
  QList<ContactEntry> entries;
  QList<ContactRow> rows;
  /// Letters of the side index, in order, each once.
  QStringList index;
};

/// Whether a contact matches the lower-cased, trimmed query (an empty one matches all).
bool matches(const ContactEntry& entry, const QString& lowerQuery);

/// The list for `query` (taken trimmed and lower-cased, never otherwise normalised).
ContactList buildContactList(const QList<QJsonObject>& contacts, const QString& query);

} // namespace quorel::contacts
