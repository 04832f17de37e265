#include "assetgen.h"

namespace assetgen {

bool write_map(const std::filesystem::path&) { return true; }

}  // namespace assetgen
