#!/usr/bin/env bash
# The hosting guide and the README show only code that is built: every C++ block of docs/GUIDE.md
# and README.md must appear, line for line, in one of the examples (which the package test builds
# against the installed package).
# Usage: guide_code.sh SOURCE_DIR
set -euo pipefail
source="$1"
python3 - "$source" <<'PY'
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
# The guide's blocks, and the README's (its hello-world).
guide = (root / "docs" / "GUIDE.md").read_text() + (root / "README.md").read_text()
examples = "\n".join(p.read_text() for p in sorted((root / "examples").glob("*/main.cpp")))
blocks = re.findall(r"```cpp\n(.*?)```", guide, re.S)
if not blocks:
    sys.exit("the guide shows no C++ code")
missing = [b for b in blocks if b not in examples]
for b in missing:
    print("not in the examples:\n" + b)
sys.exit(1 if missing else 0)
PY
echo "every C++ block of the guide is code of the examples"
