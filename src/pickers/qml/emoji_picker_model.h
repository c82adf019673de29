#pragma once

// The emoji picker's list: the emoji of one category, the recently used ones, or the results
// of a search, for EmojiPicker (module Quorel.Pickers).
//
//   EmojiPickerModel {
//       id: emoji
//       fa: S.isFa
//       onPicked: text => composer.insert(text)
//   }
//   GridView { model: emoji; delegate: ... emoji.pick(model.emoji) }
//
// Roles: `emoji` (the text), `name` (Unicode's English name), `tones` (the five skin-tone
// forms, light to dark, or none). Picking records the emoji among the recent ones.

#include "base/keyed_list_model.h"
#include "pickers/emoji.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class EmojiPickerModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The category shown (EmojiCategory: 0 recents ... 8 flags) while not searching.
  Q_PROPERTY(int category READ category WRITE setCategory NOTIFY categoryChanged)
  /// The search text; non-blank: the list holds the results.
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(bool searching READ searching NOTIFY queryChanged)
  /// Persian names for the categories and the results' title.
  Q_PROPERTY(bool fa READ fa WRITE setFa NOTIFY faChanged)
  /// "Search results" while searching, else the category's name.
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  /// The tabs: {icon, name} per category, in order.
  Q_PROPERTY(QVariantList categories READ categories NOTIFY faChanged)

public:
  enum Role
  {
    EmojiRole = Qt::UserRole + 1,
    NameRole,
    TonesRole
  };

  explicit EmojiPickerModel(QObject* parent = nullptr);
  /// A model on a given list of recent emoji (tests, or a window's own).
  EmojiPickerModel(EmojiRecents* recents, QObject* parent = nullptr);

  int category() const { return category_; }
  void setCategory(int category);
  QString query() const { return query_; }
  void setQuery(const QString& query);
  bool searching() const { return !query_.trimmed().isEmpty(); }
  bool fa() const { return fa_; }
  void setFa(bool fa);
  QString title() const;
  QVariantList categories() const;

  /// Records `emoji` as recently used and announces it.
  Q_INVOKABLE void pick(const QString& emoji);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void categoryChanged();
  void queryChanged();
  void faChanged();
  void titleChanged();
  void picked(const QString& emoji);

private:
  void attach(EmojiRecents* recents);
  struct Row
  {
    /// The emoji's place in the catalogue.
    int index = 0;
    /// The emoji as shown: the catalogue's, or a recent one as picked (a skin-tone form).
    QString text;
    bool operator==(const Row&) const = default;
  };

  void refill();
  QList<Row> rowsNow() const;

  QPointer<EmojiRecents> recents_;
  int category_ = int(EmojiCategory::smileysPeople);
  QString query_;
  bool fa_ = false;
  bool categoryChosen_ = false;
  /// One row per emoji shown, known by its text.
  KeyedRows<Row, QString> rows_;
};

} // namespace quorel
