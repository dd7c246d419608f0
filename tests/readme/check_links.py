#!/usr/bin/env python3
"""Finds dead relative links between the project's Markdown pages.

Checks every inline link and image, and every reference definition, of the
top-level *.md files, of docs/ (its subfolders too) and of the READMEs
beside the code (those of the project's own folders): a relative target
must name a file or folder of the tree, and an anchor, in the same page or
after a .md target, must be one that GitHub makes for a heading of that
page (or an HTML id or name in it). Links with a scheme (https:, mailto:)
are left alone, as is anything inside code.

    check_links.py SOURCE_DIR
"""

import pathlib
import re
import sys
import unicodedata
from typing import Dict, Iterator, List, Set, Tuple

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")
INLINE_LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\]]*\])*)\]\(\s*(<[^>]*>|[^\s)]*)(?:\s+[\"'(][^)]*)?\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
HTML_ID = re.compile(r"<[^>]+\b(?:id|name)=[\"']([^\"']+)[\"']")
# Folders whose READMEs are ours; build/ and the like hold others'.
OWN_FOLDERS = ("bench", "bindings", "c_interface", "pellmar", "src", "tests", "tools")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text: str) -> Iterator[Tuple[int, str]]:
    """Yields (line number, line) outside fenced code blocks."""
    fence = ""
    for number, line in enumerate(text.splitlines(), start=1):
        match = FENCE.match(line)
        if fence:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = ""
            continue
        if match:
            fence = match.group(1)
            continue
        yield number, line


def slug(heading: str) -> str:
    """The anchor GitHub gives a heading, before duplicates are numbered."""
    text = INLINE_LINK.sub(lambda link: link.group(1), heading)
    text = text.replace("`", "").replace("*", "").lower()
    kept = "".join(
        character for character in text
        if character in " -_" or unicodedata.category(character)[0] in "LNM")
    return kept.replace(" ", "-")


def anchors(text: str) -> Set[str]:
    found: Set[str] = set()
    seen: Dict[str, int] = {}
    for _, line in prose_lines(text):
        found.update(HTML_ID.findall(line))
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    return found


def links(text: str) -> Iterator[Tuple[int, str]]:
    for number, line in prose_lines(text):
        line = CODE_SPAN.sub("", line)
        for match in INLINE_LINK.finditer(line):
            yield number, match.group(2)
        match = REFERENCE.match(line)
        if match:
            yield number, match.group(1)


def pages(source: pathlib.Path) -> List[pathlib.Path]:
    found = sorted(source.glob("*.md"))
    docs = source / "docs"
    if docs.is_dir():
        found += sorted(docs.rglob("*.md"))
    for folder in OWN_FOLDERS:
        found += sorted((source / folder).rglob("README.md"))
    return found


def main() -> int:
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} SOURCE_DIR", file=sys.stderr)
        return 2
    source = pathlib.Path(sys.argv[1]).resolve()
    checked = pages(source)
    if not checked:
        print(f"{source} holds no Markdown page", file=sys.stderr)
        return 2
    anchor_cache: Dict[pathlib.Path, Set[str]] = {}

    def anchors_of(page: pathlib.Path) -> Set[str]:
        if page not in anchor_cache:
            anchor_cache[page] = anchors(page.read_text(encoding="utf-8"))
        return anchor_cache[page]

    dead: List[str] = []
    count = 0
    for page in checked:
        text = page.read_text(encoding="utf-8")
        for number, target in links(text):
            target = target.strip("<>")
            if not target or SCHEME.match(target):
                continue
            count += 1
            path, _, anchor = target.partition("#")
            where = f"{page.relative_to(source)}:{number}: {target}"
            linked = (page.parent / path).resolve() if path else page
            if not linked.exists():
                dead.append(f"{where}: no such file")
            elif anchor and linked.suffix == ".md" and anchor not in anchors_of(linked):
                dead.append(f"{where}: no such anchor")
    for line in dead:
        print(f"DEAD: {line}")
    print(f"{count} relative links in {len(checked)} pages, {len(dead)} dead")
    return 1 if dead else 0


if __name__ == "__main__":
    sys.exit(main())
