#include "features/explore/qml/explore_grid_model.h"

#include "chat/api/post_records.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_paths.h"
#include "features/feed/explore_classic.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "shell/route_facts.h"

#include <QColor>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QCoro::Task<> exploreRefreshIn(QPointer<ExploreNotifier> feed, QPointer<ExploreTabModel> model,
                               std::function<void()> done)
{
  if (feed)
    co_await feed->refresh();
  if (model)
    done();
}

} // namespace

ExploreGridModel::ExploreGridModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &ExploreTile::key,
            {{KindRole, "kind", [](const ExploreTile& t) { return QVariant(t.kind); }},
             {VideoRole, "video", [](const ExploreTile& t) { return QVariant(t.video); }},
             {PictureRole, "picture", [](const ExploreTile& t) { return QVariant(t.picture); }},
             {PreviewRole, "preview", [](const ExploreTile& t) { return QVariant(t.preview); }},
             {TintFirstRole, "tintFirst",
              [](const ExploreTile& t) { return QVariant(t.tint.first); }},
             {TintSecondRole, "tintSecond",
              [](const ExploreTile& t) { return QVariant(t.tint.second); }},
             {TextRole, "text", [](const ExploreTile& t) { return QVariant(t.text); }},
             {RightToLeftRole, "rightToLeft",
              [](const ExploreTile& t) { return QVariant(t.rightToLeft); }},
             {ViewsRole, "views", [](const ExploreTile& t) { return QVariant(t.views); }},
             {KeyRole, "key", [](const ExploreTile& t) { return QVariant(t.key); }}})
{}

ExploreTabModel::ExploreTabModel(QObject* parent)
    : ScreenModel(parent)
{}

ExploreTabModel::~ExploreTabModel() = default;

void ExploreTabModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Reading the feed builds it, and its build asks for the first page.
  feed_ = &scope.read(exploreProvider);
  connect(feed_, &ExploreNotifier::stateChanged, this, &ExploreTabModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &ExploreTabModel::rebuild);
  connect(&scope.read(exploreClassicProvider), &ExploreClassic::changed, this,
          &ScreenModel::changed);
  rebuild();
}

void ExploreTabModel::setReels(bool reels)
{
  if (reels == reels_)
    return;
  reels_ = reels;
  emit changed();
}

ExploreNotifier* ExploreTabModel::feed() const
{
  return scope_.get() && scope_.get()->isLive() ? feed_.data() : nullptr;
}

bool ExploreTabModel::fa() const
{
  const Language* language = scope_.read(languageProvider);
  return language && language->isFa();
}

bool ExploreTabModel::classic() const
{
  const ExploreClassic* flag = scope_.read(exploreClassicProvider);
  return flag && flag->value();
}

void ExploreTabModel::rebuild()
{
  const ExploreNotifier* notifier = feed();
  if (!notifier)
    return;
  ExploreAbsolute absolute;
  const AccountRepository* account = scope_.read(repositoryProvider);
  if (account && account->get()) {
    QPointer<ChatRepository> repo = account->get();
    absolute = [repo](const QString& link) { return repo ? repo->absolute(link) : QString(); };
  }
  tiles_.setTiles(exploreTiles(notifier->state().posts, absolute, fa()));
  if (tiles_.rowCount() != tileCount_) {
    // New tiles moved the end: the next approach asks again.
    tileCount_ = tiles_.rowCount();
    nearEnd_ = false;
  }
  emit changed();
}

QString ExploreTabModel::phase() const
{
  const ExploreNotifier* notifier = feed();
  if (!notifier)
    return u"loading"_s;
  const ExploreState& state = notifier->state();
  if (!state.posts.isEmpty())
    return u"grid"_s;
  if (state.loading || (!state.done && !state.failed))
    return u"loading"_s;
  return u"empty"_s;
}

QString ExploreTabModel::emptyText() const
{
  const bool persian = fa();
  const ExploreNotifier* notifier = feed();
  if (notifier && notifier->state().failed)
    return persian ? u"مشکلی پیش آمد"_s : u"Something went wrong"_s;
  if (reels_)
    return persian
               ? u"هنوز ویدیویی نیست. ویدیوهایی که در «شبکه» منتشر می\u200cشوند اینجا می\u200cآیند."_s
               : u"No videos here yet. Videos posted in Explore show up here."_s;
  return persian
             ? u"هنوز پستی نیست. پست\u200cهای افراد و انجمن\u200cها اینجا نمایش داده می\u200cشوند."_s
             : u"No posts yet. When public channels post, they appear here."_s;
}

QString ExploreTabModel::title() const
{
  if (reels_)
    return fa() ? u"ویدیوهای کوتاه"_s : u"Short videos"_s;
  return fa() ? u"شبکه"_s : u"Explore"_s;
}

void ExploreTabModel::scrolled(double offset, double maxExtent)
{
  const bool near = exploreNearEnd(offset, maxExtent);
  const bool approached = near && !nearEnd_;
  nearEnd_ = near;
  if (ExploreNotifier* notifier = feed(); approached && notifier)
    notifier->more();
}

void ExploreTabModel::refresh()
{
  ExploreNotifier* notifier = feed();
  if (!notifier || refreshing_)
    return;
  refreshing_ = true;
  emit changed();
  exploreRefreshIn(notifier, this, [this] {
    refreshing_ = false;
    emit changed();
  });
}

void ExploreTabModel::open(int index)
{
  Scope* scope = scope_.get();
  if (!scope || !scope->isLive() || index < 0 || index >= tiles_.tiles().size())
    return;
  const QSharedPointer<Post> post = tiles_.tiles().at(index).post;
  if (reels_) {
    appGo(*scope, reelPath(scope->read(routeFactsProvider), post->roomId(), post->seq()));
    return;
  }
  // The full-screen explore viewer over the window's feed, above the home screen and its tab
  // bar.
  auto route = NavRoute::make(NavRoute::Kind::Overlay,
                              QUrl(u"qrc:/Quorel/Features/Explore/ExploreViewer.qml"_s),
                              {{u"index"_s, index}}, {{u"barrier"_s, QColor(Qt::black)}});
  route->setName(u"over"_s);
  route->setDismissible(false);
  scope->read(rootNavigatorProvider).push(std::move(route));
}

void ExploreClassicFlag::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(exploreClassicProvider), &ExploreClassic::changed, this,
          &ScreenModel::changed);
  emit changed();
}

bool ExploreClassicFlag::value() const
{
  const ExploreClassic* flag = scope_.read(exploreClassicProvider);
  return flag && flag->value();
}

} // namespace quorel
