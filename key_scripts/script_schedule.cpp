/*
 * Turns a key script into callbacks registered with the clock, one per event, plus a closing one
 * when asked for and the script does not end in a close.
 */
#include "key_scripts/script_schedule.h"

#include "machine/failure.h"

namespace key_scripts {

// Each event of the script at its program time on the clock.
void scheduleScript(const KeyScript& script, machine::Clock& clock, machine::InputSink& inputs,
                    const std::function<void(const std::string&)>& shoot, bool closeAutomatically) {
  for (const ScriptEvent& ev : script.events) {
    switch (ev.action) {
      case ScriptEvent::Action::key:
        // The key is copied but `inputs` is held by reference: the sink must outlive the callback,
        // the script need not.
        clock.schedule(ev.at, [&inputs, key = ev.key] { inputs.keyPressed(key); });
        break;
      case ScriptEvent::Action::shot:
        clock.schedule(ev.at, [shoot, file = ev.file] { shoot(file); });
        break;
      case ScriptEvent::Action::close:
        clock.schedule(ev.at, [] { throw machine::CloseRequest(); });
        break;
    }
  }
  if (closeAutomatically && !script.closes()) {
    // An empty script counts as ending at time 0.
    clock.schedule(script.lastEventTime() + automaticCloseDelay,
                   [] { throw machine::CloseRequest(); });
  }
}

}  // namespace key_scripts
