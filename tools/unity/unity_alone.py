#!/usr/bin/env python3
"""Lists the sources that a unity build must compile on their own: cmake/UnityAlone.txt.

A unity build (CI's, CMAKE_UNITY_BUILD=ON) compiles a target's sources several at a time as one
unit, and the sources of a unit share one anonymous namespace. Two sources of one target that give a
file-local helper or constant the same name (a log area `kArea`, a text setter, a colour) cannot
share a unit. Which sources share a unit shifts whenever a target gains or loses a source, so this
lists, for each target, enough sources that no two of the rest share a file-local name whatever the
batching: a source that shares names with most others first.

    python3 tools/unity/unity_alone.py build/dev/compile_commands.json > UnityAlone.new
    mv UnityAlone.new cmake/UnityAlone.txt

(through a second file: the list's hand-kept part is read from the old list, which a redirection
straight into it would empty first.)

The names are read by a light scan (top-level declarations inside `namespace {` and `static` ones at
namespace scope, comments, strings and preprocessor lines left out), not by a compiler: a clash it
misses shows as a "redefinition" in CI's build, whose later source goes in the list by hand.
tools/unity/check_batches.py finds such clashes before any build: it reads each target's batched
sources as one unit.
"""
import collections
import json
import os
import re
import sys

def strip(src):
    # remove comments, strings, chars, preprocessor lines
    out=[];i=0;n=len(src)
    while i<n:
        c=src[i]
        if src.startswith('//',i):
            j=src.find('\n',i); i=n if j<0 else j; continue
        if src.startswith('/*',i):
            j=src.find('*/',i+2); i=n if j<0 else j+2; continue
        if c=='R' and src.startswith('R"',i):
            m=re.match(r'R"([^(]*)\(',src[i:]);
            if m:
                end=')'+m.group(1)+'"'; j=src.find(end,i+len(m.group(0))); i=n if j<0 else j+len(end); out.append('""'); continue
        if c=='"' or (c=="'" and not (i>0 and src[i-1].isalnum())):
            q=c;j=i+1
            while j<n and src[j]!=q:
                j+=2 if src[j]=='\\' else 1
            i=j+1; out.append('""'); continue
        if c=='#' and (i==0 or src[i-1]=='\n'):
            j=i
            while True:
                k=src.find('\n',j)
                if k<0: j=n;break
                if src[k-1]=='\\': j=k+1; continue
                j=k;break
            i=j; continue
        out.append(c); i+=1
    return ''.join(out)
KW=set('if for while switch return sizeof alignof decltype static_assert operator const constexpr static inline namespace using typedef template typename struct class enum union void int bool float double char auto unsigned signed long short'.split())
def names_of(path):
    s=strip(open(path,errors='ignore').read())
    res=set()
    # find anonymous namespaces and namespace-scope static definitions
    depth=0; stack=[]  # stack entries: kind ('anon','ns','other')
    i=0; n=len(s); stmt_start=0
    def scope_is_filelocal_ns():
        return stack and stack[-1]=='anon'
    def in_ns_scope():
        return all(k in('anon','ns') for k in stack)
    while i<n:
        c=s[i]
        if c=='{':
            head=s[stmt_start:i]
            h=head.strip()
            if re.search(r'\bnamespace\s*$',h) : kind='anon'
            elif re.search(r'\bnamespace\s+[\w:]+\s*$',h): kind='ns'
            elif re.search(r'extern\s*""\s*$',h): kind='ns'
            else:
                kind='other'
                if in_ns_scope(): record(head, res, stack)
            stack.append(kind); i+=1; stmt_start=i; continue
        if c=='}':
            if stack: stack.pop()
            i+=1; stmt_start=i; continue
        if c==';':
            if in_ns_scope(): record(s[stmt_start:i], res, stack)
            i+=1; stmt_start=i; continue
        i+=1
    return res
def record(head,res,stack):
    h=' '.join(head.split())
    if not h: return
    anon='anon' in stack
    static=re.match(r'(template\s*<.*?>\s*)?(\[\[[^\]]*\]\]\s*)?static\b',h) is not None
    if not anon and not static: return
    # An alias may be declared again as the same type: two sources' identical aliases do not clash
    # (one that names another entity of the same spelling fails to compile, it is not misread).
    alias = re.match(r'using\s+(\w+)\s*=\s*(.*)$', h)
    if alias:
        res.add(alias.group(1) + '@=' + alias.group(2).replace(' ', ''))
        return
    # template argument lists out, innermost first: the declared name is the identifier left before
    # its parameter list or initialiser
    while True:
        shorter = re.sub(r'<[^<>=;]*>', ' ', h)
        if shorter == h:
            break
        h = shorter
    h = re.sub(r'^template\s*', '', h).strip()
    # attributes say nothing of the name: `[[maybe_unused]] const bool kSlot = ...`
    h = re.sub(r'^(\[\[.*?\]\]\s*)+', '', h)
    m=re.match(r'(?:struct|class|union|enum(?:\s+class)?)\s+(?:\[\[.*?\]\]\s*)?(\w+)',h)
    if m: res.add(m.group(1)); return
    m=re.match(r'using\s+(\w+)\s*=',h)
    if m: res.add(m.group(1)); return
    # a using-declaration clashes only with another source's entity of that name from elsewhere
    m = re.match(r'using\s+(?:typename\s+)?([\w:]+)::(\w+)$', h)
    if m:
        res.add(m.group(2) + '@' + m.group(1).lstrip(':'))
        return
    # a namespace alias, like a type alias, may be declared again as the same namespace
    m = re.match(r'namespace\s+(\w+)\s*=\s*(.*)$', h)
    if m:
        res.add(m.group(1) + '@=' + m.group(2).replace(' ', ''))
        return
    if h.startswith('using ') or h.startswith('namespace '): return
    if re.match(r'[A-Z_][A-Z0-9_]*\s*\(',h): return
    # cut at first '=' or '(' at paren depth 0 (templates args may contain parens: rough)
    m=re.match(r'([^=(\[{]*?)(\w+)\s*(\(|=|\[|\{|$)',h)
    if m:
        nm=m.group(2)
        if nm not in KW and not nm.isdigit(): res.add(nm)
        # every declarator of a variable's declaration: `constexpr int kW = 40, kH = 30`
        if m.group(3) != '(':
            for later in top_level_parts(h)[1:]:
                d = re.match(r'\s*[*&]*\s*(\w+)\s*(=|\[|\{|$)', later)
                if d and d.group(1) not in KW:
                    res.add(d.group(1))


def top_level_parts(h):
    """The declaration split at its commas outside brackets."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(h):
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth -= 1
        elif c == ',' and depth == 0:
            parts.append(h[start:i])
            start = i + 1
    parts.append(h[start:])
    return parts


def targets(compile_commands, root):
    by_target = collections.defaultdict(list)
    for entry in json.load(open(compile_commands)):
        # The object's path names the target; a command also names other targets' directories (a
        # reused precompiled header's), so without an "output" the target is read from its "-o".
        output = entry.get("output") or re.search(r"(?:^|\s)-o\s+(\S+)", entry["command"]).group(1)
        match = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        source = entry["file"]
        if match and source.endswith(".cpp") and "/CMakeFiles/" not in source:
            by_target[match.group(1)].append(os.path.relpath(source, root))
    return by_target


def clash(name, owners, source):
    """How many other sources' declarations of the name clash with this source's: two
    using-declarations of the same entity do not."""
    return sum(1 for other, theirs in owners if other != source and not ("@" in name and theirs == name))


def alone(by_target, root):
    chosen = set()
    for files in by_target.values():
        names = {f: names_of(os.path.join(root, f)) for f in files}
        rest = set(files)
        while rest:
            owners = collections.defaultdict(set)
            for f in rest:
                for name in names[f]:
                    owners[name.split("@")[0]].add((f, name))
            clashes = {f: sum(clash(name, owners[name.split("@")[0]], f) for name in names[f]) for f in rest}
            worst = max(rest, key=lambda f: (clashes[f], f))
            if clashes[worst] == 0:
                break
            rest.discard(worst)
            chosen.add(worst)
    return sorted(chosen)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: unity_alone.py BUILD_DIR/compile_commands.json  (of a build with every option on and each source its own unit: the dev preset as a developer configures it)")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    root = os.path.dirname(root)
    # The sources that the scan cannot see clash (a file-local alias that a header's name later
    # makes ambiguous) are kept by hand at the end of the list, and kept when it is made again.
    by_hand = []
    listed = os.path.join(root, "cmake", "UnityAlone.txt")
    if os.path.exists(listed):
        lines = open(listed).read().splitlines()
        if BY_HAND in lines:
            by_hand = [l for l in lines[lines.index(BY_HAND) + 1:] if l and not l.startswith("#")]
    print("# Sources that a unity build compiles on their own (cmake/Tillbrook.cmake, tb_unity_alone): each")
    print("# shares a file-local name with another source of its target. Made by tools/unity/unity_alone.py;")
    print("# one path from the repository root a line.")
    scanned = alone(targets(sys.argv[1], root), root)
    for path in scanned:
        print(path)
    print(BY_HAND)
    for path in by_hand:
        if path not in scanned:
            print(path)


BY_HAND = "# By hand: clashes the scan does not see (found by the compiler), kept when the list is made again."


if __name__ == "__main__":
    main()
