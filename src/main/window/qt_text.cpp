/*
 * Decodes UTF-8, then overwrites each bidirectional control in place; each is one UTF-16 unit, so
 * the length stays.
 */
#include "main/window/qt_text.h"

namespace pelvo {

QString to_outside_qstring(std::string_view s)
{
    QString text = to_qstring(s);
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

}  // namespace pelvo
