#include "main/tables/drawn_width.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace pelvo {

TextMeasure drawn_width(int pixel_size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(pixel_size, 1));
    font.setWeight(weight);
    auto metrics = std::make_shared<const QFontMetricsF>(font);
    std::vector<float> advances(128, 0.0f);
    float widest = 0;
    for (int c = 0x20; c < 0x7f; ++c) {
        advances[c] = static_cast<float>(metrics->horizontalAdvance(QLatin1Char(static_cast<char>(c))));
        widest = std::max(widest, advances[c]);
    }
    // Control characters are drawn as something: bound them by the widest.
    for (int c = 0; c < 0x20; ++c)
        advances[c] = widest;
    advances[0x7f] = widest;
    return {[metrics](std::string_view text) {
                return static_cast<float>(metrics->horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
            },
            std::move(advances)};
}

}  // namespace pelvo
