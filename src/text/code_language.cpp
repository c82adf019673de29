/*
 * Holds the table of known languages and uses it to resolve names, split fenced code and label
 * blocks. The table is built on first use and not changed afterwards, so pointers to its entries
 * stay valid both in the key index and for callers. A name is lower-cased, mapped through the
 * aliases to a key, then looked up in that index; the fence parser and the label function both
 * rest on this lookup. The comment flags, quote flag and keyword sets of an entry steer the token
 * highlighter.
 */
#include "text/code_language.h"

#include "text/ecma_regex.h"

#include <QHash>

namespace quorel::text {

namespace {

// Builds a keyword set from one literal. Empty parts are skipped, so a doubled or trailing space
// between joined literals adds no empty keyword, and repeated words collapse into one.
QSet<QString> words(const char* spaceSeparated)
{
  QSet<QString> set;
  const auto list = QString::fromLatin1(spaceSeparated).split(u' ', Qt::SkipEmptyParts);
  for (const QString& w : list)
    set.insert(w);
  return set;
}

// Bit flags, so the values must stay distinct powers of two. PHP passes Slash | Hash, which is 3:
// the tests against 1 and 2 succeed and the one against 4 fails.
enum Comments : int
{
  None = 0,
  Hash = 1,
  Slash = 2,
  Dash = 4
};

// Makes one table entry. The two trailing flags are both bool, so swapping them compiles silently;
// caseInsensitiveKeywords keeps its default here and is set by buildTable().
CodeLanguage language(const char* key, const char* name, int comments, QSet<QString> keywords,
                      bool tripleQuotes = false, bool markup = false)
{
  CodeLanguage l;
  l.key = QString::fromLatin1(key);
  l.name = QString::fromUtf8(name);
  l.keywords = std::move(keywords);
  l.hashComments = comments & Hash;
  l.slashComments = comments & Slash;
  l.dashComments = comments & Dash;
  l.tripleQuotes = tripleQuotes;
  l.markup = markup;
  return l;
}

// Shared by JavaScript and TypeScript, so type words such as `interface` count as keywords in
// both.
const char* const jsKeywords =
    "var let const function return if else for while do switch case break continue new delete "
    "typeof instanceof in of class extends super this import export from default async await "
    "try catch finally throw yield true false null undefined interface type implements enum "
    "public private protected readonly static as void";

const char* const cKeywords =
    "if else for while do switch case break continue return default goto sizeof struct union "
    "enum typedef static const void int char float double long short unsigned signed extern "
    "include define true false null NULL";

QList<CodeLanguage> buildTable()
{
  // C++ extends its own copy of the C words; the set for C does not gain them.
  QSet<QString> cpp = words(cKeywords);
  cpp.unite(words("class public private protected virtual template typename namespace using new "
                  "delete this auto nullptr std bool"));

  QSet<QString> sql;
  const QSet<QString> sqlWords = words(
      "select from where and or not insert into values update set delete create table drop alter "
      "add index join left right inner outer on as group by order having limit offset distinct "
      "null is in like between exists union primary key foreign references default returning "
      "with case when then else end count sum avg min max true false");
  // The highlighter lower-cases each SQL word before looking it up, so an entry with a capital
  // letter could never match.
  for (const QString& w : sqlWords)
    sql.insert(w.toLower());

  // Keys must be lower case, because of() lower-cases the name it looks for. They must also be
  // unique: the hashes built from this table keep only the last entry inserted under a key. A
  // language added here is picked up by lookup and highlighting without further registration.
  QList<CodeLanguage> t{
      language("php", "PHP", Slash | Hash,
               words("function echo print return if else elseif foreach for while do switch case "
                     "break continue class interface trait extends implements new public private "
                     "protected static final abstract const use namespace require require_once "
                     "include include_once try catch finally throw as array isset unset empty "
                     "null true false fn match yield")),
      language("javascript", "JavaScript", Slash, words(jsKeywords)),
      language("typescript", "TypeScript", Slash, words(jsKeywords)),
      language("python", "Python", Hash,
               words("def return if elif else for while in not and or is class import from as "
                     "with try except finally raise lambda yield pass break continue global "
                     "nonlocal async await None True False self print"),
               true),
      language("go", "Go", Slash,
               words("package import func return if else for range switch case default break "
                     "continue go defer select chan map struct interface type var const nil true "
                     "false string int int64 bool error byte any")),
      language("dart", "Dart", Slash,
               words("import library part class extends implements with mixin enum final const "
                     "var void return if else for while do switch case default break continue "
                     "new this super async await yield try catch finally throw null true false "
                     "late required static get set is as in int double String bool dynamic")),
      language("java", "Java", Slash,
               words("public private protected class interface extends implements static final "
                     "void int long double float boolean char new return if else for while do "
                     "switch case break continue try catch finally throw throws import package "
                     "this super null true false var record")),
      language("kotlin", "Kotlin", Slash,
               words("fun val var class object interface data sealed open override private public "
                     "internal return if else when for while in is as import package null true "
                     "false this super suspend try catch throw")),
      language("c", "C", Slash, words(cKeywords)),
      language("cpp", "C++", Slash, cpp),
      language("csharp", "C#", Slash,
               words("using namespace class interface public private protected internal static "
                     "void int string bool var new return if else for foreach while switch case "
                     "break continue try catch finally throw async await null true false this "
                     "base override virtual readonly get set")),
      language("swift", "Swift", Slash,
               words("func let var class struct enum protocol extension import return if else "
                     "guard for in while switch case default break continue nil true false self "
                     "init try catch throw async await private public static")),
      language("rust", "Rust", Slash,
               words("fn let mut const static struct enum trait impl pub use mod crate self Self "
                     "return if else match for in while loop break continue as ref move async "
                     "await true false Some None Ok Err")),
      language("ruby", "Ruby", Hash,
               words("def end class module if elsif else unless while until for in do return "
                     "yield begin rescue ensure raise require nil true false self puts")),
      language("sql", "SQL", Dash, sql),
      language("bash", "Shell", Hash,
               words("if then else elif fi for while do done case esac in function return export "
                     "local echo cd exit sudo source")),
      language("json", "JSON", None, words("true false null")),
      language("yaml", "YAML", Hash, words("true false null yes no")),
      language("html", "HTML", None, {}, false, true),
      language("css", "CSS", Slash, words("important media import from to")),
  };
  // Only SQL gets this flag. It makes `SELECT` match the stored `select` and also gives word
  // keywords a heavier weight.
  for (CodeLanguage& l : t)
    l.caseInsensitiveKeywords = l.key == u"sql";
  return t;
}

const QHash<QString, QString>& aliases()
{
  // Aliases are written in lower case and must name a table key directly: the mapping is applied
  // once, so an alias of an alias would find nothing. `xml`, `vue` and `svg` go to `html` and so
  // use the markup highlighter.
  static const QHash<QString, QString> table{
      {"js", "javascript"},  {"jsx", "javascript"}, {"node", "javascript"}, {"ts", "typescript"},
      {"tsx", "typescript"}, {"py", "python"},      {"python3", "python"},  {"golang", "go"},
      {"kt", "kotlin"},      {"c++", "cpp"},        {"cc", "cpp"},          {"h", "c"},
      {"cs", "csharp"},      {"c#", "csharp"},      {"rs", "rust"},         {"rb", "ruby"},
      {"sh", "bash"},        {"shell", "bash"},     {"zsh", "bash"},        {"console", "bash"},
      {"yml", "yaml"},       {"xml", "html"},       {"vue", "html"},        {"svg", "html"},
      {"scss", "css"},       {"less", "css"},       {"postgresql", "sql"},  {"mysql", "sql"},
      {"psql", "sql"},
  };
  return table;
}

} // namespace

const QList<CodeLanguage>& CodeLanguage::all()
{
  static const QList<CodeLanguage> table = buildTable();
  return table;
}

const CodeLanguage* CodeLanguage::of(QStringView name)
{
  // Holds pointers into the static table of all(), which is why that table must never be modified
  // or rebuilt.
  static const QHash<QString, const CodeLanguage*> byKey = [] {
    QHash<QString, const CodeLanguage*> h;
    for (const CodeLanguage& l : all())
      h.insert(l.key, &l);
    return h;
  }();
  const QString lower = name.toString().toLower();
  // A name that is no alias falls back to itself. `TSX` becomes `tsx` and then `typescript`;
  // `Python` becomes `python` and stays so; an unknown name reaches the index unchanged and gives
  // nullptr.
  const QString key = aliases().value(lower, lower);
  return byKey.value(key, nullptr);
}

ParsedCode parseCode(const QString& raw)
{
  // Without multi-line mode `^` matches only at the start of the content. The line feed is
  // required, so a fence holding just `python` is code, not a language name.
  static const QRegularExpression languageLine =
      ecmaRegex(uR"(^([A-Za-z0-9_+#.\-]{1,20})[ \t]*\r?\n)");
  const QString content = withoutLoneSurrogates(raw);
  const QRegularExpressionMatch m = languageLine.match(content);
  // The shape alone is not enough: a first line such as `return` fits the pattern but names no
  // language, so it stays in the code.
  if (m.hasMatch() && CodeLanguage::of(m.capturedView(1))) {
    QStringView code = QStringView(content).sliced(m.capturedEnd(0));
    // Only the end is trimmed, since leading spaces may be the indentation of the first code line.
    // `js`, a line feed and `  f()` give the language `js`, as written, and the code `  f()`.
    while (!code.isEmpty() && isEcmaSpace(code.back()))
      code.chop(1);
    return {m.captured(1), code.toString()};
  }
  return {QString(), ecmaTrimmed(content).toString()};
}

QString codeLabel(const QString& language)
{
  // Aliases take the display name of their target, so `py` is labelled `Python`.
  if (const CodeLanguage* l = CodeLanguage::of(language))
    return l->name;
  return language.isEmpty() ? QStringLiteral("code") : language;
}

} // namespace quorel::text
