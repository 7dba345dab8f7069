#!/usr/bin/env python3
"""Keeps the layers pointing one way.

Every source folder is a layer with a rank; a file may include headers of its
own layer and of the layers ranked below it, never above. Includes among the
non-test files must form no cycle that passes through two folders, a header
and its source file counting as one unit. Outside platform/ no file names SDL or
Allegro. Prints each fault and exits 1 when there is one.
"""
import os
import re
import sys

# Lowest first: each layer may use the ones before it.
LAYERS = ["core", "formats", "cpu", "video", "sound", "input", "chips", "ui",
          "machine", "systems", "platform"]
RANK = {name: i for i, name in enumerate(LAYERS)}
HOST_LIBRARIES = re.compile(r'#\s*include\s*[<"](SDL[^">]*|allegro[^">]*)[">]')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def sources(root):
    for layer in LAYERS:
        for d, _, files in os.walk(os.path.join(root, layer)):
            for f in sorted(files):
                if f.endswith((".h", ".cpp", ".inc")):
                    yield os.path.relpath(os.path.join(d, f), root)


def main(root):
    faults = []
    graph = {}
    for path in sources(root):
        layer = path.split("/")[0]
        text = open(os.path.join(root, path), encoding="utf-8").read()
        if layer != "platform" and HOST_LIBRARIES.search(text):
            faults.append(f"{path}: includes a host library; only platform/ may")
        unit = os.path.splitext(path)[0]
        graph.setdefault(unit, set())
        for inc in INCLUDE.findall(text):
            target = inc.split("/")[0]
            if target not in RANK:
                faults.append(f'{path}: includes "{inc}", which names no layer')
                continue
            if RANK[target] > RANK[layer]:
                faults.append(f'{path}: includes "{inc}" of {target}/, above {layer}/')
            if os.path.exists(os.path.join(root, inc)):
                target_unit = os.path.splitext(inc)[0]
                if target_unit != unit:
                    graph[unit].add(target_unit)

    # Include cycles: strongly connected sets of units (Tarjan). Units of one
    # folder may lean on each other; a cycle through two folders is a fault.
    sys.setrecursionlimit(100000)
    index, low, on_stack, stack, counter = {}, {}, set(), [], [0]

    def connect(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in graph:
                continue
            if w not in index:
                connect(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len({os.path.dirname(u) for u in component}) > 1:
                faults.append("include cycle across folders: " + ", ".join(sorted(component)))

    for v in sorted(graph):
        if v not in index:
            connect(v)

    for f in faults:
        print(f)
    if faults:
        print(f"layer check: {len(faults)} fault(s)")
        return 1
    print(f"layer check: {len(graph)} units, includes point one way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
