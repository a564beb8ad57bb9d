// Prompt wake-ups on a busy machine: the window's threads ask the kernel for short time
// slices. A thread of the game sleeps nearly all the time and, once woken, runs for a fraction
// of a millisecond; with a short slice the kernel runs it before the threads that are busy
// through their whole slice (Linux's EEVDF scheduler, from 6.12 on), instead of after them,
// without giving it a larger share of the processor. It needs no privilege; where the kernel
// has no such request it changes nothing.
#pragma once

namespace hosts::sdl {

// Asks for short time slices for the calling thread; false where the kernel refused.
bool askForShortSlices();

}  // namespace hosts::sdl
