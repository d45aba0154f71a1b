#include "main/tables/drawn_width.h"

#include <QGuiApplication>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace pelvo {

namespace {

// Laid out as Qt Quick lays out a text, with the font's design metrics: a
// text is as wide as its advances plus what its last glyph draws beyond its
// own (an "r" or "f" at some sizes, a pixel the font's metrics leave out,
// enough for a fitted value to lose its last letter to the elision).
QTextLine laid_out(QTextLayout& layout)
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

qreal drawn_text_width(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    const QTextLine line = laid_out(layout);
    return line.isValid() ? line.naturalTextWidth() : 0;
}

// The most one character adds to a text: its advance (a space has only
// that), or what it draws as the text's last.
qreal char_bound(const QFont& font, QChar c)
{
    QTextLayout layout(QString(c), font);
    const QTextLine line = laid_out(layout);
    return line.isValid() ? std::max(line.horizontalAdvance(), line.naturalTextWidth()) : 0;
}

}  // namespace

TextMeasure drawn_width(int pixel_size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(pixel_size, 1));
    font.setWeight(weight);
    std::vector<float> advances(128, 0.0f);
    float widest = 0;
    for (int c = 0x20; c < 0x7f; ++c) {
        advances[c] = static_cast<float>(char_bound(font, QLatin1Char(static_cast<char>(c))));
        widest = std::max(widest, advances[c]);
    }
    // Control characters are drawn as something: bound them by the widest.
    for (int c = 0; c < 0x20; ++c)
        advances[c] = widest;
    advances[0x7f] = widest;
    return {[font](std::string_view text) {
                return static_cast<float>(
                    drawn_text_width(font, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
            },
            std::move(advances)};
}

}  // namespace pelvo
