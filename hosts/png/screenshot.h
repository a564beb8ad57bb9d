// The window's screenshots: the picture as the player sees it, in a folder of the player's,
// under a name that is never anyone else's.
#pragma once

#include <filesystem>

#include "machine/screen.h"

namespace hosts::png {

// Saves the screen at 4:3 as the player sees it (playerViewRgb, 1600 × 1200) in `folder`,
// made when missing, as durlo-NNNN.png: the number after the highest one there, the name
// taken only once the picture is whole and only if no file has it, so that neither a player's
// file nor another game's shot is ever overwritten, and a run killed in its middle leaves no
// name behind. The numbers end at durlo-99999999.png. Returns the file's path; throws
// std::runtime_error saying what failed.
std::filesystem::path saveScreenshot(const std::filesystem::path& folder,
                                     const machine::Screen& screen);

}  // namespace hosts::png
