#include "hosts/sdl/sdl_controls.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "hosts/png/screenshot.h"

namespace hosts::sdl {
namespace {

constexpr Uint32 noticeMs = 3000;
constexpr int volumeStep = 10;

// The event that ends a notice; its code tells which notice.
Uint32 noticeEvent() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// The timer's thread only asks the window's wait to look at the title again.
Uint32 endOfNotice(Uint32, void* which) {
  SDL_Event event{};
  event.type = noticeEvent();
  event.user.code = static_cast<Sint32>(reinterpret_cast<std::intptr_t>(which));
  SDL_PushEvent(&event);
  return 0;
}

std::string soundText(const SoundSettings& sound) {
  return "volume " + std::to_string(sound.volume) + (sound.mute ? ", sound off" : "");
}

}  // namespace

SdlControls::SdlControls(SdlWindow& window, SdlAudio& audio, const SoundSettings& sound,
                         std::filesystem::path shotFolder)
    : window_(window), audio_(audio), shotFolder_(std::move(shotFolder)) {
  sound_ = sound;
  sound_.volume = std::clamp(sound_.volume, 0, 100);
  audio_.setVolume(sound_.mute ? 0.0 : sound_.volume / 100.0);
}

SdlControls::~SdlControls() {
  if (timer_) SDL_RemoveTimer(timer_);
  if (timerStarted_) SDL_QuitSubSystem(SDL_INIT_TIMER);
}

void SdlControls::handle(const SDL_Event& event, machine::pc::HostCommand command) {
  if (event.type == noticeEvent() && noticeEvent() != static_cast<Uint32>(-1)) {
    if (event.user.code == notices_) {  // the last notice is over
      window_.setTitle("DURLO");
      window_.showNotice("");
    }
    return;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window_.windowedSize();  // remembered while the player gives the size
  }
  SoundSettings sound = sound_;
  switch (command) {
    case machine::pc::HostCommand::toggleFullscreen:
      if (window_.fullscreen() && !window_.fullscreenPossible()) {
        notice("no full screen without a window manager");
      }
      if (changed_) changed_(Setting::fullscreen);
      return;
    case machine::pc::HostCommand::screenshot:
      screenshot();
      return;
    case machine::pc::HostCommand::volumeUp:
    case machine::pc::HostCommand::volumeDown:
      sound.volume = std::clamp(
          sound.volume + (command == machine::pc::HostCommand::volumeUp ? volumeStep : -volumeStep),
          0, 100);
      setSound(sound);
      if (changed_) changed_(Setting::volume);
      return;
    case machine::pc::HostCommand::toggleMute:
      sound.mute = !sound.mute;
      setSound(sound);
      if (changed_) changed_(Setting::mute);
      return;
    case machine::pc::HostCommand::none:
      return;
  }
}

// The speaker's level and the title follow the new sound settings.
void SdlControls::setSound(const SoundSettings& sound) {
  sound_ = sound;
  audio_.setVolume(sound_.mute ? 0.0 : sound_.volume / 100.0);
  notice(soundText(sound_));
}

void SdlControls::tellSound() {
  notice(soundText(sound_));
}

void SdlControls::notice(const std::string& text) {
  window_.setTitle("DURLO \u2014 " + text);
  window_.showNotice(text);
  ++notices_;
  // SDL's timer service (a thread of its own) starts with the first notice, not before the
  // first picture.
  if (!timerStarted_) timerStarted_ = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
  if (timer_) SDL_RemoveTimer(timer_);
  timer_ = SDL_AddTimer(noticeMs, &endOfNotice,
                        reinterpret_cast<void*>(static_cast<std::intptr_t>(notices_)));
}

// The picture as the player sees it, in the pictures folder; a failure is told, the game goes
// on.
void SdlControls::screenshot() {
  if (!screen_) return;
  try {
    const std::filesystem::path saved = png::saveScreenshot(shotFolder_, *screen_);
    std::fprintf(stderr, "durlo: screenshot saved as %s\n", saved.c_str());
    notice("saved " + saved.filename().string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "durlo: %s\n", e.what());
    notice("screenshot not saved");
  }
}

}  // namespace hosts::sdl
