import QtQuick
import Quorel.Text

Item {
  width: 320; height: 60
  FormattedTextModel { id: m; objectName: "model"; sourceText: "read docs.example.com"
    sourceEntities: [{ type: "spoiler", offset: 0, length: 21 },
                     { type: "url", offset: 5, length: 16 }] }
  RunText { objectName: "text"; source: m; width: 300 }
}
