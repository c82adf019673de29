#pragma once

// The hashtag and mention suggestions of a post's text field: it watches the field's text,
// caret and focus, asks the server for the hashtags or accounts that match the word before
// the caret (140 ms after the last change), and completes the word with the hit picked by a
// tap or the keys (Up, Down, Enter, Tab; Escape closes it for that word).
//
//   TextEdit { id: field; textFormat: TextEdit.PlainText }
//   TagSuggestModel { id: suggest; field: field }
//   TagSuggestPopup { suggest: suggest; field: field }   // in the window's overlay
//
// Roles: tag (a hashtag; else a mention), name, title, subtitle, picture (absolute, "" when
// none), highlighted.
//
// The keys are taken from the field only while the popup has hits; every other key, and every
// key while it has none, goes to the field. A reply is shown only when the word it answers is
// still the one at the caret. After Escape the popup stays away from that word until a word
// starting elsewhere is found.

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "features/feed/tag_suggest.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class ClockTimer;

class TagSuggestModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The TextEdit watched (plain text).
  Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
  /// The popup shows: there is a word and hits for it.
  Q_PROPERTY(bool open READ open NOTIFY openChanged)
  Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)
  /// Where the word's sigil stands in the text; -1 without a word.
  Q_PROPERTY(int anchor READ anchor NOTIFY anchorChanged)

public:
  static constexpr int kFetchDelayMs = 140;

  enum Role
  {
    TagRole = Qt::UserRole + 1,
    NameRole,
    TitleRole,
    SubtitleRole,
    PictureRole,
    HighlightedRole
  };

  explicit TagSuggestModel(QObject* parent = nullptr);
  ~TagSuggestModel() override;

  /// For C++ owners and tests: the window's clock, language and server.
  void attach(Scope& scope);

  QQuickItem* field() const { return field_; }
  void setField(QQuickItem* field);
  bool open() const { return anchor_ && !rows_.rows().isEmpty(); }
  int highlighted() const { return highlighted_; }
  int anchor() const { return anchor_ ? int(*anchor_) : -1; }
  const QList<TagHit>& hits() const { return rows_.rows(); }
  /// What the pending or last fetch asks for ("#" or "@", and the query).
  QString sigil() const { return sigil_; }
  QString query() const { return query_; }

  /// Completes the word with hit `index`.
  Q_INVOKABLE void pick(int index);
  /// Where the popup goes for the caret rectangle at the anchor, in the overlay's coordinates.
  Q_INVOKABLE QRectF placement(const QRectF& caret, qreal overlayWidth, qreal overlayHeight,
                               qreal bottomInset, bool rtl) const;

  void classBegin() override {}
  void componentComplete() override;

signals:
  void fieldChanged();
  void openChanged();
  void highlightedChanged();
  void anchorChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
  /// The text, the caret or the focus changed: finds the word again.
  void changed();

private:
  void fetch();
  void close();
  void setHits(const QList<TagHit>& hits);
  void setHighlighted(int index);
  void setAnchor(std::optional<qsizetype> anchor);
  QString text() const;

  ScopeLink scope_;
  QPointer<QQuickItem> field_;
  std::unique_ptr<QObject> fieldLink_;
  std::unique_ptr<ClockTimer> timer_;
  std::optional<qsizetype> anchor_;
  std::optional<qsizetype> dismissed_;
  QString sigil_;
  QString query_;
  int highlighted_ = 0;
  bool wasOpen_ = false;
  KeyedRows<TagHit, QString> rows_;
};

} // namespace quorel
