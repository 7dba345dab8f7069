#!/usr/bin/env python3
"""./run.sh with no arguments, as a newcomer types it in a fresh checkout.

    run_sh_test.py SOURCE_DIR BUILD_DIR [--window]

A checkout of its own in a temporary directory holds run.sh, tools/deps.sh
and .gitignore, tracked in a git repository of its own, and "build", a link to
the build tree. On the PATH, dpkg-query reports every package installed and
cmake passes the builds to the real cmake (so the script's targets must exist)
but not the configure step, which would reconfigure the build tree. Standard
input is a terminal, as in a shell, so a question on it would wait.

The script must start the own cartridge with no sound-device question, keep
running, and end with status 0 on SIGTERM; headless (SDL's dummy video, the
default) the start screens pass by themselves and the game runs, so its
settings file is written. With --window (run under xvfb-run) it must run in
the window, not headless. Afterwards `git status` must be clean: what the run
wrote is ignored.
"""
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HEADLESS_NOTICE = "running without a picture"
SOUND_QUESTION = "Select the audio device"


def write_script(path, text):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text + "\n")
    os.chmod(path, 0o755)


def git(checkout, *args):
    return subprocess.run(["git", "-C", checkout, *args], check=True, capture_output=True, text=True).stdout


def read_for(fd, seconds, text, until=None):
    """Appends what the program prints for `seconds`, or until `until` shows."""
    end = time.monotonic() + seconds
    os.set_blocking(fd, False)
    while time.monotonic() < end and not (until and until in text):
        try:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            text += chunk.decode(errors="replace")
        except BlockingIOError:
            time.sleep(0.02)
    return text


def main(argv):
    source, build = argv[1], os.path.abspath(argv[2])
    window = "--window" in argv[3:]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        checkout = os.path.join(tmp, "orvo")
        os.makedirs(os.path.join(checkout, "tools"))
        for name in ("run.sh", ".gitignore", "tools/deps.sh"):
            shutil.copy2(os.path.join(source, name), os.path.join(checkout, name))
        os.symlink(build, os.path.join(checkout, "build"))
        git(checkout, "init", "-q")
        git(checkout, "add", "-A")
        git(checkout, "-c", "user.name=orvo", "-c", "user.email=orvo@localhost", "commit", "-q", "-m", "checkout")

        stubs = os.path.join(tmp, "stubs")
        os.makedirs(stubs)
        write_script(os.path.join(stubs, "dpkg-query"), 'printf "install ok installed"')
        write_script(os.path.join(stubs, "cmake"),
                     f'[ "$1" = --build ] && exec "{shutil.which("cmake")}" "$@"\nexit 0')
        env = dict(os.environ, PATH=stubs + os.pathsep + os.environ["PATH"])
        if window:
            env.pop("SDL_VIDEODRIVER", None)
            # The X and D-Bus libraries keep allocations until exit; they are
            # not ours to free (a sanitizer build would count them as leaks).
            env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        else:
            env["SDL_VIDEODRIVER"] = "dummy"

        terminal, terminal_side = pty.openpty()
        out_read, out_write = os.pipe()
        child = subprocess.Popen([os.path.join(checkout, "run.sh")], cwd=tmp, env=env, stdin=terminal_side,
                                 stdout=out_write, stderr=out_write)
        os.close(terminal_side)
        os.close(out_write)
        # The build is done; the program starts, shows its start screens (passed
        # by themselves without a display) and runs the game.
        text = "" if window else read_for(out_read, 30, "", until=HEADLESS_NOTICE)
        text = read_for(out_read, 4.0 if window else 2.0, text)
        if child.poll() is not None:
            failures.append(f"the run ended by itself with status {child.returncode}")
        else:
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(20)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
                failures.append("SIGTERM did not end the run")
            text = read_for(out_read, 1.0, text)
            if child.returncode != 0:
                failures.append(f"SIGTERM ended the run with status {child.returncode}, not 0")
        os.close(out_read)
        os.close(terminal)

        if SOUND_QUESTION in text:
            failures.append("the run asked for the sound device")
        if window and HEADLESS_NOTICE in text:
            failures.append("the run found no display under Xvfb")
        if not window and not os.path.exists(os.path.join(checkout, "CFG", "sms.cfg")):
            failures.append("no CFG/sms.cfg: the game did not run past its start screens")
        status = git(checkout, "status", "--porcelain")
        if status:
            failures.append("git status lists what the run wrote:\n" + status)

    for f in failures:
        print("FAIL:", f)
    print("--- the run printed:\n" + text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
