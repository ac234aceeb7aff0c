import QtQuick
import QtTest
import Lumo.StatusBar

// LumoStatusBar where Qt Quick Controls cannot be loaded (its style is missing): panels with
// tool tips show none, and say so once.
Item {
    width: 640
    height: 120

    LumoStatusBar {
        id: bar

        anchors.bottom: parent.bottom
        width: 640
        caps.toolTip: "Caps Lock"
        num.toolTip: "Num Lock"
    }

    LumoStatusBar {
        id: other

        width: 640
        caps.toolTip: "Caps Lock"
    }

    TestCase {
        name: "LumoStatusBarWithoutControls"
        when: windowShown

        function shownPanel(of, panel) {
            return Array.from(of.children[0].children).sort((a, b) => a.x - b.x)[panel]
        }

        function test_noToolTips() {
            ignoreWarning(/^LumoStatusBar: no tool tips, since .*/)
            failOnWarning(/LumoStatusBar/)
            const clicks = []
            bar.panelClicked.connect(panel => clicks.push(panel))
            for (const panel of [LumoStatusBar.Caps, LumoStatusBar.Num, LumoStatusBar.Caps]) {
                mouseMove(shownPanel(bar, panel), 10, 10)
                mouseClick(shownPanel(bar, panel), 10, 10)
            }
            mouseMove(shownPanel(other, LumoStatusBar.Caps), 10, 10)
            compare(clicks, [LumoStatusBar.Caps, LumoStatusBar.Num, LumoStatusBar.Caps])
            // Each bar holds its own item only.
            compare(bar.data.length, 1)
            compare(other.data.length, 1)
        }
    }
}
