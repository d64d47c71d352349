# Where Wine is on this machine, how to make a prefix for it and a virtual display to run it on;
# sourced by test.sh, run.sh, wine-run and the tests' scripts. Nothing here is exported: callers
# hand Wine its variables one command at a time, so whatever they run afterwards sees none of them.

if ! wine=$(command -v wine || command -v wine64); then
    wine=/usr/lib/wine/wine64
fi
# The wineserver that belongs to that wine: on the search path beside a packaged `wine`, otherwise
# in the same folder.
if ! wineserver=$(command -v wineserver); then
    wineserver=${wine%/*}/wineserver
fi

# The build's own folder for Wine: the prefixes that others are copied from live there.
wine_builds=$(cd "${BASH_SOURCE[0]%/*}/.." && pwd)/build/windows

# Runs a command with Wine's variables for the prefix $1: quiet unless the caller asked for a
# trace, and in the locale that the programs' UTF-8 output is read in. Wine keeps the folder of
# its session's socket under TMPDIR and leaves it behind; beside the prefix, it goes with the build.
in_prefix() {
    local prefix=$1
    shift
    mkdir -p "${prefix%/*}/wine-tmp" || return
    WINEPREFIX=$prefix TMPDIR=${prefix%/*}/wine-tmp WINEDEBUG=${WINEDEBUG:--all} LANG=C.UTF-8 "$@"
}

# Makes a new prefix at $1. With "unmanaged" as $2, for a display that nobody sees, Wine's X11
# driver keeps its windows to itself instead of handing them to a window manager: a bare X server
# such as Xvfb has none, and the driver would wait two seconds for one each time a window goes
# away. And a program that crashes there ends at once, with the exception's code as its exit code,
# instead of waiting for a debugger that nobody sees: the prefix names an empty command as its
# debugger, which fails to start. Stopped halfway, it ends the Wine session it started and removes
# the half-made prefix.
new_prefix() {
    local prefix=$1 mode=${2:-managed}
    echo "Setting up Wine (first run only)..."
    (
        trap 'in_prefix "$prefix" "$wineserver" -k 2>/dev/null; rm -rf "$prefix"; exit 143' INT TERM HUP
        # Each step waits in the background, so that the trap runs as soon as a signal comes.
        step() {
            "$@" >/dev/null 2>&1 &
            wait $!
        }
        rm -rf "$prefix"
        # Away from any display, Wine shows no progress window, which would cost that wait too.
        step in_prefix "$prefix" env -u DISPLAY "$wine" wineboot -i || exit
        if [[ $mode == unmanaged ]]; then
            step in_prefix "$prefix" env -u DISPLAY \
                "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || exit
            # Removing the value would not do: Wine then starts its own debugger.
            step in_prefix "$prefix" env -u DISPLAY "$wine" reg add \
                'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f || exit
        fi
        # End that session now rather than waiting for its services to wind down: the first
        # program run afterwards then starts Wine's desktop on the display that program is given.
        step in_prefix "$prefix" "$wineserver" -k || true
    )
}

# Gives $1 a new prefix in a fraction of a second: a copy of one that this Wine made with these
# settings in the build's Wine folder, made again whenever the Wine release or this file changes.
# The copy shares Wine's programs and libraries with it, which no run writes (some 600 MB), and
# has its own registry and settings files, which Wine rewrites in place.
fresh_prefix() {
    local prefix=$1 mode=${2:-managed}
    local template=$wine_builds/wineprefix-template-$mode recipe lock status=0
    recipe="$("$wine" --version) $mode $(sha256sum <"${BASH_SOURCE[0]}")"
    mkdir -p "$wine_builds" && exec {lock}>"$template.lock" && flock "$lock" || return
    if [[ $(cat "$template.recipe" 2>/dev/null) != "$recipe" ]]; then
        rm -f "$template.recipe"
        new_prefix "$template" "$mode" {lock}>&- &&
            printf '%s\n' "$recipe" >"$template.recipe" || status=1
    fi
    if ((status == 0)); then
        rm -rf "$prefix"
        # A prefix on another file system gets a whole copy.
        mkdir -p "${prefix%/*}" &&
            { cp -a --link "$template" "$prefix" 2>/dev/null ||
                { rm -rf "$prefix" && cp -a "$template" "$prefix"; }; } &&
            own_copies "$prefix" || status=1
    fi
    exec {lock}>&-
    return $status
}

# Replaces the links to the template's settings files in the prefix $1 with copies of their own.
own_copies() {
    local file
    while IFS= read -r -d '' file; do
        cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file" || return
    done < <(find "$1" -type f -links +1 \( -name '*.reg' -o -name '*.ini' -o -name wineserver \
        -o -name .update-timestamp \) -print0)
}

# Starts a virtual display for Wine's programs, keeping its key in the folder $1: leaves its name
# (":N") in `display`, its key file in `display_auth` and the server's process in `display_pid`.
# Only a holder of the key draws on it. The server runs in a session of its own, so that a Ctrl-C
# meant for the caller does not take the display away from programs that are still drawing on it;
# the caller ends it with stop_display.
start_display() {
    local folder=$1 cookie number="" tries
    display_auth=$folder/display.auth
    mkdir -p "$folder" && : >"$display_auth" && : >"$folder/display.number" || return
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every key in its file, whatever display the key names, and says which
    # display it found free once it is ready; clients then need the key under that name.
    xauth -q -f "$display_auth" add :0 . "$cookie" || return
    setsid Xvfb -displayfd 3 -auth "$display_auth" -nolisten tcp -screen 0 1280x1024x24 \
        3>"$folder/display.number" </dev/null >/dev/null 2>&1 &
    display_pid=$!
    for ((tries = 0; tries < 100; tries++)); do
        if read -r number <"$folder/display.number"; then
            display=:$number
            xauth -q -f "$display_auth" add "$display" . "$cookie"
            return
        fi
        kill -0 "$display_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "The virtual display (Xvfb) did not start." >&2
    stop_display
    return 1
}

stop_display() {
    [[ -n ${display_pid:-} ]] || return 0
    kill "$display_pid" 2>/dev/null
    wait "$display_pid" 2>/dev/null
    rm -f "$display_auth" "${display_auth%/*}/display.number"
    display_pid=
}

# Runs "$@" on a virtual display of its own, whose key is kept in the folder $1, and ends the
# display when the command ends or is stopped. Unlike xvfb-run, it takes any folder: xvfb-run
# hands Xvfb its key file unquoted, and no program reaches the display when TMPDIR holds a blank.
on_display() {
    (
        trap stop_display EXIT
        start_display "$1" || exit
        DISPLAY=$display XAUTHORITY=$display_auth "${@:2}"
    )
}
