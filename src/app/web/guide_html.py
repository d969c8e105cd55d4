#!/usr/bin/env python3
"""Prints the README's guide to the screens as HTML for the page's guide panel.

usage: guide_html.py README.md

The guide is the README section under "### Reading the screens", up to the next heading of
level 1 to 3. It is written in plain Markdown on purpose: "#### " subheadings, paragraphs
separated by blank lines, and "- " lists whose lines go on indented by two blanks. Anything else
there is refused, so that the panel never shows a half-understood README."""

import html
import sys

HEADING = "### Reading the screens"


def guide_lines(readme):
    lines = readme.splitlines()
    try:
        start = lines.index(HEADING) + 1
    except ValueError:
        sys.exit(f"guide_html.py: the README has no line '{HEADING}'")
    end = start
    while end < len(lines) and not lines[end].startswith(("# ", "## ", "### ")):
        end += 1
    return lines[start:end]


def blocks(lines):
    """Groups the lines into blocks separated by blank lines."""
    block = []
    for line in lines + [""]:
        if line.strip():
            block.append(line)
        elif block:
            yield block
            block = []


def to_html(lines):
    out = []
    for block in blocks(lines):
        first = block[0]
        if first.startswith("#### "):
            if len(block) != 1:
                sys.exit(f"guide_html.py: a heading runs on: {first!r}")
            out.append(f"<h3>{html.escape(first[5:])}</h3>")
        elif first.startswith("- "):
            items = []
            for line in block:
                if line.startswith("- "):
                    items.append(line[2:])
                elif line.startswith("  ") and items:
                    items[-1] += " " + line.strip()
                else:
                    sys.exit(f"guide_html.py: a list line that is no item: {line!r}")
            out.append("<ul>" + "".join(f"<li>{html.escape(i)}</li>" for i in items) + "</ul>")
        elif first.startswith(("#", "|", "!", "<", "```", "* ", "1. ")):
            sys.exit(f"guide_html.py: the guide holds only paragraphs, lists and subheadings: {first!r}")
        else:
            out.append("<p>" + html.escape(" ".join(line.strip() for line in block)) + "</p>")
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: guide_html.py README.md")
    with open(sys.argv[1], encoding="utf-8") as readme:
        body = to_html(guide_lines(readme.read()))
    if not body:
        sys.exit("guide_html.py: the guide is empty")
    title = HEADING.lstrip("# ")
    sys.stdout.write(f'<h2 id="guide-heading">{html.escape(title)}</h2>\n{body}\n')


if __name__ == "__main__":
    main()
