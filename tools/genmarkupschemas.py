#!/usr/bin/env python3
"""Regenerates platform/markup/schemadata.inc, the checked-in tag schemas of
the markup parser, from the W3C document type definitions installed here
(Debian's w3c-sgml-lib). It is not part of the build: rerun it by hand after
changing this script or to take a newer w3c-sgml-lib, then review the
difference and check it in:

    tools/genmarkupschemas.py

Each schema is named by its public identifier and found through the system's
XML catalog (/etc/xml/catalog). The HTML 4.01 definitions are SGML, which
Debian's XML catalog does not list: for those the SGML Open Catalog that the
W3C library keeps beside its XML catalog ("sgml.soc") answers. The SGML
declarations are read here: parameter entities, marked sections, element
declarations with their tag omission, content models with inclusions and
exclusions, and attribute lists with their enumerated values.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

SCHEMAS = [
    "-//W3C//DTD HTML 4.01//EN",
    "-//W3C//DTD HTML 4.01 Transitional//EN",
    "-//W3C//DTD HTML 4.01 Frameset//EN",
]
ROOT_ELEMENT = "HTML"
XML_CATALOG = "/etc/xml/catalog"
CATALOG_NS = "{urn:oasis:names:tc:entity:xmlns:xml:catalog}"


# --- Finding a definition by its public identifier --------------------------

def _catalog_path(uri, base):
    if uri.startswith("file://"):
        return uri[len("file://"):]
    return os.path.join(os.path.dirname(base), uri)


def resolve_xml_catalog(public_id, catalog, seen):
    """The file the XML catalog maps public_id to, and the catalogs it
    delegated to on the way."""
    if catalog in seen or not os.path.exists(catalog):
        return None
    seen.append(catalog)
    root = ET.parse(catalog).getroot()
    for entry in root.iter():
        tag = entry.tag.replace(CATALOG_NS, "")
        if tag == "public" and entry.get("publicId") == public_id:
            return _catalog_path(entry.get("uri"), catalog)
        if tag == "delegatePublic" and public_id.startswith(entry.get("publicIdStartString")):
            found = resolve_xml_catalog(public_id, _catalog_path(entry.get("catalog"), catalog), seen)
            if found:
                return found
        if tag == "nextCatalog":
            found = resolve_xml_catalog(public_id, _catalog_path(entry.get("catalog"), catalog), seen)
            if found:
                return found
    return None


def resolve_sgml_catalog(public_id, catalog):
    text = open(catalog, encoding="latin-1").read()
    text = re.sub(r"--.*?--", " ", text, flags=re.S)
    for m in re.finditer(r'PUBLIC\s+"([^"]*)"\s+"([^"]*)"', text):
        if " ".join(m.group(1).split()) == public_id:
            return os.path.join(os.path.dirname(catalog), m.group(2))
    return None


def w3c_catalogs(catalog, found):
    """The catalogs the XML catalog hands W3C identifiers to, at any depth."""
    if catalog in found or not os.path.exists(catalog):
        return found
    found.append(catalog)
    for entry in ET.parse(catalog).getroot().iter(CATALOG_NS + "delegatePublic"):
        if entry.get("publicIdStartString").startswith("-//W3C//"):
            w3c_catalogs(_catalog_path(entry.get("catalog"), catalog), found)
    return found


def resolve(public_id):
    """The definition's file, found through the XML catalog, else through the
    SGML catalog beside the W3C catalogs the XML catalog delegates to."""
    found = resolve_xml_catalog(public_id, XML_CATALOG, [])
    if found:
        return found
    for catalog in w3c_catalogs(XML_CATALOG, []):
        soc = os.path.join(os.path.dirname(catalog), "sgml.soc")
        if os.path.exists(soc):
            found = resolve_sgml_catalog(public_id, soc)
            if found:
                return found
    sys.exit(f"genmarkupschemas: {public_id} is not in the system's catalogs (install w3c-sgml-lib)")


# --- Reading the SGML declarations ------------------------------------------

def strip_comments(text):
    """The text without its "-- ... --" comments; literals stay whole."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = text.find(c, i + 1)
            j = n if j < 0 else j + 1
            out.append(text[i:j])
            i = j
        elif text.startswith("--", i):
            j = text.find("--", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Dtd:
    def __init__(self):
        self.entities = {}  # parameter entity -> ("text", value) or ("public", id)
        self.elements = {}  # name -> dict
        self.order = []

    def expand(self, text):
        pattern = re.compile(r"%([A-Za-z][A-Za-z0-9.\-]*);?")
        for _ in range(50):
            def value(m):
                kind, val = self.entities.get(m.group(1), ("text", ""))
                return " " + strip_comments(val) + " " if kind == "text" else ""
            new = pattern.sub(value, text)
            if new == text:
                return text
            text = new
        sys.exit("genmarkupschemas: parameter entities nest too deep")

    def read_file(self, path):
        self.read(open(path, encoding="latin-1").read())

    def read(self, text):
        i = 0
        n = len(text)
        while i < n:
            if text[i].isspace():
                i += 1
            elif text.startswith("<!--", i):
                j = text.find("-->", i + 4)
                i = n if j < 0 else j + 3
            elif text.startswith("<![", i):
                i = self.marked_section(text, i)
            elif text.startswith("<!", i):
                j = self.declaration_end(text, i + 2)
                self.declaration(text[i + 2:j])
                i = j + 1
            elif text[i] == "%":
                m = re.compile(r"%([A-Za-z][A-Za-z0-9.\-]*);?").match(text, i)
                self.reference(m.group(1))
                i = m.end()
            else:
                i += 1

    def marked_section(self, text, i):
        open_bracket = text.index("[", i + 3)
        keyword = self.expand(text[i + 3:open_bracket]).split()
        depth = 1
        j = open_bracket + 1
        while depth:
            next_open = text.find("<![", j)
            next_close = text.find("]]>", j)
            if next_open >= 0 and next_open < next_close:
                depth += 1
                j = next_open + 3
            else:
                depth -= 1
                j = next_close + 3
        if "INCLUDE" in keyword and "IGNORE" not in keyword:
            self.read(text[open_bracket + 1:j - 3])
        return j

    @staticmethod
    def declaration_end(text, i):
        while text[i] != ">":
            if text[i] in "\"'":
                i = text.index(text[i], i + 1)
            elif text.startswith("--", i):
                i = text.index("--", i + 2) + 1
            i += 1
        return i

    def reference(self, name):
        kind, value = self.entities.get(name, ("text", ""))
        if kind == "public":
            if value.startswith("-//W3C//ENTITIES"):
                return  # character entities: nothing of the schema
            self.read_file(resolve(value))
        else:
            self.read(value)

    def declaration(self, body):
        body = strip_comments(body)
        words = body.split(None, 1)
        if not words:
            return
        keyword, rest = words[0], words[1] if len(words) > 1 else ""
        if keyword == "ENTITY":
            self.entity(rest)
        elif keyword == "ELEMENT":
            self.element(self.expand(rest))
        elif keyword == "ATTLIST":
            self.attlist(self.expand(rest))

    def entity(self, rest):
        m = re.match(r'%\s+(\S+)\s+(PUBLIC\s+)?"([^"]*)"', rest, re.S)
        if not m or m.group(1) in self.entities:
            return  # general entities, and the later of two definitions
        self.entities[m.group(1)] = ("public" if m.group(2) else "text", m.group(3))

    @staticmethod
    def tokens(text):
        out = []
        i = 0
        n = len(text)
        while i < n:
            c = text[i]
            if c.isspace():
                i += 1
            elif c in "\"'":
                j = text.index(c, i + 1)
                out.append(text[i:j + 1])
                i = j + 1
            elif c == "(":
                depth = 0
                j = i
                while True:
                    depth += {"(": 1, ")": -1}.get(text[j], 0)
                    j += 1
                    if depth == 0:
                        break
                while j < n and text[j] in "*+?":
                    j += 1
                out.append(text[i:j])
                i = j
            elif c in "-+" and i + 1 < n and text[i + 1] == "(":
                out.append(c)
                i += 1
            else:
                j = i
                while j < n and not text[j].isspace() and text[j] not in "()\"'":
                    j += 1
                out.append(text[i:j])
                i = j
        return out

    @staticmethod
    def names(group):
        return [w for w in re.findall(r"#?[A-Za-z][A-Za-z0-9.\-]*", group) if not w.startswith("#")]

    def element(self, rest):
        t = self.tokens(rest)
        targets = self.names(t[0])
        end_optional = t[2] == "O"
        content = t[3]
        inclusions, exclusions = [], []
        k = 4
        while k + 1 < len(t):
            (inclusions if t[k] == "+" else exclusions).extend(self.names(t[k + 1]))
            k += 2
        for name in targets:
            if name in self.elements:
                continue
            self.order.append(name)
            self.elements[name] = {
                "end_optional": end_optional,
                "empty": content == "EMPTY",
                "cdata": content in ("CDATA", "RCDATA"),
                "model": [] if content in ("EMPTY", "CDATA", "RCDATA", "ANY") else self.names(content),
                "inclusions": inclusions,
                "exclusions": exclusions,
                "attrs": [],
            }

    def attlist(self, rest):
        t = self.tokens(rest)
        targets = self.names(t[0])
        attrs = []
        k = 1
        while k < len(t):
            name, declared = t[k], t[k + 1]
            k += 2
            values = []
            if declared == "NOTATION":
                declared = t[k]
                k += 1
            if declared.startswith("("):
                values = [v.strip() for v in declared.strip("()").split("|")]
            default = t[k]
            k += 1
            if default == "#FIXED":
                k += 1
            attrs.append((name.lower(), values))
        for target in targets:
            element = self.elements[target]
            known = {a[0] for a in element["attrs"]}
            element["attrs"].extend(a for a in attrs if a[0] not in known)


# --- What the parser needs of it --------------------------------------------

def dominators(dtd):
    """For every element, the elements every way from the root to it passes
    through (by the content models alone)."""
    reachable = {ROOT_ELEMENT}
    todo = [ROOT_ELEMENT]
    while todo:
        for c in dtd.elements[todo.pop()]["model"]:
            if c in dtd.elements and c not in reachable:
                reachable.add(c)
                todo.append(c)
    names = [n for n in dtd.order if n in reachable]
    preds = {n: set() for n in dtd.order}
    for n in names:
        for c in dtd.elements[n]["model"]:
            if c in preds:
                preds[c].add(n)
    dom = {n: {n} for n in dtd.order}
    dom.update({n: set(names) for n in names})
    dom[ROOT_ELEMENT] = {ROOT_ELEMENT}
    changed = True
    while changed:
        changed = False
        for n in names:
            if n == ROOT_ELEMENT:
                continue
            ps = [dom[p] for p in preds[n]]
            new = ({n} | set.intersection(*ps)) if ps else {n}
            if new != dom[n]:
                dom[n] = new
                changed = True
    return dom, preds


def children(dtd):
    """The elements each element may hold directly. An inclusion holds inside
    the element that declares it and in every element that can only appear
    inside it, and in the included elements themselves when they appear
    nowhere else; an exclusion holds for the element's own children."""
    dom, preds = dominators(dtd)
    allowed = {n: set(e["model"]) for n, e in dtd.elements.items()}
    for x, e in dtd.elements.items():
        if not e["inclusions"]:
            continue
        inside = {y for y in dtd.order if x in dom[y]}
        inside |= {y for y in e["inclusions"] if y in dtd.elements and not preds[y]}
        for y in inside:
            if not dtd.elements[y]["empty"] and not dtd.elements[y]["cdata"]:
                allowed[y] |= set(e["inclusions"])
    for n, e in dtd.elements.items():
        allowed[n] -= set(e["exclusions"])
        allowed[n] &= set(dtd.elements)
    return allowed


def groups(dtd):
    """The parameter entities that name a plain choice of elements
    ("inline", "block", "flow", ...), and the elements in each."""
    result = {}
    for name, (kind, value) in dtd.entities.items():
        if kind != "text":
            continue
        text = dtd.expand(strip_comments(value)).strip()
        if not text or not re.fullmatch(r"[#A-Za-z0-9.\-|\s]+", text):
            continue
        members = dtd.names(text)
        if members and all(m in dtd.elements for m in members):
            result[name] = set(members)
    return result


def write_schema(out, public_id, path):
    dtd = Dtd()
    dtd.read_file(path)
    allowed = children(dtd)
    member_of = groups(dtd)
    out.append(f'{{u"{public_id}",\n')
    for name in sorted(dtd.order):
        e = dtd.elements[name]
        flags = []
        if e["empty"]:
            flags.append("empty")
        elif e["end_optional"]:
            flags.append("end-optional")
        if e["cdata"]:
            flags.append("cdata")
        lines = [" ".join(["element", name] + flags)]
        in_groups = sorted(g for g, members in member_of.items() if name in members)
        if in_groups:
            lines.append("groups " + " ".join(in_groups))
        if allowed[name]:
            lines.append("children " + " ".join(sorted(allowed[name])))
        for attr, values in e["attrs"]:
            lines.append(" ".join(["attr", attr] + values))
        for line in lines:
            out.append(f'"{line}\\n"\n')
    out.append("},\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    target = os.path.join(root, "platform", "markup", "schemadata.inc")
    out = ["// Generated by tools/genmarkupschemas.py from the W3C document type\n",
           "// definitions of w3c-sgml-lib; do not edit.\n"]
    for public_id in SCHEMAS:
        path = resolve(public_id)
        out.append(f"// {public_id}: {os.path.relpath(path, '/usr/share/xml/w3c-sgml-lib/schema/dtd')}\n")
        write_schema(out, public_id, path)
    with open(target + ".tmp", "w") as f:
        f.write("".join(out))
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
