// The short-video page, /reels/<code> and /reels/<room>/<seq>: the explore viewer at that post.

#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addExploreToShell(ShellRegistry& shell)
{
  shell.addPage(screenPage(
      PageSpec::Kind::Reel, u"reel"_s, QUrl(u"qrc:/Quorel/Features/Explore/ReelRoute.qml"_s),
      passArgs({{u"code"_s, u"code"_s}, {u"roomId"_s, u"roomId"_s}, {u"seq"_s, u"seq"_s}})));
}

} // namespace quorel
