"""Checks that what the Markdown files of the tree name is there, so that a rename or removal that
leaves a doc behind fails the test command: each path of the tree (`scripts/run.sh`, a link's
target and the heading it points to, src/platform/ in prose), each file named alone (`tform.h`:
some file of the tree has that name), and each option given to a script of the tree
(`bash scripts/run.sh --xvfb`: the option stands in the script's text; a pytest run's options in
the tests' conftest.py files). Placeholders match anything: VERSION, MAJOR.MINOR, <name>, unitN,
qt-*, {h,cpp}.

It checks the fences of src/ too: each test named in a source (a workaround says which test fails
without it, `test_the_intro_as_the_compositor_has_it[weston]`) must be a test of tests/, and the
row in its brackets a name that the tests quote.

    /usr/bin/python3 tests/docs/check_doc_paths.py [ROOT]
"""

import itertools
import re
import sys
from pathlib import Path

# what the tree's copies and walks leave out (scripts/lib/tree.sh)
LEFT_OUT = {"build", ".git", ".cache", "__pycache__", "compile_commands.json"}
# the endings of the sources, by which a name alone is taken for a file of the tree: what a build
# makes is named alone too (forms.css, project1-qt-build.txt)
ENDINGS = "sh py h cpp ui cmake md".split()
COMMAND = re.compile(
    r"(?:\bbash|\bpython3|/usr/bin/python3)\s+(?:(-m\s+pytest)\s+(\S+)|(\S+\.(?:sh|py)))"
    r"((?:\s+[^\s;|&#]+)*)"
)
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
CODE_SPAN = re.compile(r"`([^`]+)`")
WORD = re.compile(r"[^\s`'\"()\[\];]+")
# a pytest test's name written in a source, and the row it ran under
TEST_NAMED = re.compile(r"\b(test_\w+)(?:\[([^\]\s]+)\])?")
PLACEHOLDER = re.compile(r"<[^>]*>|\b[A-Z][A-Z0-9_]*(?:\.[A-Z][A-Z0-9_]*)*\b|(?<=[a-z])N\b")


def tree_files(root):
    files = []
    for path in sorted(root.rglob("*")):
        parts = path.relative_to(root).parts
        if any(part in LEFT_OUT or part.startswith("obj-") for part in parts):
            continue
        files.append(path)
    return files


def expansions(name):
    """The names a doc's name stands for: braces expanded, placeholders made globs."""
    pieces = re.split(r"\{([^{}]*)\}", name)
    choices = [piece.split(",") if index % 2 else [piece] for index, piece in enumerate(pieces)]
    for combination in itertools.product(*choices):
        yield PLACEHOLDER.sub("*", "".join(combination))


def exists(root, pattern):
    pattern = pattern.rstrip("/")
    if "*" in pattern:
        return any(root.glob(pattern))
    return (root / pattern).exists()


def is_tree_path(word, top_level):
    return "/" in word and word.split("/", 1)[0] in top_level


def is_file_name(word):
    stem, dot, ending = word.rpartition(".")
    return "/" not in word and dot and stem and ending in ENDINGS and not word.startswith(".")


def lines_of(markdown):
    """Each line with the text in which names are looked for and whether it is code."""
    fenced = False
    for number, line in enumerate(markdown.read_text().splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        yield number, line, fenced or line.startswith("    ")


def anchors(markdown):
    """The anchors of a Markdown file's headings, as GitHub makes them."""
    return {
        re.sub(r"[^\w\- ]", "", line.lstrip("#").strip().lower()).replace(" ", "-")
        for _, line, code in lines_of(markdown)
        if line.startswith("#") and not code
    }


def stale_test_names(root, files):
    """The tests named in src/ that tests/ does not have, or under a row it does not name."""
    def top(path):
        return path.relative_to(root).parts[0]

    tests = [path for path in files if path.suffix == ".py" and top(path) == "tests"]
    texts = [path.read_text() for path in tests]
    defined = {name for text in texts for name in re.findall(r"^\s*def (test_\w+)", text, re.M)}
    stale = []
    for source in files:
        if top(source) != "src" or not source.is_file():
            continue
        try:
            text = source.read_text()
        except UnicodeDecodeError:
            continue
        where = source.relative_to(root)
        for number, line in enumerate(text.splitlines(), 1):
            for name, row in TEST_NAMED.findall(line):
                if name not in defined:
                    stale.append(f"{where}:{number}: no test of tests/ is named {name}")
                elif row and not any(f'"{row}"' in text for text in texts):
                    stale.append(f"{where}:{number}: the tests name no row {row} ({name})")
    return stale


def check(root):
    files = tree_files(root)
    names = {path.name for path in files}
    top_level = {path.name for path in root.iterdir() if path.name not in LEFT_OUT}
    stale = []
    for markdown in (path for path in files if path.suffix == ".md"):
        where = markdown.relative_to(root)
        for number, line, code in lines_of(markdown):

            def fail(what):
                stale.append(f"{where}:{number}: {what}")

            targets = LINK.findall(line)
            for link in targets:
                target, _, anchor = link.partition("#")
                if re.match(r"[a-z]+:", target):
                    continue
                linked = markdown.parent / target if target else markdown
                if not linked.exists():
                    fail(f"the link's target {target} is not there")
                elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                    name = linked.resolve().relative_to(root.resolve())
                    fail(f"{name} has no heading for #{anchor}")

            for word in WORD.findall(line):
                word = word.rstrip(".:,").removeprefix("./")
                if word in targets or word.startswith(("-", "~", "$", "/")) or "://" in word:
                    continue
                if is_tree_path(word, top_level):
                    if not any(exists(root, name) for name in expansions(word)):
                        fail(f"{word} is not in the tree")
                elif is_file_name(word):
                    globs = list(expansions(word))
                    if not any(Path(name).match(glob) for glob in globs for name in names):
                        fail(f"no file of the tree is named {word}")

            for span in [line] if code else CODE_SPAN.findall(line):
                for pytest, tests, script, arguments in COMMAND.findall(span):
                    options = [word for word in arguments.split() if word.startswith("--")]
                    if pytest:
                        texts = [path.read_text() for path in files if path.name == "conftest.py"]
                        texts.append((root / "tests/options.py").read_text())
                        whose = f"the conftest.py files of {tests}"
                    else:
                        script = script.strip("'\"")
                        if not (root / script).is_file():
                            continue  # said above, where the path is looked for
                        texts = [(root / script).read_text()]
                        whose = script
                    for option in options:
                        option = option.split("=", 1)[0]
                        if not any(option in text for text in texts):
                            fail(f"{option} is no option of {whose}")
    return stale + stale_test_names(root, files)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    stale = check(root)
    for line in stale:
        print(line)
    if stale:
        print(f"{len(stale)} names in the Markdown files or the sources are not in the tree",
              file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
