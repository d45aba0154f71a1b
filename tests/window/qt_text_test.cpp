// Outside text on its way to the window.

#include <gtest/gtest.h>

#include "main/window/qt_text.h"

using namespace pelvo;

// Each control is replaced, not removed, so a reader can see that something stood there.
TEST(OutsideText, BidirectionalControlsBecomeAVisibleMark)
{
    struct Case {
        const char* name;
        std::string text;
        QString shown;
    };
    const QString mark(QChar::ReplacementCharacter);
    // The neighbours row guards the range edges: 2029 comes just before 202A, 2065 and 206A
    // enclose 2066 to 2069, and 200D comes just before 200E.
    const Case cases[] = {
        {"plain", "Server: nginx", "Server: nginx"},
        {"right-to-left override", "evil\u202Etxt.exe", "evil" + mark + "txt.exe"},
        {"every embedding and override", "\u202A\u202B\u202C\u202D\u202E", QString(5, mark[0])},
        {"isolates", "a\u2066b\u2067c\u2068d\u2069e", "a" + mark + "b" + mark + "c" + mark + "d" + mark + "e"},
        {"marks", "x\u200Ey\u200Fz", "x" + mark + "y" + mark + "z"},
        {"neighbours kept", "\u2029\u2065\u206A\u200D\u200C\u2030", QString::fromUtf8("\u2029\u2065\u206A\u200D\u200C\u2030")},
        {"right-to-left letters kept", "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627",
         QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627")},
        {"invalid bytes as before", "a\xff", QString::fromUtf8("a\xff")},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_outside_qstring(c.text), c.shown);
        // One UTF-16 unit replaces one, so the length matches the plain conversion: the override
        // row has 4 + 1 + 7 = 12 units either way.
        EXPECT_EQ(to_outside_qstring(c.text).size(), to_qstring(c.text).size());
    }
}
