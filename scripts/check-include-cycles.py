#!/usr/bin/env python3
"""Fails when the application's own files include each other in a circle.

Reads the #include "..." lines of app/ db/ platform/ main/ grammar/ modules/ and
checks two graphs:
  - files: a header that, through the headers it includes, includes itself again
    (A.h -> B.h -> A.h);
  - components: a component is a header with its source (A.h and A.cpp); a cycle is
    a circle of components, each with a file that includes the next one's header
    (A.cpp includes B.h and B.cpp includes A.h). A source including its own header
    is no edge.
Prints every cycle found and exits 1; prints nothing and exits 0 when there is none.

Usage: check-include-cycles.py [SOURCE_DIR]
"""
import os
import re
import sys

AREAS = ("app", "db", "platform", "main", "grammar", "modules")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")


def project_files(root):
    for area in AREAS:
        for folder, _, names in os.walk(os.path.join(root, area)):
            for name in sorted(names):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolve(root, including, target):
    # Includes are written from the source root ("app/DudoConfig.h"); a bare name is
    # looked up beside the including file too.
    for candidate in (target, os.path.join(os.path.dirname(including), target)):
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def component(path):
    return os.path.splitext(path)[0]


def cycles(graph):
    """The strongly connected components with more than one node (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        # Iterative, so a deep graph cannot exhaust the recursion limit.
        work = [(node, iter(sorted(graph.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == current:
                        break
                if len(members) > 1:
                    found.append(sorted(members))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = {}
    components = {}
    edges = {}  # (component, component) -> the include that makes the edge
    for path in project_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        includes = [r for r in (resolve(root, path, t) for t in INCLUDE.findall(text)) if r]
        files[path] = {r for r in includes if r != path}
        for r in includes:
            a, b = component(path), component(r)
            if a != b:
                components.setdefault(a, set()).add(b)
                edges.setdefault((a, b), f"{path} includes {r}")
    if not files:
        print(f"no project files under {root}", file=sys.stderr)
        return 2

    failed = False
    for members in cycles(files):
        failed = True
        print("include cycle between files: " + ", ".join(members))
    for members in cycles(components):
        failed = True
        print("include cycle between components: " + ", ".join(members))
        inside = set(members)
        for (a, b), why in sorted(edges.items()):
            if a in inside and b in inside:
                print("    " + why)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
