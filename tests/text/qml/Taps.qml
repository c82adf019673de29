import QtQuick
import Quorel.Text

Item {
  width: 420; height: 200
  HashtagTap {
    objectName: "scope"; width: 420; height: 100
    FormattedTextModel { id: inside; objectName: "inside"
      body: "go https://example.com/x now, ||secret|| #news and @bob" }
    RunText { objectName: "inner"; source: inside; width: 400 }
  }
  FormattedTextModel { id: outside; objectName: "outside"; body: "#فوری @sara" }
  RunText { objectName: "outer"; source: outside; y: 100; width: 400 }
}
