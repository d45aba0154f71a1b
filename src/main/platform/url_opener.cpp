#include "main/platform/url_opener.h"

#include <QProcess>
#include <QString>
#include <QUrl>

#include "storage/text.h"

namespace pelvo::platform {

std::expected<void, std::string> check_browser_url(std::string_view url)
{
    const std::string refusal = "only http and https addresses without credentials, spaces or control characters open";
    for (char32_t c : text::to_utf32(url)) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == '\\' || c == 0xFFFD || text::is_white_space(c))
            return std::unexpected(refusal);
    }
    QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        return std::unexpected(refusal);
    // QUrl lower-cases the scheme; the text handed over must say the same.
    std::string_view head = url.substr(0, std::min<std::size_t>(url.size(), 8));
    if (head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0)
        return std::unexpected(refusal);
    return {};
}

std::expected<void, std::string> DesktopUrlOpener::open(const std::string& url)
{
    if (auto ok = check_browser_url(url); !ok)
        return ok;
    QProcess process;
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({QString::fromStdString(url)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        return std::unexpected(process.errorString().toStdString());
    return {};
}

}  // namespace pelvo::platform
