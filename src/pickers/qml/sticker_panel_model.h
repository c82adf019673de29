#pragma once

// The sticker panel's state for StickerPanel (module Quorel.Pickers): the user's packs
// (pickers/stickers.h), the selected one (starting from the pack last opened in the window, else
// the first) and its stickers.
//
//   StickerPanelModel { id: panel }
//   ListView { model: panel.packs; ... panel.selectPack(model.packId) }
//   GridView { model: panel.stickers; ... picked(model.stickerId, model.url, model.mime,
//   model.emoji) }
//
// `packs` roles: packId, name, gif, coverUrl, coverMime (the first sticker, or empty).
// `stickers` roles: url, mime, emoji. `state`: "loading", "failed" or "loaded".

#include "base/keyed_list_model.h"
#include "pickers/stickers.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

/// The packs, one row per pack; a pack id given twice keeps both rows.
class StickerPacksModel : public quorel::KeyedListModel
{
  Q_OBJECT
public:
  enum Role
  {
    PackIdRole = Qt::UserRole + 1,
    NameRole,
    GifRole,
    CoverUrlRole,
    CoverMimeRole
  };
  explicit StickerPacksModel(QObject* parent = nullptr);
  void setPacks(const QList<StickerPack>& packs);

private:
  /// What the roles show of a pack.
  struct Row
  {
    qint64 id = 0;
    int copy = 0;
    QString name;
    bool gif = false;
    QString coverUrl;
    QString coverMime;
    bool operator==(const Row&) const = default;
  };
  KeyedRows<Row, std::pair<qint64, int>> rows_;
};

/// The stickers of one pack; a sticker given twice keeps both rows.
class StickersModel : public quorel::KeyedListModel
{
  Q_OBJECT
public:
  enum Role
  {
    UrlRole = Qt::UserRole + 1,
    MimeRole,
    EmojiRole,
    IdRole
  };
  explicit StickersModel(QObject* parent = nullptr);
  void setStickers(const QList<Sticker>& stickers);

private:
  struct Row
  {
    Sticker sticker;
    int copy = 0;
    bool operator==(const Row&) const = default;
  };
  KeyedRows<Row, std::pair<QString, int>> rows_;
};

class StickerPanelModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString state READ state NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* packs READ packs CONSTANT)
  Q_PROPERTY(QAbstractItemModel* stickers READ stickers CONSTANT)
  Q_PROPERTY(qint64 selectedId READ selectedId NOTIFY changed)
  Q_PROPERTY(QString selectedName READ selectedName NOTIFY changed)
  Q_PROPERTY(bool selectedGif READ selectedGif NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
  explicit StickerPanelModel(QObject* parent = nullptr);
  /// A panel on a given list and memory (tests); otherwise the window's, at completion.
  StickerPanelModel(MyStickers* mine, StickerPickerMemory* memory, QObject* parent = nullptr);

  QString state() const;
  QAbstractItemModel* packs() { return &packs_; }
  QAbstractItemModel* stickers() { return &stickers_; }
  qint64 selectedId() const;
  QString selectedName() const;
  bool selectedGif() const;
  bool empty() const;

  /// Selects the pack and remembers it for the window's next panels.
  Q_INVOKABLE void selectPack(qint64 id);
  /// Loads the list again ("Retry").
  Q_INVOKABLE void retry();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  void attach(MyStickers* mine, StickerPickerMemory* memory);
  void refresh();
  const StickerPack* selected() const;

  QPointer<MyStickers> mine_;
  StickerPickerMemory* memory_ = nullptr;
  qint64 selectedId_ = 0;
  StickerPacksModel packs_;
  StickersModel stickers_;
};

/// The window's picker memory for QML: the tab last chosen in any two-tab picker.
class PickerMemory : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(int lastTab READ lastTab WRITE setLastTab NOTIFY lastTabChanged)

public:
  using QObject::QObject;

  int lastTab() const { return memory_ ? memory_->lastTab : 0; }
  void setLastTab(int tab);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void lastTabChanged();

private:
  StickerPickerMemory* memory_ = nullptr;
};

} // namespace quorel
