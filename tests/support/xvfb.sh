# Shell functions for tests that run the program on a virtual X display.
# Source it, then call start_xvfb; the display ends with the test's shell.

# Starts Xvfb on a free display, of size $1 (default 1024x768), and exports
# DISPLAY and a private XDG_RUNTIME_DIR for it.
start_xvfb() {
    local displayfile
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb_pid=$!
    trap 'stop_programs' EXIT
    for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
    DISPLAY=":$(cat "$displayfile")"
    rm -f "$displayfile"
    export DISPLAY
    XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    unset QT_QPA_PLATFORM
}

# Programs the test started (their pids in program_pids) and the display.
program_pids=()
stop_programs() {
    for pid in "${program_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}

# Waits up to 10 s for a window whose title matches $1; prints its id.
wait_for_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "$1" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Fails with the test's name unless every tool named is installed.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
    done
}
