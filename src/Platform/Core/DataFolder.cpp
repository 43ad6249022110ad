#include "Platform/Core/DataFolder.h"

namespace Platform {

bool DataFolder::IsGameFile(std::string_view name) {
    return name.starts_with(preferencesFile) || name == generatedFolder;
}

} // namespace Platform
