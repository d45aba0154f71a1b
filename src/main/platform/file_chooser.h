#pragma once

// Asking the user where to save a file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QObject;

namespace pelvo::platform {

struct SaveFileRequest {
    std::string title;
    std::string suggested_name;  // e.g. "pelvo-inventory.csv"
    std::string filter_name;     // e.g. "CSV"
    std::string extension;       // without the dot, e.g. "csv"
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Shows the save dialog and later calls `done` on the thread of
    // `context` with the chosen path, or nothing when the user cancelled.
    // `done` never runs once `context` is gone.
    virtual void choose_save_path(const SaveFileRequest& request, QObject* context,
                                  std::function<void(std::optional<std::filesystem::path>)> done) = 0;
};

// The toolkit's file dialog, shown over the program's main window.
class QuickFileChooser final : public FileChooser {
public:
    void choose_save_path(const SaveFileRequest& request, QObject* context,
                          std::function<void(std::optional<std::filesystem::path>)> done) override;
};

}  // namespace pelvo::platform
