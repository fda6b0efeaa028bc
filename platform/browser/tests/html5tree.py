#!/usr/bin/env python3
"""Compares the HTML5 trees of pairs of pages, as an independent HTML5 parser
(html5lib) builds them: arguments original1 written1 original2 written2 ...,
all read as UTF-8. Prints the first difference of each pair that differs and
a count; exit status 0 when every pair is equal, 1 when one differs, 2
without html5lib."""
import multiprocessing
import sys

try:
    import html5lib
except ImportError:
    print("python3-html5lib is not installed")
    sys.exit(2)


def tree(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    document = html5lib.parse(text, treebuilder="dom")
    walker = html5lib.getTreeWalker("dom")
    out = []
    for token in walker(document):
        kind = token["type"]
        if kind in ("Characters", "SpaceCharacters"):
            if out and out[-1][0] == "text":
                out[-1] = ("text", out[-1][1] + token["data"])
            else:
                out.append(("text", token["data"]))
        elif kind in ("StartTag", "EmptyTag"):
            attrs = sorted((str(k), v) for k, v in token["data"].items())
            out.append(("start", token["namespace"], token["name"], tuple(attrs)))
            if kind == "EmptyTag":
                out.append(("end", token["namespace"], token["name"]))
        elif kind == "EndTag":
            out.append(("end", token["namespace"], token["name"]))
        elif kind == "Comment":
            out.append(("comment", token["data"]))
        elif kind == "Doctype":
            # The parser under the document cannot tell an identifier given
            # empty from one not given: both are the same here.
            out.append(("doctype", token["name"], token.get("publicId") or "", token.get("systemId") or ""))
    return out


def difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "item %d:\n  %r\n  %r" % (i, x, y)
    return None if len(a) == len(b) else "lengths %d and %d" % (len(a), len(b))


def compare(pair):
    return pair[0], difference(tree(pair[0]), tree(pair[1]))


def main():
    pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    differing = 0
    # The parser is slow: pages are compared on every processor.
    with multiprocessing.Pool() as pool:
        results = pool.map(compare, pairs)
    for original, d in results:
        if d:
            differing += 1
            print("%s differs at %s" % (original, d))
    print("%d pages compared, %d differ" % (len(pairs), differing))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
