#!/usr/bin/env python3
"""Checks every #include "..." under src/ and tests/ against the table
"Who may include whom" in README.md, the one place the rule is written.

    tools/check_layers.py [ROOT]     exit 1 and list every include against the table
    tools/check_layers.py --self-test  show that the check finds a planted upward include

A folder is a first-level folder of src/ (shared, race, ...) or one of the
platform's own folders (platform/sim, platform/qt, ...). Every folder may
include its own files and the folders its row names. A test folder tests/F
may include what src/F may, src/F itself, the simulated platform and
tests/support; its row's last column names what it needs beyond that.
tests/support may include every folder.
"""

import pathlib
import re
import shutil
import sys
import tempfile

TABLE_HEADING = "Who may include whom"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
NAME = re.compile(r"`([^`]+)`")
SUPPORT = "support"
TEST_PLATFORM = "platform/sim"


class TableError(Exception):
    pass


def read_table(readme: pathlib.Path):
    """{folder: (may include, its tests may also include)} from the README."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    start = next((i for i, line in enumerate(lines) if TABLE_HEADING in line), None)
    if start is None:
        raise TableError(f'{readme} has no heading "{TABLE_HEADING}"')
    rows = {}
    in_table = False
    for line in lines[start + 1:]:
        if not line.startswith("|"):
            if in_table:
                break
            continue
        in_table = True
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or set(cells[0]) <= set("-: "):
            continue  # the separator line
        folders = NAME.findall(cells[0])
        if not folders:
            continue  # the header line
        may = set(NAME.findall(cells[1]))
        tests_may = set(NAME.findall(cells[2]))
        for folder in folders:
            rows[folder] = (may, tests_may)
    if not rows:
        raise TableError(f'{readme} has no table under "{TABLE_HEADING}"')
    return rows


def folder_of(relative: pathlib.PurePosixPath):
    """("src" or "tests", folder) of a file below the root."""
    top, parts = relative.parts[0], relative.parts[1:-1]
    if not parts:
        return top, ""
    if parts[0] == "platform" and len(parts) > 1:
        return top, "platform/" + parts[1]
    return top, parts[0]


def resolve(root: pathlib.Path, including: pathlib.Path, name: str):
    """The file an include names: beside the including file first, then
    below tests/ (for test files) and src/, as the build searches."""
    bases = [including.parent]
    if including.relative_to(root).parts[0] == "tests":
        bases.append(root / "tests")
    bases.append(root / "src")
    for base in bases:
        candidate = base / name
        if candidate.is_file():
            return candidate
    return None


def allowed_for(rows, top: str, folder: str):
    if top == "tests" and folder == SUPPORT:
        return None  # everything
    if folder not in rows:
        return set()
    may, tests_may = rows[folder]
    allowed = {folder} | may
    if top == "tests":
        allowed |= tests_may | {SUPPORT, TEST_PLATFORM}
    return allowed


def check(root: pathlib.Path):
    """Every include against the table, as messages; empty when all is well."""
    rows = read_table(root / "README.md")
    problems = []
    for top in ("src", "tests"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
            here = folder_of(relative)
            if here[0] == "src" and here[1] not in rows:
                problems.append(f"{relative}: folder {here[1] or 'src'} has no row in the table")
                continue
            allowed = allowed_for(rows, *here)
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                target = resolve(root, path, match.group(1))
                if target is None:
                    problems.append(f"{relative}:{line}: includes {match.group(1)}, which does not exist")
                    continue
                there = folder_of(pathlib.PurePosixPath(target.relative_to(root).as_posix()))
                if there[0] == "tests" and here[0] == "src":
                    problems.append(f"{relative}:{line}: includes the test file {match.group(1)}")
                elif allowed is not None and there[1] not in allowed:
                    problems.append(f"{relative}:{line}: {here[1]} may not include {there[1]} "
                                    f"({match.group(1)})")
    return problems


def self_test(real_root: pathlib.Path):
    """A small tree under the real table: legal includes pass, an upward one,
    a test reaching past its layer and a missing file are each reported."""
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        shutil.copy(real_root / "README.md", root / "README.md")
        files = {
            "src/shared/edition.h": "",
            "src/race/entries.h": '#include "shared/edition.h"\n',
            "tests/support/scenario.h": '#include "race/entries.h"\n',
            "tests/shared/edition_test.cpp": '#include "shared/edition.h"\n#include "support/scenario.h"\n',
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        found = check(root)
        if found:
            print("self-test: legal includes were reported:", *found, sep="\n  ")
            return 1
        plants = {
            "src/shared/edition.h": '#include "race/entries.h"\n',
            "tests/shared/edition_test.cpp": '#include "race/entries.h"\n',
            "src/race/entries.h": '#include "race/missing.h"\n',
        }
        for name, text in plants.items():
            original = (root / name).read_text()
            (root / name).write_text(original + text)
            found = check(root)
            (root / name).write_text(original)
            if len(found) != 1 or not found[0].startswith(name):
                print(f"self-test: planting {text.strip()} in {name} gave:", *found, sep="\n  ")
                return 1
    print("self-test: the check finds upward includes")
    return 0


def main(argv):
    root = pathlib.Path(__file__).resolve().parent.parent
    if argv[1:] == ["--self-test"]:
        return self_test(root)
    if len(argv) > 1:
        root = pathlib.Path(argv[1]).resolve()
    try:
        problems = check(root)
    except TableError as error:
        print(error)
        return 1
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include(s) against the table "{TABLE_HEADING}" in README.md')
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
