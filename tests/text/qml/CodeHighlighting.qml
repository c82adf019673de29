import QtQuick
import Quorel.Text

Item {
  width: 400; height: 200
  TextEdit { id: body; objectName: "body"; text: hl.displayCode; readOnly: true
             font: hl.font; textFormat: TextEdit.PlainText }
  CodeHighlighter { id: hl; objectName: "hl"; document: body.textDocument
                    code: "def f():\r\n    return 'x'  # done"; language: "python" }
}
