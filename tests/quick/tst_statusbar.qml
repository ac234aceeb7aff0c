import QtQuick
import QtQuick.Controls
import QtTest
import Lumo.StatusBar

// LumoStatusBar in a window of its own: its properties, their change signals, bindings to
// them, the panels' layout and mirroring, clicks, tool tips, and the palette and font it
// follows.
Item {
    id: root

    width: 640
    height: 120

    property string source: "first"

    Pane {
        id: pane

        width: 640
        font.pixelSize: 14
        palette.window: "#203040"
        palette.windowText: "#e0e0e0"
        padding: 0

        LumoStatusBar {
            id: bar

            width: 640
            statusText: root.source
        }
    }

    // A footer, with room above it for the panels' tool tips, over an area that follows
    // the pointer's hovering.
    MouseArea {
        id: underFooter

        anchors.fill: footer
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    LumoStatusBar {
        id: footer

        anchors.bottom: parent.bottom
        width: 640
    }

    // The bar as an ApplicationWindow's footer, and in a plain Window.
    Component {
        id: applicationWindow

        ApplicationWindow {
            property alias bar: footerBar

            width: 320
            height: 120
            visible: true
            footer: LumoStatusBar { id: footerBar }
        }
    }
    Component {
        id: plainWindow

        Window {
            property alias bar: windowBar

            width: 320
            height: 120
            visible: true

            LumoStatusBar { id: windowBar; anchors.bottom: parent.bottom; width: parent.width }
        }
    }

    SignalSpy { id: statusSpy; target: bar; signalName: "statusTextChanged" }
    SignalSpy { id: dateSpy; target: bar; signalName: "dateFormatChanged" }
    SignalSpy { id: patternSpy; target: bar; signalName: "datePatternChanged" }
    SignalSpy { id: capsTextSpy; target: bar; signalName: "capsLockTextChanged" }
    SignalSpy { id: indicatorsSpy; target: bar; signalName: "indicatorsChanged" }
    SignalSpy { id: clickSpy; target: bar; signalName: "panelClicked" }
    SignalSpy { id: doubleSpy; target: bar; signalName: "panelDoubleClicked" }

    SignalSpy { id: widthSpy; target: bar.status; signalName: "widthChanged" }
    SignalSpy { id: tipSpy; target: bar.num; signalName: "toolTipChanged" }
    SignalSpy { id: colorSpy; target: bar.caps; signalName: "colorChanged" }
    SignalSpy { id: textSpy; target: bar }

    // The panels' items as Qt Quick shows them, from the left.
    function shownPanels() {
        return Array.from(bar.children[0].children).sort((a, b) => a.x - b.x)
    }
    // The item of panel, from the left when mirrored is false, else from the right.
    function shownPanel(panel, mirrored) {
        const shown = shownPanels()
        return mirrored ? shown[6 - panel] : shown[panel]
    }

    TestCase {
        name: "LumoStatusBar"
        when: windowShown

        function init() {
            for (const spy of [statusSpy, dateSpy, patternSpy, capsTextSpy, indicatorsSpy,
                               clickSpy, doubleSpy, widthSpy, tipSpy, colorSpy, textSpy])
                spy.clear()
        }

        function test_panels() {
            const panels = [bar.status, bar.scroll, bar.insert, bar.caps, bar.num, bar.date,
                            bar.time]
            const values = [LumoStatusBar.Status, LumoStatusBar.Scroll, LumoStatusBar.Insert,
                            LumoStatusBar.Caps, LumoStatusBar.Num, LumoStatusBar.Date,
                            LumoStatusBar.Time]
            for (let i = 0; i < panels.length; ++i) {
                compare(panels[i].panel, values[i])
                compare(bar.panel(values[i]), panels[i])
            }
            compare(bar.panel(7), null)
            compare(bar.caps.width, 40)
            // Left to right in that order, side by side, the status panel taking what the
            // others leave.
            const shown = shownPanels()
            compare(shown.length, 7)
            for (let i = 0; i < 7; ++i)
                compare(shown[i].width, panels[i].width, "panel " + i)
            for (let i = 1; i < 7; ++i)
                verify(shown[i].x >= shown[i - 1].x + shown[i - 1].width, "panel " + i)
            verify(bar.status.width > 200)
            // To assistive technology each panel is a static text named by what it shows,
            // in a status bar.
            bar.statusText = "Ready"
            compare(shown[0].Accessible.role, Accessible.StaticText)
            compare(shown[0].Accessible.name, "Ready")
            compare(bar.children[0].Accessible.role, Accessible.StatusBar)
            bar.statusText = Qt.binding(() => root.source)
            verify(bar.time.text.length > 0)
            verify(bar.date.text.length > 0)
        }

        function test_statusTextBinding() {
            compare(bar.statusText, "first")
            compare(bar.status.text, "first")
            root.source = "second"
            compare(bar.status.text, "second")
            compare(statusSpy.count, 1)
            bar.status.text = "through the panel"
            compare(bar.statusText, "through the panel")
            compare(statusSpy.count, 2)
            // The same text again changes nothing.
            bar.statusText = "through the panel"
            compare(statusSpy.count, 2)
            bar.statusText = Qt.binding(() => root.source)
        }

        function test_clockFormats() {
            verify(bar.dateFormat.length > 0)
            bar.dateFormat = "yyyy"
            compare(dateSpy.count, 1)
            // At the clock's next tick.
            tryCompare(bar.date, "text", String(new Date().getFullYear()))
            bar.dateFormat = "yyyy"
            compare(dateSpy.count, 1)
            // A pattern written takes the format's place.
            bar.datePattern = "dd/mm/yyyy"
            compare(bar.dateFormat, "")
            compare(dateSpy.count, 2)
            compare(patternSpy.count, 1)
            compare(bar.datePattern, "dd/mm/yyyy")
            bar.timeFormat = "HH:mm:ss"
            tryVerify(() => /^\d\d:\d\d:\d\d$/.test(bar.time.text), 3000, bar.time.text)
        }

        function test_indicators() {
            compare(bar.indicators, LumoStatusBar.CapsLock | LumoStatusBar.NumLock
                    | LumoStatusBar.InsertKey | LumoStatusBar.ScrollLock)
            const statusWidth = bar.status.width
            bar.indicators = LumoStatusBar.CapsLock | LumoStatusBar.NumLock
            verify(!bar.scroll.visible)
            verify(!bar.insert.visible)
            verify(bar.caps.visible)
            verify(indicatorsSpy.count > 0)
            compare(bar.status.width, statusWidth + 80)
            bar.caps.visible = false
            compare(bar.indicators, LumoStatusBar.NumLock)
            bar.indicators = LumoStatusBar.CapsLock | LumoStatusBar.NumLock
                    | LumoStatusBar.InsertKey | LumoStatusBar.ScrollLock
            compare(bar.status.width, statusWidth)
        }

        function test_lockKeyTexts_data() {
            return [
                { tag: "caps", property: "capsLockText", panel: "caps", builtIn: "CAP" },
                { tag: "num", property: "numLockText", panel: "num", builtIn: "NUM" },
                { tag: "scroll", property: "scrollLockText", panel: "scroll", builtIn: "SCR" },
                { tag: "insert", property: "insertText", panel: "insert", builtIn: "INS" },
            ]
        }

        function test_lockKeyTexts(data) {
            compare(bar[data.property], data.builtIn)
            textSpy.signalName = data.property + "Changed"
            bar[data.property] = "On"
            compare(bar[data.property], "On")
            compare(textSpy.count, 1)
            bar[data.property] = data.builtIn
            compare(textSpy.count, 2)
        }

        function test_panelSettings() {
            bar.caps.width = 60
            compare(bar.caps.width, 60)
            verify(widthSpy.count > 0)
            bar.caps.width = 40

            bar.num.toolTip = "Num Lock"
            compare(bar.num.toolTip, "Num Lock")
            compare(tipSpy.count, 1)
            bar.num.toolTip = ""

            bar.caps.color = "gold"
            compare(bar.caps.color, Qt.color("gold"))
            bar.caps.color = undefined
            compare(colorSpy.count, 2)
            compare(bar.caps.color, bar.status.color)

            bar.time.alignment = Qt.AlignRight
            compare(bar.time.alignment & Qt.AlignHorizontal_Mask, Qt.AlignRight)
            bar.time.alignment = Qt.AlignHCenter
        }

        function test_lookOfTheWindow() {
            // The pane's palette and font, which the panels follow.
            compare(bar.status.color, Qt.color("#203040"))
            compare(bar.status.font.pixelSize, 14)
            const height = bar.implicitHeight
            pane.font.pixelSize = 28
            compare(bar.status.font.pixelSize, 28)
            verify(bar.implicitHeight > height)
            pane.palette.window = "#f0f0f0"
            compare(bar.status.color, Qt.color("#f0f0f0"))
            pane.font.pixelSize = 14
            pane.palette.window = "#203040"
        }

        function test_paletteOfTheWindow_data() {
            return [
                { tag: "ApplicationWindow", window: applicationWindow },
                { tag: "Window", window: plainWindow },
            ]
        }

        // The window's palette, the style's where the program set none (white in the Basic
        // style, where the application's is grey), light or dark.
        function test_paletteOfTheWindow(data) {
            const window = createTemporaryObject(data.window, null)
            const bar = window.bar
            waitForRendering(bar)
            compare(bar.status.color, window.palette.window)
            window.palette.window = "#202020"
            window.palette.windowText = "#f0f0f0"
            compare(bar.status.color, Qt.color("#202020"))
            bar.statusText = "Dark"
            waitForRendering(bar)
            // The status text in the light text colour.
            const shown = grabImage(bar)
            let lightest = 0
            for (let x = 4; x < 40; ++x)
                lightest = Math.max(lightest, Qt.color(shown.pixel(x, bar.height / 2)).hslLightness)
            verify(lightest > 0.8, lightest)
        }

        function test_mirroring() {
            const caps = shownPanel(LumoStatusBar.Caps, false)
            const capsX = caps.x
            bar.LayoutMirroring.enabled = true
            // The same seven, from the right.
            const panels = [bar.status, bar.scroll, bar.insert, bar.caps, bar.num, bar.date,
                            bar.time]
            for (let i = 0; i < 7; ++i)
                compare(shownPanel(i, true).width, panels[i].width, "panel " + i)
            compare(shownPanel(LumoStatusBar.Caps, true), caps)
            compare(caps.x, bar.width - capsX - 40)
            // The status text reads from the leading edge, now the right.
            compare(bar.status.alignment & Qt.AlignHorizontal_Mask, Qt.AlignLeft)
            bar.LayoutMirroring.enabled = false
            compare(caps.x, capsX)
        }

        // The ToolTip among the bar's resources, once the bar has made one.
        function toolTipOf(item) {
            return Array.from(item.data).find(o => o instanceof ToolTip) ?? null
        }

        function test_toolTips() {
            const shown = Array.from(footer.children[0].children).sort((a, b) => a.x - b.x)
            const [status, caps, num] = [shown[LumoStatusBar.Status], shown[LumoStatusBar.Caps],
                                         shown[LumoStatusBar.Num]]
            // Panels without tips show none, nor make a ToolTip, nor take the hovering.
            mouseMove(status, 10, 10)
            mouseMove(caps, 10, 10)
            compare(toolTipOf(footer), null)
            verify(underFooter.containsMouse)

            footer.caps.toolTip = "Caps Lock"
            footer.num.toolTip = "Num Lock"
            mouseMove(caps, caps.width / 2, caps.height / 2)
            const tip = toolTipOf(footer)
            verify(tip !== null)
            // After the delay.
            verify(!tip.visible)
            tryCompare(tip, "visible", true)
            compare(tip.text, "Caps Lock")
            compare(tip.parent, caps)
            verify(tip.delay > 0 && tip.timeout > 0)
            // Above the panel.
            verify(tip.y + tip.height <= 0, tip.y)

            // To the next panel at once, with its text, and following it.
            mouseMove(num, 5, num.height / 2)
            compare(tip.visible, true)
            compare(tip.text, "Num Lock")
            compare(tip.parent, num)
            footer.num.toolTip = "Num Lock on"
            compare(tip.text, "Num Lock on")
            footer.num.toolTip = ""
            tryCompare(tip, "visible", false)
            footer.num.toolTip = "Num Lock"

            // Off to a panel without one, and off the bar.
            mouseMove(caps, caps.width / 2, caps.height / 2)
            tryCompare(tip, "visible", true)
            mouseMove(status, 10, 10)
            tryCompare(tip, "visible", false)
            mouseMove(caps, caps.width / 2, caps.height / 2)
            tryCompare(tip, "visible", true)
            mouseMove(root, 10, 60)
            tryCompare(tip, "visible", false)

            // A status text too long for its panel has the whole text as its tip.
            footer.statusText = "A status text much longer than its panel is wide, ".repeat(3)
            waitForRendering(footer)
            mouseMove(status, 10, 10)
            tryCompare(tip, "visible", true)
            compare(tip.text, footer.statusText)
            footer.statusText = "Short"
            tryCompare(tip, "visible", false)

            // A panel with a tip still takes clicks.
            const clicks = []
            footer.panelClicked.connect(panel => clicks.push(panel))
            mouseClick(caps, caps.width / 2, caps.height / 2)
            compare(clicks, [LumoStatusBar.Caps])
            mouseMove(root, 10, 60)
        }

        function test_clicks() {
            const caps = shownPanel(LumoStatusBar.Caps, false)
            mouseClick(caps, caps.width / 2, caps.height / 2)
            compare(clickSpy.count, 1)
            compare(clickSpy.signalArguments[0][0], LumoStatusBar.Caps)
            const time = shownPanel(LumoStatusBar.Time, false)
            mouseDoubleClickSequence(time, time.width / 2, time.height / 2)
            compare(doubleSpy.count, 1)
            compare(doubleSpy.signalArguments[0][0], LumoStatusBar.Time)
        }
    }
}
