// A child process with mount points of its own, for faults of the file system that only a
// mount can make (a full disk, a read-only directory).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace faults {

// Runs `body` in a child process whose mounts are its own (a new mount namespace, inside a
// new user namespace when not root) and returns the text it reports; nullopt when the system
// gives no such namespace, so that the caller falls back on an injected failure.
std::optional<std::string> inPrivateMounts(const std::function<std::string()>& body);

}  // namespace faults
