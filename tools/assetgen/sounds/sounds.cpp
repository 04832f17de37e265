#include "assetgen.h"

namespace assetgen {

bool write_sounds(const std::filesystem::path&) { return true; }

}  // namespace assetgen
