#include "hosts/sdl/sdl_host.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "hosts/sdl/short_slices.h"

namespace hosts::sdl {
namespace {

// The terminal that started the game was closed, or Ctrl+\ asked it to quit: SDL's own SIGTERM
// handling takes it to the window's close, so that the run's records are kept.
extern "C" void onHangUp(int) {
  std::raise(SIGTERM);
}

}  // namespace

// DURLO_TRACE set to anything but 0.
bool tracing() {
  const char* v = std::getenv("DURLO_TRACE");
  return v && *v && *v != '0';
}

SdlHost::SdlHost(const WindowSettings& settings, const SoundSettings& sound,
                 const std::filesystem::path& shotFolder, const machine::LocalTime& startReading)
    : window_(settings),
      timeline_(monotonicNanoseconds()),
      audio_(timeline_),
      controls_(window_, audio_, sound, shotFolder),
      clock_(window_, window_.refreshPeriod(), keys_, timeline_, startReading) {
  for (const int number : {SIGHUP, SIGQUIT}) std::signal(number, onHangUp);
  clock_.whileWaiting([this](std::int64_t realNow) {
    if (firstPicture_ == 0 && clock_.firstPresent() != 0) {
      firstPicture_ = monotonicNanoseconds();  // the first present has returned
      window_.finishOpening();
      for (const auto& step : afterFirstPicture_) step();
      afterFirstPicture_.clear();
      keys_.startControllers();
      askForShortSlices();
      audio_.start();
    }
    audio_.sleepIfSilent(realNow);
  });
}

void SdlHost::afterFirstPicture(std::function<void()> step) {
  afterFirstPicture_.push_back(std::move(step));
}

// The run is about to start: the clock sees the screen and the keys, and time begins.
void SdlHost::connect(const machine::Screen& screen, machine::InputSink& inputs) {
  controls_.attach(screen);
  clock_.attach(screen, inputs, [this](const SDL_Event& event, machine::pc::HostCommand command) {
    controls_.handle(event, command);
  });
  timeline_.restart(monotonicNanoseconds());
}

// Figures for whoever tunes the window: renderer, audio, start-up.
void SdlHost::report(std::int64_t startedAt) const {
  if (!tracing()) return;
  std::fprintf(stderr, "durlo: renderer %s, refresh %.1f Hz\n", window_.rendererName().c_str(),
               1e9 / static_cast<double>(window_.refreshPeriod()));
  if (audio_.played()) {
    std::fprintf(stderr,
                 "durlo: audio %s, latency %.1f ms by design, worst tone onset %.1f ms late "
                 "of %d tones, device opened %d times\n",
                 audio_.description().c_str(), audio_.latency() * 1e3,
                 audio_.worstOnsetDelay() * 1e3, audio_.onsets(), audio_.wakeUps());
  } else if (audio_.description().empty()) {
    std::fprintf(stderr, "durlo: audio device never opened (muted, or nothing sounded)\n");
  } else {
    std::fprintf(stderr, "durlo: %s\n", audio_.description().c_str());
  }
  std::fprintf(stderr, "durlo: first picture %.1f ms after start (monotonic clock %lld ns)\n",
               static_cast<double>(firstPicture_ - startedAt) * 1e-6,
               static_cast<long long>(firstPicture_));
}

// The last of the window host to go: SDL itself, then the memory figure.
SdlHost::Library::~Library() {
  SDL_Quit();
  if (!tracing()) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "durlo: largest resident size %ld KiB\n", usage.ru_maxrss);
}

}  // namespace hosts::sdl
