import QtQuick
import QtTest
import Pelvo

Item {
    id: root
    width: 200
    height: 100

    TestCase {
        name: "PathGlyph"
        when: windowShown

        Component {
            id: glyphComponent
            PathGlyph {}
        }

        function init() {
            failOnWarning(/.*/)
        }

        // Whether the glyph drew at a point: black ink on the white window,
        // at least a third of it.
        function inked(image, x, y) {
            const c = image.pixel(x, y)
            return (c.r + c.g + c.b) / 3 < 0.67
        }

        // Each shape at the geometry it was designed at: a few points on it,
        // a few off it.
        function test_shapes_draw_where_they_were_designed() {
            const cases = [
                { tag: "cross", props: { shape: PathGlyph.Cross, width: 16, height: 16 },
                  on: [[8, 8], [5, 5], [11, 5], [5, 11]], off: [[8, 2], [2, 8], [14, 8]] },
                { tag: "eye", props: { shape: PathGlyph.Eye, width: 16, height: 16 },
                  on: [[1, 7], [14, 7], [8, 4], [5, 7]], off: [[8, 8], [3, 13], [13, 3]] },
                { tag: "crossed eye", props: { shape: PathGlyph.Eye, crossed: true, width: 16, height: 16 },
                  on: [[3, 13], [13, 3], [8, 4]], off: [[2, 2], [14, 14]] },
                { tag: "check", props: { shape: PathGlyph.Check, width: 12, height: 8.7 },
                  on: [[2, 5], [4, 7], [8, 4], [10, 1]], off: [[1, 8], [10, 7], [2, 1]] },
                { tag: "chevron", props: { shape: PathGlyph.Chevron, width: 12, height: 12 },
                  on: [[5, 2], [8, 6], [5, 10]], off: [[2, 6], [11, 1], [11, 11]] },
                { tag: "up and down", props: { shape: PathGlyph.UpDown, width: 12, height: 19 },
                  on: [[5, 2], [1, 6], [10, 6], [5, 17], [1, 13], [10, 13]],
                  off: [[5, 9], [5, 5], [5, 14], [0, 0], [11, 18]] },
                { tag: "nothing", props: { shape: PathGlyph.None, width: 16, height: 16 },
                  on: [], off: [[8, 8], [4, 4], [12, 12]] },
                // Last: the widest, nothing overlaps it. Centred in the box.
                { tag: "up and down, centred in the box", props: { shape: PathGlyph.UpDown, width: 40, height: 28 },
                  on: [[20, 6], [17, 9], [23, 9], [20, 22], [17, 19], [23, 19]],
                  off: [[20, 14], [20, 10], [20, 18], [5, 14], [35, 14], [20, 1], [20, 27]] },
            ]
            // Side by side: each is grabbed from the window alone.
            for (const [i, c] of cases.entries()) {
                const glyph = createTemporaryObject(glyphComponent, root,
                                                    Object.assign({ x: 20 * i, colour: "black" }, c.props))
                waitForRendering(glyph)
                const image = grabImage(glyph)
                for (const p of c.on)
                    verify(inked(image, p[0], p[1]), c.tag + " draws at " + p)
                for (const p of c.off)
                    verify(!inked(image, p[0], p[1]), c.tag + " leaves " + p)
            }
        }

        // The arrow fills its item and points along its bar: the apex's side
        // is thin, the base's side wide.
        function test_arrows_point_along_the_bar() {
            const cases = [
                { tag: "down", vertical: true, towardsEnd: true, base: [[1, 1], [6, 1]], apex: [4, 4], bare: [[1, 4], [6, 4]] },
                { tag: "up", vertical: true, towardsEnd: false, base: [[1, 4], [6, 4]], apex: [4, 1], bare: [[1, 1], [6, 1]] },
                { tag: "right", vertical: false, towardsEnd: true, base: [[1, 1], [1, 6]], apex: [4, 4], bare: [[4, 0], [4, 7]] },
                { tag: "left", vertical: false, towardsEnd: false, base: [[4, 1], [4, 6]], apex: [1, 4], bare: [[1, 0], [1, 7]] },
            ]
            for (const [i, c] of cases.entries()) {
                const glyph = createTemporaryObject(glyphComponent, root, {
                    x: 20 * i, shape: PathGlyph.Arrow, vertical: c.vertical, towardsEnd: c.towardsEnd, colour: "black",
                    width: c.vertical ? 8 : 6, height: c.vertical ? 6 : 8 })
                waitForRendering(glyph)
                const image = grabImage(glyph)
                for (const p of c.base)
                    verify(inked(image, p[0], p[1]), c.tag + ": base at " + p)
                verify(inked(image, c.apex[0], c.apex[1]), c.tag + ": apex")
                for (const p of c.bare)
                    verify(!inked(image, p[0], p[1]), c.tag + ": nothing at " + p)
            }
        }

        // The colour is the glyph's paint; a change repaints it.
        function test_colour_is_the_paint() {
            const glyph = createTemporaryObject(glyphComponent, root, { shape: PathGlyph.Chevron, colour: "#ff0000",
                                                                        width: 12, height: 12 })
            waitForRendering(glyph)
            verify(Qt.colorEqual(grabImage(glyph).pixel(8, 6), "#ff0000"))
            glyph.colour = "#0000ff"
            waitForRendering(glyph)
            verify(Qt.colorEqual(grabImage(glyph).pixel(8, 6), "#0000ff"))
        }
    }
}
