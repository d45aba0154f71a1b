#include "storage/restore.h"

namespace pelvo {

Status validate_backup(const std::filesystem::path&) { return {}; }

Status restore_backup(Workspace&, const std::filesystem::path&) { return {}; }

}  // namespace pelvo
