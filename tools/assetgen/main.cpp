// assetgen OUTDIR [pictures|sounds|map]: writes the embedded assets of the
// game into OUTDIR, all of them or one group.
// assetgen --contact-sheet ASSETDIR OUT.png: every picture on one sheet.
// assetgen --icons OUTDIR: the desktop icons, which are installed, not embedded.
#include "assetgen.h"
#include "icons/icons.h"
#include "pictures/contact_sheet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--contact-sheet") {
    return assetgen::write_contact_sheet(argv[2], argv[3]) ? 0 : 1;
  }
  if (argc == 3 && std::string(argv[1]) == "--icons") {
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: cannot create %s: %s\n", argv[2], ec.message().c_str());
      return 1;
    }
    return assetgen::write_icons(argv[2]) ? 0 : 1;
  }
  if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: assetgen OUTDIR [pictures|sounds|map]\n       assetgen --contact-sheet ASSETDIR OUT.png\n"
                 "       assetgen --icons OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string only = argc == 3 ? argv[2] : "";
  if (!only.empty() && only != "pictures" && only != "sounds" && only != "map") {
    std::fprintf(stderr, "assetgen: unknown group '%s'\n", only.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  bool ok = true;
  if (ok && (only.empty() || only == "pictures")) ok = assetgen::write_pictures(out);
  if (ok && (only.empty() || only == "sounds")) ok = assetgen::write_sounds(out);
  if (ok && (only.empty() || only == "map")) ok = assetgen::write_map(out);
  return ok ? 0 : 1;
}
