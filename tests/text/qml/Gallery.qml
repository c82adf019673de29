import QtQuick
import Quorel.Ui
import Quorel.Text

// Formatted text as a person sees it: markup, a spoiler, a code block, bridged text with
// quotes, and a preview.
Rectangle {
    width: 460
    height: column.implicitHeight + 24
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        id: column

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 14

        MessageText {
            width: parent.width
            highlightNames: ["sara"]
            body: S.t("**Bold**, _italic_, __underlined__, ~~struck~~ and `inline code`.\n"
                      + "Hi @sara and @bob, see https://example.com/docs. or [the guide](https://example.com/guide) #release_notes",
                      "**پررنگ**، _کج_، __زیرخط__، ~~خط‌خورده~~ و `کد درون‌خطی`.\n"
                      + "سلام @sara و @bob، این را ببینید: https://example.com/docs. یا [راهنما](https://example.com/guide) #خبر_فوری")
        }
        MessageText {
            objectName: "spoiler"
            width: parent.width
            body: S.t("The answer is ||forty-two|| and ||hidden too||.",
                      "پاسخ ||چهل و دو|| است و ||این هم پنهان|| است.")
        }
        MessageText {
            objectName: "code"
            width: parent.width
            body: S.t("A snippet:", "یک نمونه:") + "\n```python\ndef greet(name):  # say hello\n    return f\"Hello, {name}!\" * 0x2 + str(3.14)\nclass Greeter(Base):\n    ok = a != b and c >= d  # -> «سلام»\n```\n" + S.t("done.", "تمام.")
        }
        EntityText {
            width: parent.width
            ownNames: ["sara"]
            text: "Bridged: bold mention @Sara, a link, +98 (912) 123-4567\nA quoted line\nand another\nmore\nstill more\nint x = 1;"
            entities: [
                { type: "bold", offset: 9, length: 12 },
                { type: "mention", offset: 22, length: 5 },
                { type: "text_link", offset: 31, length: 4, url: "https://example.com" },
                { type: "phone_number", offset: 37, length: 18 },
                { type: "blockquote", offset: 56, length: 13 },
                { type: "expandable_blockquote", offset: 70, length: 27 },
                { type: "pre", offset: 98, length: 10, language: "c" }
            ]
        }
        MessageText {
            width: parent.width
            maxLines: 2
            body: S.t("A preview keeps two lines: ```js\nconst x = 1;\nconst y = 2;\n``` and the rest of this long sentence is cut with an ellipsis once it runs past the second line.",
                      "پیش‌نمایش دو خط دارد: ```js\nconst x = 1;\n``` و باقی این جملهٔ بلند پس از خط دوم با سه نقطه بریده می‌شود و دیگر دیده نمی‌شود.")
        }
    }
}
