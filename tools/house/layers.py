#!/usr/bin/env python3
"""Draws the folders of the game and the includes between them as a Graphviz graph.

    python3 tools/house/layers.py [ROOT [LAYERS]] | dot -Tpng -o docs/layers.png

LAYERS lists the folders top to bottom, "|" between layers and spaces inside one, e.g.
"app tools|ui|play save|os" for a tree of an older layout.

Every arrow is "includes from", labelled with how many #include lines make it; the folders
stand in their layer order, so an arrow pointing up would be a layering fault (the layering
test refuses those; this picture only shows the house).
"""
import collections
import pathlib
import re
import sys

# Top to bottom; folders on one row share a layer.
LAYERS = "app tools|screens|draw|play save|os"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/', re.MULTILINE)


def edges(root, folders):
    counts = collections.Counter()
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if target in folders and target != folder:
                    counts[(folder, target)] += 1
    return counts


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    layers = [row.split() for row in (sys.argv[2] if len(sys.argv) > 2 else LAYERS).split("|")]
    folders = [f for row in layers for f in row]
    print("digraph layers {")
    print('  rankdir=TB; node [shape=box, fontname="DejaVu Sans"];')
    print('  edge [fontname="DejaVu Sans", fontsize=10];')
    for row in layers:
        print("  { rank=same; " + " ".join(f'"{f}/";' for f in row) + " }")
    for (source, target), n in sorted(edges(root, folders).items()):
        print(f'  "{source}/" -> "{target}/" [label="{n}"];')
    print("}")


if __name__ == "__main__":
    main()
