#pragma once

// A community's rules as the composer's rules card lists them: the managers' free text cut
// into one rule per line, each line without the list mark it starts with.
//
//   const QStringList rules = parseRules(target.rules);   // "1. Be kind\n- No ads" -> 2 rules
//   label = rulesToggleLabel(open, rules.size(), s);       // "Show (2)", "نمایش (۲)", "Hide"

#include <QString>
#include <QStringList>

namespace quorel {

class S;

/// The rules of `text`: each line without its first list mark (optional white space, then a
/// run of "-", "•", "*", "▪", "●", or a run of ASCII, Persian or Arabic-Indic digits followed by
/// optional white space and a run of ".", ")", "-", ":", "،"; then optional white space), trimmed;
/// empty lines left out.
QStringList parseRules(const QString& text);

/// The head's end label: "Hide" while open, else "Show (N)" with N in the interface's digits.
QString rulesToggleLabel(bool open, qsizetype count, const S& s);

} // namespace quorel
