// The window's own keys and what they change: full screen, the volume and the sound switch,
// screenshots in the player's pictures folder, and the short notices of the window.
//
// Checklist of what it implements:
// - Alt+Up and Alt+Down: the volume up or down by 10, from 0 to 100; Alt+End: the sound off
//   or on; the speaker's level follows at once and the title says the new setting;
// - PrintScreen and F12: the picture as the player sees it, saved in the pictures folder
//   (hosts/png/screenshot.h); the title says "DURLO — saved durlo-0003.png" and one line
//   on the standard error gives the whole path (or why it could not be saved);
// - a notice stays for three seconds over the window's bottom left corner, seen in full screen
//   too (hosts/sdl/window_notice.h), and on the title, which is "DURLO" again after it (an
//   SDL timer wakes the window's wait for that; it touches nothing but the event queue, and
//   its service starts with the first notice);
// - full screen asked where no window manager can give it is told so;
// - follows the size the player gives the window, for the settings;
// - tells whoever keeps the settings of every change the player makes.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_window.h"
#include "machine/screen.h"

namespace hosts::sdl {

struct SoundSettings {
  int volume = 100;  // 0 to 100
  bool mute = false;
};

// A setting the player changed in the window.
enum class Setting { fullscreen, volume, mute };

class SdlControls {
 public:
  // `audio` is the speaker (silent without a device); shots go into `shotFolder`.
  SdlControls(SdlWindow& window, SdlAudio& audio, const SoundSettings& sound,
              std::filesystem::path shotFolder);
  ~SdlControls();
  SdlControls(const SdlControls&) = delete;
  SdlControls& operator=(const SdlControls&) = delete;

  // The screen that screenshots show.
  void attach(const machine::Screen& screen) { screen_ = &screen; }
  // One event of the window with the command of its keys (full screen already toggled).
  void handle(const SDL_Event& event, machine::pc::HostCommand command);
  // Shows `text` for a few seconds, in the window and on its title ("DURLO — `text`").
  void notice(const std::string& text);
  // A notice of the volume and whether the sound is off.
  void tellSound();

  const SoundSettings& sound() const { return sound_; }
  // Called after each change the player makes.
  void onChange(std::function<void(Setting)> changed) { changed_ = std::move(changed); }

 private:
  void setSound(const SoundSettings& sound);
  void screenshot();

  SdlWindow& window_;
  SdlAudio& audio_;
  SoundSettings sound_;
  std::filesystem::path shotFolder_;
  const machine::Screen* screen_ = nullptr;
  std::function<void(Setting)> changed_;
  SDL_TimerID timer_ = 0;  // the pending end of the last notice
  Sint32 notices_ = 0;     // how many were shown
  bool timerStarted_ = false;
};

}  // namespace hosts::sdl
