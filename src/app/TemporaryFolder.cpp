/*
 * Makes a uniquely named folder whose lifetime is that of its object, and picks between it and a
 * folder the caller names, which is never deleted here.
 */
#include "app/TemporaryFolder.h"

#include <stdexcept>
#include <stdlib.h>

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the six X in place, so pattern holds the real name only after this call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("No temporary folder could be made for the saves");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path DataFolderOrTemporary(const std::filesystem::path& given, std::optional<TemporaryFolder>& temporary,
                                            const std::string& prefix) {
    if (!given.empty()) {
        std::filesystem::create_directories(given);
        return given;
    }
    temporary.emplace(prefix);
    return temporary->Path();
}
