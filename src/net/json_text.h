#pragma once

// The text of a JSON value as the server sent it, for the values whose member order counts.
//
// QJsonObject keeps its members sorted by name. Where a stored column holds the server's
// value as JSON text, the members keep the server's order: the value's text is taken from
// the reply or frame it came in and written compactly.
//
//   const json::ReceivedText reply(body);             // a reply's whole body
//   const json::ReceivedText meta = reply.elements().at(3).member(u"meta");
//   const QString text = meta.compact();              // {"b":1,"a":[2,3]}
//
// A ReceivedText shares the bytes of the whole body, so taking members and elements copies
// nothing. Its text must be what the QJsonValue it stands beside was parsed from: it is not
// checked again, and text that does not read as JSON gives empty results.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace quorel::json {

class ReceivedText
{
public:
  ReceivedText() = default;
  /// A whole body or frame: one JSON value, space around it allowed.
  explicit ReceivedText(QByteArray text);

  bool isEmpty() const { return size_ == 0; }
  QByteArrayView view() const { return QByteArrayView(bytes_).sliced(from_, size_); }

  /// The value of member `key` when this is an object that has it (the last one, when the
  /// name repeats, as QJsonObject keeps it); empty otherwise.
  ReceivedText member(QLatin1StringView key) const;
  /// The elements when this is an array, in order; empty otherwise.
  QList<ReceivedText> elements() const;

  /// The value as compact JSON: no space outside strings, members in the order received,
  /// strings and numbers written as QJsonDocument writes them. Empty when this is empty.
  QString compact() const;

private:
  ReceivedText(QByteArray bytes, qsizetype from, qsizetype size)
      : bytes_(std::move(bytes))
      , from_(from)
      , size_(size)
  {}

  QByteArray bytes_;
  qsizetype from_ = 0;
  qsizetype size_ = 0;
};

/// True when `value` holds an object of two members or more, at any depth: only then does
/// its sorted form differ from the order it came in.
bool hasMemberOrder(const QJsonValue& value);

} // namespace quorel::json
