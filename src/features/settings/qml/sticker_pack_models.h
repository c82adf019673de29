#pragma once

// The sticker and GIF pack pages: the user's catalogue (add, remove, preview) and the operators'
// list and editor of one pack.
//
//   StickerPacksPageModel { id: vm }
//   Repeater { model: vm.mine; PackRow { onTapped: vm.preview(packId, added) } }
//   Connections { target: vm; function onPreviewReady() { Nav.showSheet(...) } }
//
//   AdminStickerPacksModel { id: list; onOpenPack: id => Nav.push(...).then(() =>
//   list.packClosed()) } AdminStickerPackModel { packId: 7; onCloseAsked: Nav.pop(page) }
//
// Every page reads its data when it attaches and again after each of its actions, keeping what
// it shows until the new data comes. A failed read of a list shows an empty list; a failed read of
// the one pack asks its page to close. Adding or removing a pack, and leaving an operator's pack
// page, make the composer's sticker panel read the user's packs again (`myStickersProvider`).
//
// The lists keep the server's order and key their rows by pack id and occurrence, as the
// pickers' lists do, so a pack listed twice keeps both rows.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/upload.h"
#include "pickers/qml/sticker_panel_model.h"
#include "pickers/stickers.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

/// The packs of a pack list, one row each.
class StickerPackRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
public:
  enum Role
  {
    PackIdRole = Qt::UserRole + 1,
    NameRole,
    CountTextRole,
    SubtitleRole,
    GifRole,
    CoverUrlRole,
    CoverMimeRole,
    DefaultRole,
    AddedRole
  };
  explicit StickerPackRowsModel(QObject* parent = nullptr);
  /// `markDefault`: a default pack's subtitle adds " · Everyone has it by default".
  void setPacks(const QList<StickerPack>& packs, const S& s, bool markDefault = false);

  struct Row
  {
    qint64 id = 0;
    int copy = 0;
    QString name;
    QString countText;
    QString subtitle;
    bool gif = false;
    QString coverUrl;
    QString coverMime;
    bool isDefault = false;
    bool added = false;
    bool operator==(const Row&) const = default;
  };
  const QList<Row>& rows() const { return rows_.rows(); }

private:
  KeyedRows<Row, std::pair<qint64, int>> rows_;
};

/// "Stickers and GIFs": the packs the user added ("My packs") and the others ("More packs").
class StickerPacksPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* mine READ mine CONSTANT)
  Q_PROPERTY(QAbstractItemModel* others READ others CONSTANT)
  Q_PROPERTY(bool hasMine READ hasMine NOTIFY changed)
  Q_PROPERTY(bool hasOthers READ hasOthers NOTIFY changed)
  /// The pack the preview sheet shows: its name, size text, whether the tapped row was added,
  /// and its pictures.
  Q_PROPERTY(QString previewName READ previewName NOTIFY previewReady)
  Q_PROPERTY(QString previewCount READ previewCount NOTIFY previewReady)
  Q_PROPERTY(bool previewGif READ previewGif NOTIFY previewReady)
  Q_PROPERTY(bool previewAdded READ previewAdded NOTIFY previewReady)
  Q_PROPERTY(double previewPackId READ previewPackId NOTIFY previewReady)
  Q_PROPERTY(QAbstractItemModel* previewStickers READ previewStickers CONSTANT)

public:
  explicit StickerPacksPageModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return packs_.has_value(); }
  QAbstractItemModel* mine() { return &mine_; }
  QAbstractItemModel* others() { return &others_; }
  const StickerPackRowsModel& mineRows() const { return mine_; }
  const StickerPackRowsModel& otherRows() const { return others_; }
  bool hasMine() const { return mine_.rowCount() > 0; }
  bool hasOthers() const { return others_.rowCount() > 0; }

  QString previewName() const { return preview_.name; }
  QString previewCount() const;
  bool previewGif() const { return preview_.isGif(); }
  bool previewAdded() const { return previewAdded_; }
  double previewPackId() const { return double(preview_.id); }
  QAbstractItemModel* previewStickers() { return &previewStickers_; }
  const StickerPack& previewPack() const { return preview_; }

  /// GET /stickers/packs again.
  Q_INVOKABLE void load();
  /// Reads the whole pack (the row's own as it is when that fails), then previewReady().
  Q_INVOKABLE void preview(double packId, bool added);
  /// Adds or removes the pack; the list is read again after it.
  Q_INVOKABLE void setAdded(double packId, bool added);

signals:
  void previewReady();

private:
  void show();
  void toast(const QString& en, const QString& fa);

  std::optional<QList<StickerPack>> packs_;
  StickerPackRowsModel mine_;
  StickerPackRowsModel others_;
  StickerPack preview_;
  bool previewAdded_ = false;
  StickersModel previewStickers_;
};

/// "Sticker and GIF packs" (operators): every pack, and new ones.
class AdminStickerPacksModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* packs READ packs CONSTANT)

public:
  explicit AdminStickerPacksModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return loaded_; }
  QAbstractItemModel* packs() { return &packs_; }
  const StickerPackRowsModel& packRows() const { return packs_; }

  /// GET /admin/sticker-packs again.
  Q_INVOKABLE void load();
  /// The new-pack dialog's answer: nothing for a name of spaces; else the pack is made, the
  /// list read again and openPack() asks the view to open its editor.
  Q_INVOKABLE void create(const QString& name, const QString& kind, bool isDefault);
  /// A pack page opened from the list has closed.
  Q_INVOKABLE void packClosed();

signals:
  void openPack(double packId);

private:
  bool loaded_ = false;
  StickerPackRowsModel packs_;
};

/// One pack for the operators: rename, default, pictures added and deleted, the pack deleted.
class AdminStickerPackModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double packId READ packId WRITE setPackId NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(bool isDefault READ isDefault NOTIFY changed)
  Q_PROPERTY(bool gif READ gif NOTIFY changed)
  Q_PROPERTY(QString countText READ countText NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* stickers READ stickers CONSTANT)

public:
  explicit AdminStickerPackModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  double packId() const { return double(packId_); }
  void setPackId(double id);
  bool loaded() const { return pack_.has_value(); }
  QString name() const { return pack_ ? pack_->name : QString(); }
  bool isDefault() const { return pack_ && pack_->isDefault; }
  bool gif() const { return pack_ && pack_->isGif(); }
  QString countText() const;
  QAbstractItemModel* stickers() { return &stickers_; }
  const std::optional<StickerPack>& pack() const { return pack_; }

  /// GET /stickers/packs/<id>; a failure asks the page to close.
  Q_INVOKABLE void load();
  /// The rename dialog's text: nothing when it is empty once trimmed.
  Q_INVOKABLE void rename(const QString& text);
  Q_INVOKABLE void setDefault(bool on);
  /// Deletes the picture at once, without a question.
  Q_INVOKABLE void deleteSticker(double stickerId);
  /// Picks a picture; once one is picked, emojiAsked() asks the view for its emoji.
  Q_INVOKABLE void addPicture();
  /// The emoji prompt's answer: uploads the picked picture and adds it with the emoji trimmed.
  Q_INVOKABLE void addPicked(const QString& emoji);
  /// The emoji prompt was cancelled: the picked picture is dropped.
  Q_INVOKABLE void dropPicked();
  /// After the view's confirmation: deletes the pack for everyone, then closeAsked().
  Q_INVOKABLE void deletePack();

signals:
  void emojiAsked();
  /// The page should close: the pack is gone or cannot be read.
  void closeAsked();

private:
  /// Busy while `action` runs; a failure toasts; the pack is read again in every case.
  template <class Job> void act(Job job);
  void toast(const QString& en, const QString& fa);

  qint64 packId_ = 0;
  std::optional<StickerPack> pack_;
  StickersModel stickers_;
  std::optional<Upload> picked_;
};

} // namespace quorel
