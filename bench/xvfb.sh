# Sourced by the window benchmarks: starts an X server of its own (Xvfb) on the first free
# display, with its control pipe in directory $1, and exports DISPLAY. Sets xvfb_pid, which
# the caller kills when it is done.
start_xvfb() {
  mkfifo "$1/display.fifo"
  exec 3<>"$1/display.fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  local number
  read -r number <&3
  export DISPLAY=":$number"
}
