#include "hosts/headless/headless_main.h"

#include "app/session.h"
#include "hosts/headless/stop_signals.h"
#include "hosts/png/picture_file.h"
#include "hosts/virtual_clock.h"
#include "machine/failure.h"

namespace hosts::headless {

// The virtual machine: no window, no sound, program time as fast as the program goes.
int run(const app::Options& options, const key_scripts::KeyScript& script,
        const machine::LocalTime& now) {
  VirtualClock clock(app::virtualStart(options, script, now));
  const auto connect = [&clock](const machine::Screen&, machine::InputSink&) {
    // A stop signal ends the run at its next wait, the way a closed window does.
    catchStopSignals();
    clock.onWait([](machine::Time) {
      if (stopRequested()) throw machine::CloseRequest();
    });
  };
  return app::runSession({clock, nullptr, connect, true, png::writePng}, options, script);
}

}  // namespace hosts::headless
