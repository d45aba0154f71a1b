#pragma once

// What an editor could not read of the item it opened. The editor shows
// that part empty, and a save would store the empty part over the stored
// one: while a read failure is held, the editor's saves are refused, until
// it opens an item whole or starts a new one.

#include <optional>
#include <string>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

class ReadFailure {
public:
    // Holds the failure of reading `what` ("work item"); the sentence to
    // show: "Work item could not be read: <error>".
    std::string hold(std::string_view what, const AppError& error);
    void clear() { m_failure.reset(); }
    [[nodiscard]] bool held() const { return m_failure.has_value(); }
    // The held error, for a stored change whose re-read it was.
    [[nodiscard]] Status status() const;
    // Why a save stored nothing.
    [[nodiscard]] std::string refusal() const;

private:
    struct Failure {
        std::string what;
        AppError error;
    };
    std::optional<Failure> m_failure;
};

}  // namespace pelvo
