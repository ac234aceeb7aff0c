import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    width: 640
    height: 400
    visible: true
    title: qsTr("Plain QML footer")

    ScrollView {
        anchors.fill: parent

        TextArea {
            id: editor

            focus: true
            placeholderText: qsTr("Type here")
            readonly property int line: text.substring(0, cursorPosition).split("\n").length
            readonly property int column: cursorPosition - text.lastIndexOf("\n", cursorPosition - 1)
        }
    }

    footer: ToolBar {
        id: bar

        property date now: new Date()

        Timer {
            interval: 1000
            running: true
            repeat: true
            onTriggered: bar.now = new Date()
        }

        RowLayout {
            anchors.fill: parent

            Label {
                Layout.fillWidth: true
                text: qsTr("Line %1, column %2").arg(editor.line).arg(editor.column)
                elide: Text.ElideRight
            }
            Repeater {
                model: 4
                Label {
                    Layout.preferredWidth: 40
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Label {
                text: bar.now.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
            }
            Label {
                text: bar.now.toLocaleTimeString(Qt.locale(), Locale.ShortFormat)
            }
        }
    }
}
