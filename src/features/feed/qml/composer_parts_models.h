#pragma once

// The composer's small parts as QML sees them: the rules card's list and label, and the poll
// being written (features/feed/post_poll_draft.h).
//
//   RulesCardModel { id: rules; text: target.rules }
//   Text { text: rules.label }                  // "Show (3)" / "Hide"
//   Repeater { model: rules.rules }
//   PostPollDraft { id: poll }                  // the composer's poll; PollEditor edits it

#include "base/screen_model.h"
#include "features/feed/post_poll_draft.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class RulesCardModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The community's rules as its managers wrote them.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(QStringList rules READ rules NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  /// The list shows (false at first).
  Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY changed)
  /// "Hide" while open, else "Show (N)".
  Q_PROPERTY(QString label READ label NOTIFY changed)

public:
  using ScreenModel::ScreenModel;

  void attach(Scope& scope) override;

  QString text() const { return text_; }
  void setText(const QString& text);
  QStringList rules() const { return rules_; }
  int count() const { return int(rules_.size()); }
  bool open() const { return open_; }
  void setOpen(bool open);
  QString label() const;

  Q_INVOKABLE void toggle() { setOpen(!open_); }

private:
  QString text_;
  QStringList rules_;
  bool open_ = false;
};

struct PostPollDraftForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::PostPollDraft)
  QML_NAMED_ELEMENT(PostPollDraft)
};

} // namespace quorel
