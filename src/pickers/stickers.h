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

namespace quorel {

struct Sticker
{
  QString url;
  QString mime;
  QString emoji;
  static Sticker fromJson(const QJsonValue& json);
  bool operator==(const Sticker&) const = default;
};

struct StickerPack
{
  qint64 id = 0;
  QString name;
  /// "gif" for a GIF pack, else a sticker pack ("sticker" when absent).
  QString kind = QStringLiteral("sticker");
  QList<Sticker> stickers;

  bool isGif() const { return kind == u"gif"; }
  static StickerPack fromJson(const QJsonValue& json);
  bool operator==(const StickerPack&) const = default;
};

/// The packs of a reply: each element of a JSON array read as a pack (others are skipped).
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
  /// Fetches the reply of GET "/stickers/mine"; throws on failure.
  using Fetch = std::function<QCoro::Task<QJsonValue>()>;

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
