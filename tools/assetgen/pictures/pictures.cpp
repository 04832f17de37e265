#include "assetgen.h"

namespace assetgen {

bool write_pictures(const std::filesystem::path&) { return true; }

}  // namespace assetgen
