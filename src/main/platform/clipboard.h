#pragma once

// The system clipboard, reduced to what the copy actions need.

#include <expected>
#include <optional>
#include <string>

namespace pelvo::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Puts plain text on the clipboard. A secret is marked so that clipboard
    // managers that honour the hint do not keep it in their history.
    virtual std::expected<void, std::string> set_text(const std::string& text, bool secret) = 0;
    // The clipboard's current plain text; nothing when it holds none or
    // cannot be read.
    virtual std::optional<std::string> text() = 0;
    virtual void clear() = 0;
};

// The toolkit's clipboard of the running application.
class SystemClipboard final : public Clipboard {
public:
    std::expected<void, std::string> set_text(const std::string& text, bool secret) override;
    std::optional<std::string> text() override;
    void clear() override;
};

}  // namespace pelvo::platform
