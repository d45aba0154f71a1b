#pragma once

// A file chooser that answers at once with a set path, or cancels, and
// records what it was asked.

#include <filesystem>
#include <optional>
#include <vector>

#include "main/platform/file_chooser.h"

namespace pelvo::test {

class FakeFileChooser final : public platform::FileChooser {
public:
    void choose(const platform::FileRequest& request, platform::FileChosen done) override
    {
        requests.push_back(request);
        done(answer);
    }

    std::optional<std::filesystem::path> answer;  // none: the user cancels
    std::vector<platform::FileRequest> requests;
};

}  // namespace pelvo::test
