#pragma once

// The user's sticker and GIF packs, as the sticker panel shows them.
//
//   MyStickers& mine = scope.read(myStickersProvider);
//   if (mine.state() == MyStickers::State::loaded) for (const StickerPack& p : mine.packs()) ...
//   mine.reload();   // "Retry", and after the settings pages add or remove a pack
//
// The list is fetched once and kept until reload(); the window's list, from the account's
// server, is `myStickersProvider` (pickers/my_stickers.h). The window also remembers, for as long
// as it runs, the pack last opened in any panel and the tab last chosen in any two-tab picker
// (`StickerPickerMemory`); nothing of it is stored.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

/// One sticker or GIF. Read strictly: `id` must be an integer; `url`, `mime` and `emoji` text
/// when present (empty when absent); a `pack_id` (or, without it, `pack`) must be an integer when
/// present and is not kept. A record of the wrong shape throws ApiError::format.
struct Sticker
{
  qint64 id = 0;
  /// As the server sent it, often relative; StickerImage makes it absolute.
  QString url;
  QString mime;
  QString emoji;
  static Sticker fromJson(const QJsonValue& json);
  bool operator==(const Sticker&) const = default;
};

/// A pack of stickers or of GIFs. Read strictly: `id` must be an integer, `name` text when
/// present; `is_default` and `added` count only as JSON true; `count` an integer when present;
/// a `cover` that is no object is no cover; `stickers` a list of sticker records when present.
struct StickerPack
{
  qint64 id = 0;
  QString name;
  /// "gif" for a GIF pack, else a sticker pack ("sticker" when absent).
  QString kind = QStringLiteral("sticker");
  bool isDefault = false;
  /// The user added the pack.
  bool added = false;
  qint64 count = 0;
  std::optional<Sticker> cover;
  QList<Sticker> stickers;

  bool isGif() const { return kind == u"gif"; }
  static StickerPack fromJson(const QJsonValue& json);
  bool operator==(const StickerPack&) const = default;
};

/// The packs of a reply: a list whose every entry is a pack record; anything else throws
/// ApiError::format.
QList<StickerPack> stickerPacksFromJson(const QJsonValue& json);

class MyStickers : public QObject
{
  Q_OBJECT
public:
  enum class State
  {
    loading,
    failed,
    loaded
  };
  /// Fetches the user's packs (GET "/stickers/mine"); throws on failure.
  using Fetch = std::function<QCoro::Task<QList<StickerPack>>()>;

  /// Without `fetch` (no account) the list is empty.
  explicit MyStickers(Fetch fetch = {}, QObject* parent = nullptr);
  ~MyStickers() override;

  State state() const { return state_; }
  const QList<StickerPack>& packs() const { return packs_; }
  /// Forgets the list and fetches it again.
  void reload();

signals:
  void changed();

private:
  QCoro::Task<> load();

  Fetch fetch_;
  State state_ = State::loading;
  QList<StickerPack> packs_;
  quint64 generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// What the window's pickers remember while it runs.
struct StickerPickerMemory
{
  /// The pack last selected in any sticker panel (0: none yet).
  qint64 lastPack = 0;
  /// The tab last selected in any two-tab picker: 0 emoji, 1 stickers.
  int lastTab = 0;
};

extern const Provider<StickerPickerMemory> stickerPickerMemoryProvider;

} // namespace quorel
