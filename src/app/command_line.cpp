/*
 * Turns the argument list into one ParsedCommandLine in a single left-to-right pass, and holds the
 * version and usage texts. An option that takes a value moves the index past it, so the loop never
 * reads that value as an option. The first problem ends the pass and returns the options gathered
 * so far with an error line, so a caller must look at the error before using them.
 */
#include "app/command_line.h"

#include <cstdlib>

namespace vaultmire::app {

namespace {

using Mode = Options::Mode;

// Writes `mode` only on a match; on false the caller's value is untouched.
bool is_demo_option(std::string_view arg, Mode& mode) {
  if (arg == "--record") mode = Mode::Record;
  else if (arg == "--play") mode = Mode::Play;
  else if (arg == "--timedemo") mode = Mode::Timedemo;
  else return false;
  return true;
}

}  // namespace

std::string version_text() { return "Vaultmire " VAULTMIRE_VERSION; }

std::string_view usage_text() {
  return "usage: vaultmire [option]...\n"
         "  --help                      show this and end\n"
         "  --version                   show the version and end\n"
         "  --window, --fullscreen      start in a window or full screen, for this run\n"
         "                              (Alt+Enter switches while playing and keeps it)\n"
         "  --record FILE               play, and record every frame's input to FILE\n"
         "                              (from the game window on, after the launcher)\n"
         "  --play FILE                 play FILE back at 60 frames a second; hold Escape\n"
         "                              for a second to stop\n"
         "  --timedemo FILE             play FILE back as fast as it goes and print the\n"
         "                              frame rate and frame times\n"
         "  --renderer opengl|software  skip the launcher and use this renderer, for\n"
         "                              this run (api.dat keeps the launcher's choice)\n"
         "  --digest FILE               write the game-state digest of every frame to FILE\n"
         "  --force                     let --record and --digest replace a file that is\n"
         "                              already there (never a directory, FIFO or device)\n"
         "  --host [PORT]               a network game for two computers: wait for the\n"
         "                              second player on PORT (default 24727, UDP)\n"
         "  --join HOST[:PORT]          join HOST's network game as the second player:\n"
         "                              a name or an IPv4 address, [IPV6] or [IPV6]:PORT,\n"
         "                              or a bare IPv6 address (default port)\n"
         "With no option the launcher opens first.\n";
}

ParsedCommandLine parse_command_line(std::span<const std::string_view> args) {
  ParsedCommandLine out;
  Options& o = out.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Says only that another argument follows, not that it is a fitting value: `--record --force`
    // takes "--force" as the file name.
    const bool has_value = i + 1 < args.size();
    Mode mode = Mode::Normal;
    // Returns at once, so nothing after it is checked: `--help --bogus` is no error, while
    // `--bogus --help` fails on the first argument.
    if (arg == "--help" || arg == "-h") {
      o.mode = Mode::Help;
      return out;
    }
    if (arg == "--version") {
      o.mode = Mode::Version;
      return out;
    }
    if (arg == "--force") {
      o.force = true;
      continue;
    }
    if (arg == "--window" || arg == "--fullscreen") {
      // The last of the two wins; with neither, the optional stays empty, which differs from
      // false.
      o.fullscreen = arg == "--fullscreen";
      continue;
    }
    if (is_demo_option(arg, mode)) {
      if (!has_value) return {o, std::string(arg) + " needs a file"};
      // Also refuses the same option given twice, since any earlier one has already changed the
      // mode.
      if (o.mode != Mode::Normal) return {o, "choose one of --record, --play and --timedemo"};
      o.mode = mode;
      o.demo_file = args[++i];
    } else if (arg == "--renderer") {
      if (!has_value) return {o, "--renderer needs opengl or software"};
      const std::string_view name = args[++i];
      if (name == "opengl") o.renderer = platform::Driver::OpenGL;
      else if (name == "software") o.renderer = platform::Driver::Direct3D7;
      else return {o, "unknown renderer '" + std::string(name) + "' (opengl or software)"};
    } else if (arg == "--host") {
      if (o.network != Options::Network::None) return {o, "choose one of --host and --join"};
      o.network = Options::Network::Host;
      // The port is optional, so the next argument is taken only when it is all digits. In `--host
      // --force` the second stays an option of its own, and in `--host 12a` the "12a" ends as an
      // unknown option.
      if (has_value && !args[i + 1].empty() && args[i + 1].find_first_not_of("0123456789") == std::string_view::npos) {
        const std::string port(args[++i]);
        const long p = std::strtol(port.c_str(), nullptr, 10);
        // The length limit also refuses padded numbers: "00080" gives port 80, but "000080" is an
        // error. The range check makes the cast to 16 bits lossless.
        if (port.size() > 5 || p < 1 || p > 65535) return {o, "not a port: '" + port + "' (1 to 65535)"};
        o.host_port = static_cast<std::uint16_t>(p);
      }
    } else if (arg == "--join") {
      if (!has_value) return {o, "--join needs HOST[:PORT]"};
      if (o.network != Options::Network::None) return {o, "choose one of --host and --join"};
      o.network = Options::Network::Join;
      o.join_address = args[++i];
    } else if (arg == "--digest") {
      if (!has_value) return {o, "--digest needs a file"};
      o.digest_file = args[++i];
    } else {
      return {o, "unknown option '" + std::string(arg) + "'"};
    }
  }
  // Tested after the loop so that the order of the options does not matter. Help and Version have
  // already returned, so a mode other than Normal here is one of the three demo modes.
  if (o.network != Options::Network::None && o.mode != Mode::Normal)
    return {o, "a network game cannot record or play a demo"};
  return out;
}

}  // namespace vaultmire::app
