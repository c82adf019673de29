/*
 * Fills gaps in a server message's attachments from what the database and the disk hold, then
 * stores the message. upsertServerMessage looks up the local copy and the stored row and passes
 * their JSON texts to withKnownAttachmentFacts, which gathers facts by attachment id and adds
 * those the server left out. The look-ups have to come before the final upsert, which changes the
 * rows they read.
 */
#include "chat/attachment_facts.h"

#include "base/ordered_json.h"

#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace quorel::records {

namespace {

/// What a local file says of its upload, as an attachment would say it.
const QStringList kLocalFacts{u"name"_s,     u"mime"_s,    u"size"_s,  u"duration_ms"_s,
                              u"waveform"_s, u"preview"_s, u"width"_s, u"height"_s};

/// An attachment id as text (a number or a text), empty for anything else.
QString idText(const OrderedJson& id)
{
  // The number 12 and the text "12" give the same key, so copies that write the id differently
  // still match.
  if (id.isInteger())
    return QString::number(id.toInteger());
  if (id.isString())
    return id.toString();
  return {};
}

OrderedJson parsed(const QString& text)
{
  if (text.isEmpty() || text == u"[]")
    return {};
  return OrderedJson::parse(text.toUtf8());
}

} // namespace

std::optional<QString> withKnownAttachmentFacts(const QString& attachments,
                                                const QString& localFiles,
                                                const QString& storedAttachments,
                                                const SizeOnDisk& sizeOnDisk)
{
  const OrderedJson list = parsed(attachments);
  if (!list.isArray() || list.size() == 0)
    return std::nullopt;

  // What is known of each id: the stored row's first, the local copy's over it.
  QHash<QString, OrderedJson> known;
  const OrderedJson stored = parsed(storedAttachments);
  for (qsizetype i = 0; stored.isArray() && i < stored.size(); ++i) {
    const OrderedJson& a = stored.at(i);
    if (const QString id = idText(a.value(u"id"_s)); a.isObject() && !id.isEmpty())
      known.insert(id, a);
  }
  const OrderedJson local = parsed(localFiles);
  for (qsizetype i = 0; local.isArray() && i < local.size(); ++i) {
    const OrderedJson& f = local.at(i);
    const QString id = idText(f.value(u"attachment_id"_s));
    if (!f.isObject() || id.isEmpty())
      continue;
    OrderedJson facts = OrderedJson::object();
    for (const QString& key : kLocalFacts) {
      // Nulls are left out so that the size test below sees a null size as missing and asks the
      // disk.
      if (!f.value(key).isNull())
        facts.insert(key, f.value(key));
    }
    const OrderedJson& path = f.value(u"path"_s);
    if (!facts.contains(u"size"_s) && path.isString() && sizeOnDisk) {
      if (const std::optional<qint64> size = sizeOnDisk(path.toString()))
        facts.insert(u"size"_s, *size);
    }
    // Replaces a stored entry of this id as a whole; the two are not merged member by member.
    known.insert(id, facts);
  }
  if (known.isEmpty())
    return std::nullopt;

  bool added = false;
  OrderedJson out = OrderedJson::array();
  for (qsizetype i = 0; i < list.size(); ++i) {
    OrderedJson a = list.at(i);
    // Neither loop above stores an empty id, so an attachment without a usable id finds nothing
    // and is copied unchanged, as is an entry that is no object.
    const auto facts = a.isObject() ? known.constFind(idText(a.value(u"id"_s))) : known.cend();
    if (facts != known.cend()) {
      for (const QString& key : facts->keys()) {
        // Only absent or null members are filled. With a name and size 900 known, {"id": 5,
        // "size": null} gains both, while a size of 0 from the server stays 0.
        if (a.value(key).isNull() && !facts->value(key).isNull()) {
          a.insert(key, facts->value(key));
          added = true;
        }
      }
    }
    out.append(std::move(a));
  }
  // None tells the caller to keep the server's text as it is, without writing it anew.
  if (!added)
    return std::nullopt;
  return QString::fromUtf8(out.toJson());
}

void upsertServerMessage(db::DbConnection& c, db::MessagesCompanion row)
{
  // Most messages carry no files: they are stored without a look at the copies.
  if (row.attachments.present() && !row.attachments.isNull() && row.attachments.value() != u"[]" &&
      row.roomId.present() && row.seq.present() && row.clientMsgId.present()) {
    // A negative seq marks the local copy, found by its client id; the stored row below is found
    // by the server's seq. Either may be missing.
    const std::optional<db::Message> local =
        c.selectOne<db::Message>({u"\"room_id\" = ? AND \"client_msg_id\" = ? AND \"seq\" < 0"_s,
                                  {row.roomId.value(), row.clientMsgId.value()}});
    const std::optional<db::Message> stored = c.selectOne<db::Message>(
        {u"\"room_id\" = ? AND \"seq\" = ?"_s, {row.roomId.value(), row.seq.value()}});
    const auto sizeOnDisk = [](const QString& path) -> std::optional<qint64> {
      // A missing file or a directory gives none, so no false size of 0 is recorded.
      const QFileInfo file(path);
      return file.isFile() ? std::optional<qint64>(file.size()) : std::nullopt;
    };
    if (local || stored) {
      // A missing copy goes in as an empty text, which `parsed` turns into a value that is no
      // array, so its loop is skipped.
      if (std::optional<QString> completed = withKnownAttachmentFacts(
              row.attachments.value(), local ? local->localFiles : QString(),
              stored ? stored->attachments : QString(), sizeOnDisk))
        row.attachments = std::move(*completed);
    }
  }
  // Reached on every path: completing the attachments is optional, storing the row is not.
  c.upsertMessage(row);
}

} // namespace quorel::records
