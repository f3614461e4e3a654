#!/usr/bin/env python3
"""Writes the order in which the linker lays out the game's functions (tillbrook.order beside this
script): every function that a headless run of the game executes, from start-up to the map at rest.

Why: a page of code becomes resident when anything on it runs, and the kernel maps its neighbours
with it, so start-up code spread over the whole program makes nearly all of it resident. Laid out
together, the code a run uses takes a fraction of the pages. A function missing from the list (new
code, a renamed one) is only placed after the listed ones: the list can age without harm, and is
made again with

    cmake --preset release && cmake --build build/release --target tillbrook -j4
    tools/codeorder/make_order.py build/release/src/tillbrook

(needs valgrind; takes a minute or two).
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def executed_functions(profile, binary_name):
    """The binary's functions that have a cost in a callgrind profile, in the profile's order."""
    names, objects, order, seen = {}, {}, [], set()
    current_object = None

    def define(table, key, line):
        m = re.match(key + r"=\((\d+)\)(?: (.*))?", line)
        if m.group(2):
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1))

    with open(profile, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                current_object = define(objects, "ob", line)
            elif line.startswith("cob="):
                define(objects, "cob", line)
            elif line.startswith("cfn="):
                define(names, "cfn", line)
            elif line.startswith("fn="):
                name = define(names, "fn", line)
                if not name or not current_object or os.path.basename(current_object) != binary_name:
                    continue
                name = re.sub(r"'\d+$", "", name)  # callgrind's mark of a recursion level
                if name not in seen and not name.startswith("0x"):
                    seen.add(name)
                    order.append(name)
    return order


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_order.py BUILD/release/src/tillbrook")
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "callgrind.out")
        data = os.path.join(work, "data")
        os.mkdir(data)
        # Fair scheduling lets the loader threads run beside the main one, as they do natively; the
        # frame count covers the slower start-up under valgrind, up to the map at rest.
        subprocess.run(["valgrind", "--tool=callgrind", "--fair-sched=yes", "--demangle=no",
                        "--callgrind-out-file=" + profile, binary, "--headless", "--frames", "1500",
                        "--data-dir", data, "--consent", "agree"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        order = executed_functions(profile, os.path.basename(binary))
    out = os.path.join(HERE, "tillbrook.order")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(order) + "\n")
    print(f"{len(order)} functions written to {out}")


if __name__ == "__main__":
    main()
