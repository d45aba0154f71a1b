#pragma once

// UTF-8 std::string <-> QString at the window boundary.

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

inline QString to_qstring(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Text from outside (a page, a certificate, a file) for the window: its
// bidirectional controls (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F)
// become U+FFFD, so none can turn the lines after it, ours among them.
QString to_outside_qstring(std::string_view s);

inline std::string to_utf8(const QString& s)
{
    QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline QStringList to_qstring_list(const std::vector<std::string>& v)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (const auto& s : v)
        out.append(to_qstring(s));
    return out;
}

// The same from any sized range of texts, views included.
template <class Texts>
QStringList to_qstring_list(const Texts& v)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (std::string_view s : v)
        out.append(to_qstring(s));
    return out;
}

inline std::vector<std::string> to_utf8_list(const QStringList& v)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(v.size()));
    for (const auto& s : v)
        out.push_back(to_utf8(s));
    return out;
}

inline QList<qreal> to_qreal_list(const std::vector<float>& v)
{
    QList<qreal> out;
    out.reserve(static_cast<qsizetype>(v.size()));
    for (float f : v)
        out.append(static_cast<qreal>(f));
    return out;
}

// Window widths are doubles; the table arithmetic is in 32-bit floats.
inline std::vector<float> to_float_list(const QList<qreal>& v)
{
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(v.size()));
    for (qreal d : v)
        out.push_back(static_cast<float>(d));
    return out;
}

}  // namespace pelvo
