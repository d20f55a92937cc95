#!/usr/bin/env python3
"""No two rooms of a folder tree include each other, directly or around a loop.

A room is a class's header and source (Foo.h and Foo.cpp count as one). Reads the `#include "..."`
lines of every file under SRC/FOLDER and fails, naming the rooms of each cycle, when the include graph
between rooms has one. Usage: room_cycles.py SRC FOLDER...
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)


def rooms(src: Path, folder: str) -> dict:
    graph = {}
    for path in sorted((src / folder).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        room = str(path.relative_to(src).with_suffix(""))
        targets = graph.setdefault(room, set())
        for include in INCLUDE.findall(path.read_text(errors="replace")):
            target = str(Path(include).with_suffix(""))
            if target != room and include.startswith(folder + "/") and (src / include).exists():
                targets.add(target)
    return graph


def cycles(graph: dict) -> list:
    """The strongly connected components of more than one room (Tarjan's, iterative)."""
    index, low, on_stack, stack, found, counter = {}, {}, set(), [], [], [0]
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            room, edges = work[-1]
            for target in edges:
                if target not in index:
                    index[target] = low[target] = counter[0]
                    counter[0] += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph.get(target, ())))))
                    break
                if target in on_stack:
                    low[room] = min(low[room], index[target])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[room])
                if low[room] == index[room]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == room:
                            break
                    if len(component) > 1:
                        found.append(sorted(component))
    return found


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = Path(sys.argv[1])
    status = 0
    for folder in sys.argv[2:]:
        graph = rooms(src, folder)
        if not graph:
            print(f"room_cycles: no sources under {src / folder}", file=sys.stderr)
            return 2
        found = cycles(graph)
        for component in found:
            print(f"room_cycles: these rooms of {folder} include one another: {', '.join(component)}",
                  file=sys.stderr)
        if found:
            status = 1
        else:
            print(f"{folder}: {len(graph)} rooms, no cycle")
    return status


if __name__ == "__main__":
    sys.exit(main())
