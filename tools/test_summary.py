#!/usr/bin/env python3
"""The end of ./test.sh: where the build looks for the public test data, and
every test that did not run, each with its reason.

    tools/test_summary.py CTEST_LOG BUILD_DIR

CTEST_LOG is what ctest printed; its list "The following tests did not run:"
names the tests. Their reasons come from ctest's own record of the run,
BUILD_DIR/Testing/Temporary/LastTest.log, which holds every test's command and
output: a GoogleTest skip gives the message after "Skipped", any other test its
last line of output.

A window test is registered twice: as its GoogleTest case, which skips unless
it runs under an X server, and as a "*_xvfb" test that runs that case (the
GoogleTest filter of its command) under xvfb-run. The case is counted by its
*_xvfb test only, which is listed when it did not run (no xvfb-run, no X
server).
"""
import fnmatch
import os
import re
import shlex
import sys

DID_NOT_RUN = "The following tests did not run:"
LISTED = re.compile(r"^\s*\d+ - (.*) \(([^)]*)\)\s*$")
BLOCK = re.compile(r"^\d+/\d+ Testing: (.*)$")


def did_not_run(log_text):
    """(name, state) of each entry of ctest's "did not run" list."""
    found, inside = [], False
    for line in log_text.splitlines():
        if line.startswith(DID_NOT_RUN):
            inside = True
        elif inside:
            m = LISTED.match(line)
            if not m:
                break
            found.append((m.group(1), m.group(2)))
    return found


def test_records(last_test_log):
    """name -> (command words, output lines) for every test of the run."""
    records, name, command, output, in_output = {}, None, [], [], False
    for line in last_test_log.splitlines():
        m = BLOCK.match(line)
        if m:
            name, command, output, in_output = m.group(1), [], [], False
        elif name is None:
            continue
        elif line.startswith("Command: ") and not in_output:
            try:
                command = shlex.split(line[len("Command: "):])
            except ValueError:
                command = []
        elif line.startswith("Output:") and not in_output:
            in_output = True
        elif line == "<end of output>":
            if output and output[0] and set(output[0]) == {"-"}:
                output = output[1:]  # the rule under "Output:"
            records[name] = (command, output)
            in_output = False
        elif in_output:
            output.append(line)
    return records


def skip_reason(output):
    """The GoogleTest skip message, else the last line the test printed."""
    for i, line in enumerate(output):
        if line.endswith(": Skipped"):
            message = []
            for more in output[i + 1:]:
                if more.startswith("[  SKIPPED ]") or not more.strip():
                    break
                message.append(more.strip())
            return " ".join(message) or "skipped without a message"
    for line in reversed(output):
        if line.strip():
            return line.strip()
    return "no output"


def gtest_case(command):
    """(program, case name) of a GoogleTest entry, else None."""
    for word in command[1:]:
        if word.startswith("--gtest_filter="):
            return command[0], word[len("--gtest_filter="):]
    return None


def covered_by_xvfb(case, xvfb_filters):
    program, name = case
    for xprogram, filt in xvfb_filters:
        if xprogram != program:
            continue
        positive, _, negative = filt.partition("-")
        if any(fnmatch.fnmatchcase(name, p) for p in positive.split(":") if p) and not any(
                fnmatch.fnmatchcase(name, n) for n in negative.split(":") if n):
            return True
    return False


def xvfb_filters(records):
    """(program, GoogleTest filter) of every *_xvfb test of the run."""
    filters = []
    for name, (command, _) in records.items():
        if not name.endswith("_xvfb"):
            continue
        for i, word in enumerate(command):
            if word.endswith("xvfb_test.sh") and i + 1 < len(command):
                rest = command[i + 1:]
                filters.append((rest[0], rest[1] if len(rest) > 1 else "SdlWindowTest.X11WindowUnderXvfb"))
    return filters


def testdata_lines(build):
    testdata = ""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("ORVO_TESTDATA:PATH="):
                    testdata = line.split("=", 1)[1].strip()
    except OSError:
        pass
    if testdata and os.path.isdir(testdata):
        lines = [f"Test data (ORVO_TESTDATA): {testdata}"]
    else:
        lines = [f"Test data (ORVO_TESTDATA): {testdata or 'unset'} - NOT FOUND: the tests against public data were skipped",
                 "  (configure with -DORVO_TESTDATA=DIR, e.g. CMAKE_ARGS=-DORVO_TESTDATA=DIR ./test.sh; see README.md, Tests)"]
    for v in ("ORVO_Z80_VECTORS", "ORVO_6502_VECTORS"):
        if os.environ.get(v):
            lines.append(f"{v}: {os.environ[v]}")
    return lines


def summary(log_text, last_test_log, build):
    lines = ["", "== Test summary"] + testdata_lines(build)
    records = test_records(last_test_log)
    filters = xvfb_filters(records)
    shown, by_xvfb = [], 0
    for name, state in did_not_run(log_text):
        command, output = records.get(name, ([], []))
        case = gtest_case(command)
        if case and covered_by_xvfb(case, filters):
            by_xvfb += 1
            continue
        if state == "Skipped":
            reason = skip_reason(output) if name in records else "skipped (no record of its output)"
        else:
            reason = state.lower()
        shown.append((name, reason))
    if not shown:
        lines.append("Did not run: none")
    else:
        lines.append(f"Did not run: {len(shown)} test{'s' if len(shown) != 1 else ''}:")
        width = min(max(len(n) for n, _ in shown), 48)
        lines += [f"  {n:<{width}}  {r}" for n, r in shown]
    if by_xvfb:
        lines.append(f"({by_xvfb} GoogleTest window case{'s' if by_xvfb != 1 else ''} not listed: "
                     "each runs under Xvfb as its *_xvfb test)")
    return "\n".join(lines) + "\n"


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def main(argv):
    if len(argv) != 3:
        print("usage: test_summary.py CTEST_LOG BUILD_DIR", file=sys.stderr)
        return 2
    log, build = argv[1], argv[2]
    sys.stdout.write(summary(read(log), read(os.path.join(build, "Testing", "Temporary", "LastTest.log")), build))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
