#!/usr/bin/env python3
"""Checks that no batching of a unity build can break it: for each target, every source that
cmake/UnityAlone.txt does not keep alone is read as one unit (syntax only, with the target's own
flags), so a name that two sources share, or that one source's file-local helper makes ambiguous
with a header's class or function, fails here as it would in the batch that one day holds both.

    python3 tools/unity/check_batches.py build/dev/compile_commands.json [-j N] [TARGET...]

The compile commands are those of a build where each source is its own unit (the dev preset as a
developer configures it). A failure prints the target and its first errors; the fix is a name of
the source's own, or, where that cannot be, the source in the list's hand-kept part.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def alone_list():
    path = os.path.join(ROOT, "cmake", "UnityAlone.txt")
    return {line.strip() for line in open(path) if line.strip() and not line.startswith("#")}


def units(compile_commands):
    """The sources that join batches, by target: (directory, arguments of the first, paths)."""
    alone = alone_list()
    by_target = {}
    for entry in json.load(open(compile_commands)):
        output = entry.get("output") or re.search(r"(?:^|\s)-o\s+(\S+)", entry["command"]).group(1)
        match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        source = entry["file"]
        if not match or not source.endswith(".cpp") or "/CMakeFiles/" in source:
            continue
        if os.path.relpath(source, ROOT) in alone:
            continue
        by_target.setdefault(match.group(1), [entry["directory"], shlex.split(entry["command"]), []])[2].append(source)
    return {t: u for t, u in by_target.items() if len(u[2]) > 1}


def check(target, directory, args, sources, scratch):
    unit = os.path.join(scratch, target + ".cxx")
    with open(unit, "w") as out:
        out.writelines('#include "%s"\n' % s for s in sources)
    args = list(args)
    at = args.index("-o")
    del args[at:at + 2]
    # Syntax only: no code, so no debug information either. The sanitizer flags stay: a precompiled
    # header built with them is refused by a command without them.
    args = [a for a in args if a not in ("-g", "-g1", "-gz")]
    args[args.index("-c") + 1] = unit
    # A unity build turns this warning off for the same reason (cmake's note in CMakeLists.txt).
    args += ["-fsyntax-only", "-Wno-subobject-linkage", "-fmax-errors=20"]
    done = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    return target, done.returncode, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("compile_commands")
    parser.add_argument("targets", nargs="*")
    parser.add_argument("-j", type=int, default=2, help="units read at a time (each takes 1-3 GB)")
    options = parser.parse_args()
    todo = units(options.compile_commands)
    if options.targets:
        todo = {t: u for t, u in todo.items() if t in options.targets}
    failed = 0
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(options.j) as pool:
        jobs = [pool.submit(check, t, d, a, s, scratch) for t, (d, a, s) in sorted(todo.items())]
        for job in concurrent.futures.as_completed(jobs):
            target, status, errors = job.result()
            if status:
                failed += 1
                first = [l for l in errors.splitlines() if ": error:" in l][:5]
                print("%s: FAILED\n    %s" % (target, "\n    ".join(first)))
    print("%d targets read as one unit each, %d failed" % (len(todo), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
