// The window, drawing, sound, input, file and timer layer the game calls.
// One implementation of the rules for every backend: draw state, image and
// stream tables, settings files, embedded files and the random generator live
// here; the backend only opens windows, draws resolved calls, plays sound and
// reads the keyboard, mouse and clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/draw_types.h"
#include "platform/png_decode.h"
#include "platform/random.h"

namespace vaultmire::platform {

class ScreenshotSaver;

// Thrown by end_program; main() catches it and exits with code 0 after the
// platform has shut down cleanly. Tests catch it too.
struct ProgramEnded {};

inline constexpr int kFlagMasked = 1;
inline constexpr int kFlagDefaults = -1;  // masked and filtered

// Font cells of the built-in text atlas (font.png: 16 x 16 cells, Latin-1).
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Where api.dat and keys.dat live. They are written to `write`: beside the
// executable when that folder is writable, else $XDG_CONFIG_HOME/vaultmire
// (or ~/.config/vaultmire). A file not yet written there is read from
// `read_also` when set: the folder beside a read-only executable, so settings
// shipped or kept there are not lost. The one file named `apart`, when set,
// is not this computer's own: it is read from and written to `apart_folder`
// alone (a network game's joiner plays with the host's keys.dat there, and
// keeps every other file in its own folder).
struct SettingsFolders {
  std::filesystem::path write;
  std::filesystem::path read_also;
  std::string apart = {};
  std::filesystem::path apart_folder = {};
};
SettingsFolders default_settings_folders();
// The rule behind it, given what the machine says.
std::filesystem::path settings_dir_for(const std::filesystem::path& beside, bool beside_writable,
                                       const char* xdg_config_home, const char* home);
SettingsFolders settings_folders_for(const std::filesystem::path& beside, bool beside_writable,
                                     const char* xdg_config_home, const char* home);
// An installed copy (its folder's prefix holds our AppStream entry, whatever
// the folder is called: bin, games) keeps its settings in the config folder
// even when it could write beside itself, as when run by root or from a
// prefix the user owns, and reads none beside itself.
bool is_installed_copy(const std::filesystem::path& beside);

class Platform {
 public:
  Platform(Backend& backend, std::filesystem::path settings_dir);
  Platform(Backend& backend, SettingsFolders folders);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Backend& backend() { return backend_; }
  const std::filesystem::path& settings_dir() const { return settings_dir_; }

  // Window.
  void set_app_title(std::string_view title);
  void select_driver(Driver driver) { driver_ = driver; }
  bool open_window(int width, int height, int depth, int hertz);
  // Why the last open_window failed.
  WindowFailure window_failure() const { return backend_.last_window_failure(); }
  std::optional<std::string> gl_renderer() { return backend_.gl_renderer(); }
  bool mode_available(int width, int height, int depth, int hertz);
  void close_window();
  bool close_requested() { return backend_.close_requested(); }

  // Frame.
  void set_clear_color(int r, int g, int b) { clear_color_ = {r, g, b}; }
  void clear_screen() { backend_.clear(clear_color_); }
  void present();
  int create_timer(int hertz);
  void wait_timer(int timer);

  // Images.
  int load_image(std::string_view name, int flags);
  int load_image_strip(std::string_view name, int cell_w, int cell_h, int first, int count, int flags);
  // The same from PNG bytes in memory (the named loads end here).
  int load_image_png(std::span<const unsigned char> png, int cell_w, int cell_h, int first, int count, int flags);
  // Decodes these embedded pictures ("incbin::NAME") at once, on a few
  // threads, for the loads that follow; each decoded picture serves one load.
  void decode_ahead(const std::vector<std::string>& names);
  void set_mask_color(int r, int g, int b) { mask_color_ = {r, g, b}; }
  void center_handle(int image);
  void set_handle(int image, float x, float y);
  int image_width(int image) const;
  int image_height(int image) const;
  void free_handle(int image);
  // The decoded pixels of a picture as masked at load time (tests, tools);
  // null once a backend with its own copy has them.
  const Pixels* image_pixels(int image) const;
  bool image_filtered(int image) const;

  // Drawing.
  void draw_image(int image, float x, float y, int frame);
  void draw_text(std::string_view text, float x, float y);
  int text_width(std::string_view text) const;
  void set_color(int r, int g, int b) { state_.color = {r, g, b}; }
  void set_alpha(float alpha) { state_.alpha = alpha; }
  void set_scale(float x, float y) { state_.scale_x = x; state_.scale_y = y; }
  void set_rotation(float degrees) { state_.rotation = degrees; }
  void set_origin(int x, int y) { state_.origin_x = x; state_.origin_y = y; }
  void set_viewport(int x, int y, int w, int h) { state_.clip = {x, y, w, h}; }
  void set_blend(Blend blend) { state_.blend = blend; }
  void set_blend(int blend);

  // Sound.
  int load_sound(std::string_view name, bool loop);
  int load_sound_wav(std::span<const unsigned char> wav, bool loop) { return backend_.load_sound(wav, loop); }
  int play_sound(int sound);
  int new_channel();
  void stop_channel(int channel) { backend_.stop_channel(channel); }
  void pause_channel(int channel) { backend_.pause_channel(channel); }
  void resume_channel(int channel) { backend_.resume_channel(channel); }
  bool channel_playing(int channel) { return backend_.channel_playing(channel); }

  // Input. The backend is read on every call, also while the keyboard menus
  // steer the pointer, so a demo records the same reads either way.
  bool key_down(int vk) { return backend_.key_down(vk); }
  bool mouse_down(int button) {
    const bool held = backend_.mouse_down(button);
    return held || (button == 1 && pointer_pressed_);
  }
  int mouse_x() {
    const int x = backend_.mouse_x();
    return steered_ ? steered_->x : x;
  }
  int mouse_y() {
    const int y = backend_.mouse_y();
    return steered_ ? steered_->y : y;
  }
  // The keyboard menus' pointer (shell/menu_keys.h): while set, mouse_x and
  // mouse_y answer it instead of the mouse; a press holds the left button
  // down until it is let go. The mouse itself stays readable.
  void steer_pointer(std::optional<Point> at) { steered_ = at; }
  void press_pointer(bool down) { pointer_pressed_ = down; }
  bool pointer_steered() const { return steered_.has_value(); }
  int real_mouse_x() { return backend_.mouse_x(); }
  int real_mouse_y() { return backend_.mouse_y(); }
  // The name the keyboard's layout gives the key at the place of `vk`, in
  // Latin-1 (empty when the layout names none there).
  std::string key_label(int vk) { return backend_.key_label(vk); }

  // Files: names are settings files in the settings folder, or "incbin::NAME"
  // for embedded files (read only). Streams are handles, 0 = none.
  // Only plain files are read; nothing is waited on (a FIFO is not a file).
  int open_read(std::string_view name);
  // Writes go to a fresh temporary file of our own in the settings folder
  // (created exclusively, never through a link), which replaces the target
  // in one step when closed. With WritableFile, a target that is not a plain
  // file (a link, a FIFO, a directory, a device) or is read-only is left
  // alone and the write refused; FileOrLink also replaces a read-only file
  // and a symbolic link (the link itself, never what it points to), as
  // deleting the old file and writing a new one would. Every failure is one
  // line on standard error; the old file stays.
  enum class Replace { WritableFile, FileOrLink };
  int open_write(std::string_view name, Replace what = Replace::WritableFile);
  std::int32_t read_int(int stream);
  void write_int(int stream, std::int32_t value);
  // Text files: up to `max` bytes of what is left of a stream (less at its
  // end), and bytes written as they are.
  std::string read_bytes(int stream, std::size_t max);
  void write_bytes(int stream, std::string_view bytes);
  // True once a read_int ran past the end of the stream.
  bool end_of_stream(int stream) const;
  // Closes the stream. A written file is flushed to disk and replaces the old
  // one only here, and only when every write succeeded; returns false when it
  // did not.
  bool close_file(int stream);
  int file_kind(std::string_view name) const;  // 0 none, 1 file, 2 directory
  bool delete_file(std::string_view name);
  // Called before every step that changes the settings folder, with the
  // step's name: a test looks at the folder as a kill at that step leaves it.
  std::function<void(std::string_view step)> on_file_step;

  // Milliseconds since the start as the backend reads them for the game (a
  // 32-bit counter that wraps round after 24.8 days).
  int millisecs() { return backend_.millisecs(); }
  int rand(int lo, int hi) { return random_.range(lo, hi); }
  void seed_random(int seed) { random_.seed(static_cast<std::uint32_t>(seed)); }
  const Random& random() const { return random_; }
  [[noreturn]] void end_program();

  // Comforts of the desktop port, used by the program around the game
  // (app/); the game's rules never see them. Every screenshot asked for takes the next frame presented,
  // saved off the frame loop.
  bool has_focus() { return backend_.has_focus(); }
  void show_cursor(bool shown);
  void hold_sound(bool held) { backend_.hold_sound(held); }
  void set_sound_class(int sound, SoundClass cls) { backend_.set_sound_class(sound, cls); }
  void set_volumes(const Volumes& volumes) { backend_.set_volumes(volumes); }
  void set_picture(const Picture& picture) { backend_.set_picture(picture); }
  bool fullscreen() { return backend_.fullscreen(); }
  void set_fullscreen(bool on) { backend_.set_fullscreen(on); }
  void set_pad_layouts(const PadLayouts& layouts);
  std::optional<PadLayout::Button> pad_button_pressed(int pad) { return backend_.pad_button_pressed(pad); }
  void set_game_keys(const KeySet& keys);
  void set_screenshot_dir(std::filesystem::path dir) { screenshot_dir_ = std::move(dir); }
  // Returns once every screenshot asked for is on disk.
  void finish_screenshots();

  bool window_open() const { return window_open_; }
  const std::string& window_title() const { return window_title_; }
  // The size of the window opened last.
  int window_width() const { return window_.width; }
  int window_height() const { return window_.height; }

 private:
  struct ImageEntry;
  struct Stream;
  struct Timer {
    double period_ms = 0;
    double next_ms = 0;
  };
  struct DrawState {
    Rgb color;
    float alpha = 1;
    Blend blend = Blend::Mask;
    float scale_x = 1, scale_y = 1;
    float rotation = 0;
    int origin_x = 0, origin_y = 0;
    Rect clip;
  };

  int add_image(DecodedPng decoded, std::span<const unsigned char> embedded_png, int cell_w, int cell_h, int first,
                int count, int flags);
  void upload(ImageEntry& entry);
  ImageEntry* image_entry(int image);
  const ImageEntry* image_entry(int image) const;
  void upload_font();
  void take_screenshots(int presses);
  int add_stream(std::unique_ptr<Stream> stream);
  std::optional<std::filesystem::path> settings_path(std::string_view name) const;
  std::optional<std::filesystem::path> settings_read_path(std::string_view name) const;
  void file_step(std::string_view step);
  void fill_state(DrawCall& call) const;

  Backend& backend_;
  std::filesystem::path settings_dir_;
  std::filesystem::path settings_read_also_;
  std::string settings_apart_;
  std::filesystem::path settings_apart_folder_;
  Driver driver_ = Driver::OpenGL;
  std::string app_title_;
  std::string window_title_;
  WindowRequest window_;
  bool window_open_ = false;
  Rgb clear_color_{0, 0, 0};
  Rgb mask_color_{0, 0, 0};
  DrawState state_;
  std::vector<std::unique_ptr<ImageEntry>> images_;  // handle - 1
  std::map<std::string, DecodedPng, std::less<>> decoded_ahead_;  // by embedded name
  std::vector<std::unique_ptr<Stream>> streams_;     // handle - 1
  std::vector<Timer> timers_;                        // handle - 1
  double next_present_ms_ = 0;
  std::filesystem::path screenshot_dir_;
  std::unique_ptr<ScreenshotSaver> screenshots_;  // made at the first press
  std::optional<bool> cursor_shown_;
  std::optional<PadLayouts> pad_layouts_;
  std::optional<KeySet> game_keys_;
  std::optional<Point> steered_;
  bool pointer_pressed_ = false;
  int font_texture_ = 0;
  Random random_;
};

}  // namespace vaultmire::platform
