#!/usr/bin/env python3
"""A mutation pass over the rules that move money and progress.

Reads the faults in tools/mutate/faults.txt, puts each one into a scratch copy of the tree
(build/mutate/tree, never the working tree), rebuilds the fault's test binary incrementally in
build/mutate/build, runs the fault's tests, puts the original text back and prints which faults
the tests caught and which survived.

    ./run mutate                 every fault
    ./run mutate wheel streak    the faults whose area or name contains one of the words
    ./run mutate --list          the faults, without building anything

Standard library only.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FAULTS = os.path.join(ROOT, "tools", "mutate", "faults.txt")
# TB_MUTATE_WORK: another scratch folder, so that a second pass can run beside the first.
WORK = os.path.abspath(os.environ.get("TB_MUTATE_WORK", os.path.join(ROOT, "build", "mutate")))
TREE = os.path.join(WORK, "tree")
BUILD = os.path.join(WORK, "build")
FIELDS = ("fault", "area", "file", "find", "replace", "rule", "target", "filter")
TEST_SECONDS = 600
JOBS = "4"  # the machine is shared


class Fault:
    def __init__(self, fields, line):
        self.line = line
        for name in FIELDS:
            setattr(self, name, fields.get(name, ""))

    def missing(self):
        return [name for name in FIELDS if name != "replace" and not getattr(self, name)]


def parse_faults(path):
    """Records separated by blank lines, each line `key: value`; `#` starts a comment line.
    A value is taken as it stands after `key: ` (leading spaces of code are kept past the one
    space after the colon); in `find` and `replace`, \\n stands for a line break."""
    faults, fields, start = [], {}, 0
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines + [""], 1):
        if raw.startswith("#"):
            continue
        if not raw.strip():
            if fields:
                faults.append(Fault(fields, start))
                fields = {}
            continue
        key, sep, value = raw.partition(":")
        if not sep or key not in FIELDS:
            sys.exit(f"{path}:{number}: expected one of {', '.join(FIELDS)} before a colon")
        if not fields:
            start = number
        value = value[1:] if value.startswith(" ") else value
        fields[key] = value.replace("\\n", "\n") if key in ("find", "replace") else value
    return faults


def tracked_files():
    out = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                         check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p and not p.startswith("build/")]


def sync_tree():
    """Copies the tracked and new files into the scratch tree, only those whose text differs, so
    that the scratch build stays incremental."""
    os.makedirs(TREE, exist_ok=True)
    copied = 0
    for rel in tracked_files():
        src, dst = os.path.join(ROOT, rel), os.path.join(TREE, rel)
        if not os.path.isfile(src):
            continue
        with open(src, "rb") as f:
            data = f.read()
        if os.path.isfile(dst):
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        # A fresh time, not the source's: a file put back after a fault must look newer than the
        # objects built from the fault.
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)
        copied += 1
    return copied


def configure():
    if os.path.isfile(os.path.join(BUILD, "build.ninja")):
        return
    # Lean: no debug info, no sanitizers, no optimisation; the developer tools are what some tests
    # drive the game with.
    cmd = ["cmake", "-S", TREE, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
           "-DCMAKE_CXX_FLAGS_DEBUG=-O0", "-DCMAKE_C_FLAGS_DEBUG=-O0", "-DTILLBROOK_SANITIZE=OFF",
           "-DTILLBROOK_WERROR=OFF", "-DTILLBROOK_DEV_TOOLS=ON", "-DTILLBROOK_TESTS=ON",
           "-DTILLBROOK_BENCH=OFF"]
    if shutil.which("ccache"):
        cmd += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def build(targets, log):
    with open(log, "w") as out:
        return subprocess.run(["cmake", "--build", BUILD, "-j", JOBS, "--target", *targets],
                              stdout=out, stderr=subprocess.STDOUT).returncode == 0


def binary_of(target):
    for dirpath, _, files in os.walk(os.path.join(BUILD, "tests")):
        if target in files:
            return os.path.join(dirpath, target)
    return None


def run_tests(fault, log):
    """Runs the fault's binaries in turn until one fails; returns (passed, failing test names or a
    reason)."""
    for target in fault.target.split():
        passed, why = run_binary(target, fault.filter, log)
        if not passed:
            return passed, why
    return True, []


def run_binary(target, pattern, log):
    binary = binary_of(target)
    if not binary:
        return False, ["no binary " + target]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", TB_SOURCE_DIR=TREE)
    env.setdefault("DISPLAY", ":90")
    try:
        with open(log, "w") as out:
            proc = subprocess.run([binary, "--gtest_filter=" + pattern, "--gtest_brief=1", "--gtest_fail_fast"],
                                  cwd=BUILD, env=env, stdout=out, stderr=subprocess.STDOUT,
                                  timeout=TEST_SECONDS)
        code = proc.returncode
    except subprocess.TimeoutExpired:
        return False, [f"timed out after {TEST_SECONDS} s"]
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    failed = sorted(set(re.findall(r"^\[  FAILED  \] (\S+?\.\S+?)(?:,| \(|$)", text, re.M)))
    if code == 0:
        if re.search(r"^\[  PASSED  \] 0 tests", text, re.M):
            return False, ["the filter runs no test"]
        return True, []
    if failed:
        return False, failed
    return False, [f"exit status {code} (a crash or an abort)"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("words", nargs="*", help="run only the faults whose area or name contains one of these")
    parser.add_argument("--list", action="store_true", help="list the faults and exit")
    parser.add_argument("--check", action="store_true", help="check that each fault's text is found once, build nothing")
    args = parser.parse_args()

    faults = parse_faults(FAULTS)
    if args.words:
        faults = [f for f in faults if any(w in f.area or w in f.fault for w in args.words)]
    if not faults:
        sys.exit("no fault matches")
    if args.list:
        for f in faults:
            print(f"{f.area:12} {f.fault:36} {f.target} {f.filter}")
        return

    if args.check:
        broken = 0
        for f in faults:
            why = entry_problem(f, os.path.join(ROOT, f.file))
            if why:
                broken += 1
                print(f"BROKEN {f.area:12} {f.fault:36} {why}")
        print(f"{len(faults)} faults, {broken} broken entries")
        sys.exit(1 if broken else 0)

    started = time.time()
    os.makedirs(WORK, exist_ok=True)
    print(f"==> copying the tree into {TREE}: {sync_tree()} files changed", flush=True)
    configure()
    targets = sorted({t for f in faults for t in f.target.split()})
    print(f"==> building the clean tree: {' '.join(targets)}", flush=True)
    if not build(targets, os.path.join(WORK, "clean-build.log")):
        sys.exit(f"the clean tree does not build: {os.path.join(WORK, 'clean-build.log')}")
    # A test that fails without any fault would make every fault of its binary look caught.
    for target in targets:
        for pattern in sorted({f.filter for f in faults if target in f.target.split()}):
            ok, why = run_binary(target, pattern, os.path.join(WORK, "clean-test.log"))
            if not ok:
                sys.exit(f"the clean tree fails {target} --gtest_filter={pattern}: {', '.join(why)}")
    print(f"==> the clean tree passes every named test ({time.time() - started:.0f} s)", flush=True)

    rows = []
    for number, fault in enumerate(faults, 1):
        t0 = time.time()
        status, detail = run_fault(fault)
        rows.append((fault, status, detail))
        print(f"[{number}/{len(faults)}] {status:8} {fault.area:12} {fault.fault:36} {detail} ({time.time() - t0:.0f} s)",
              flush=True)
    # The last fault's file is back; its objects are rebuilt so the next pass starts clean.
    build(targets, os.path.join(WORK, "clean-build.log"))

    print()
    print(f"{'area':12} {'fault':36} {'result':8} caught by")
    for fault, status, detail in rows:
        print(f"{fault.area:12} {fault.fault:36} {status:8} {detail}")
    counts = {s: sum(1 for _, st, _ in rows if st == s) for s in ("caught", "SURVIVED", "BROKEN")}
    print()
    print(f"{len(rows)} faults: {counts['caught']} caught, {counts['SURVIVED']} survived, "
          f"{counts['BROKEN']} broken entries; {time.time() - started:.0f} s")
    sys.exit(0 if counts["caught"] == len(rows) else 1)


def entry_problem(fault, path):
    """Why the entry cannot be applied to the file at `path`, or None."""
    missing = fault.missing()
    if missing:
        return "missing " + ", ".join(missing)
    if not os.path.isfile(path):
        return "no file " + fault.file
    if fault.find == fault.replace:
        return "the replacement is the original"
    with open(path, encoding="utf-8") as f:
        found = f.read().count(fault.find)
    if found != 1:
        return f"the original text is found {found} times in {fault.file}"
    return None


def run_fault(fault):
    path = os.path.join(TREE, fault.file)
    why = entry_problem(fault, path)
    if why:
        return "BROKEN", why
    with open(path, encoding="utf-8") as f:
        original = f.read()
    stat = os.stat(path)
    log = os.path.join(WORK, "fault.log")
    try:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original.replace(fault.find, fault.replace))
        if not build(fault.target.split(), log):
            return "BROKEN", f"the faulty tree does not build (see {log})"
        passed, failing = run_tests(fault, log)
        if passed:
            return "SURVIVED", "-"
        return "caught", failing[0] + (f" (+{len(failing) - 1})" if len(failing) > 1 else "")
    finally:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)
        # Its objects are rebuilt against the original on the next build; a newer time makes sure.
        os.utime(path, (stat.st_atime, time.time()))


if __name__ == "__main__":
    main()
