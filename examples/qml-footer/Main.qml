import QtQuick
import QtQuick.Controls
import Lumo.StatusBar

// An editor whose footer is the Lumo status bar: the status text follows the cursor, and
// the Caps Lock panel is coloured while Caps Lock is on. Started with -reverse, the
// window reads from right to left.
ApplicationWindow {
    id: window

    width: 640
    height: 400
    visible: true
    title: qsTr("Lumo status bar in Qt Quick")

    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    ScrollView {
        anchors.fill: parent

        TextArea {
            id: editor

            focus: true
            placeholderText: qsTr("Type here")
            // The line and column of the cursor, counted from 1.
            readonly property int line: text.substring(0, cursorPosition).split("\n").length
            readonly property int column: cursorPosition - text.lastIndexOf("\n", cursorPosition - 1)
        }
    }

    footer: LumoStatusBar {
        id: bar

        LayoutMirroring.enabled: window.LayoutMirroring.enabled
        statusText: qsTr("Line %1, column %2").arg(editor.line).arg(editor.column)
        caps.color: (lockKeys & LumoStatusBar.CapsLock) ? "#f5c542" : undefined
        caps.toolTip: qsTr("Caps Lock")
    }
}
