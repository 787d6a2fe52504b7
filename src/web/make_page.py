#!/usr/bin/python3
"""Makes the web page's index.html and forms.css from the three windows' forms: each window
becomes a section with its title bar, and each control the element of its kind, in the form's tab
order, with its caption from the form and its place and size as custom properties in forms.css
(page.css lays them out; a narrow screen reflows them instead), with the program's face.

    make_page.py FORMS_FOLDER TEMPLATE OUTPUT_FOLDER METAINFO
"""

import html
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# the forms' own reader, beside them
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "forms"))
from form_files import geometry, program_face

FORMS = ("unit1.ui", "unit2.ui", "unit3.ui")
WINDOWS_MARK = "<!-- the windows -->"
DESCRIPTION_MARK = "<!-- the description -->"
# the most characters (UTF-16 units) a Qt edit holds where its form sets no maxLength
QT_EDIT_MAX_LENGTH = 32767


def text(widget, name, kind="string"):
    found = widget.find(f"./property[@name='{name}']/{kind}")
    return found.text or "" if found is not None else None


def css_families(families):
    return ", ".join(f'"{family}"' for family in families) + ", sans-serif"


class Form:
    def __init__(self, path, stand_ins):
        root = ElementTree.parse(path).getroot()
        self.window = root.find("widget")
        # TForm1 is shown as Form1, the name of its one instance
        self.name = self.window.get("name")[1:]
        self.tab_stops = [stop.text for stop in root.iterfind("./tabstops/tabstop")]
        self.rules = []
        self.focusable = []
        self.stand_ins = stand_ins

    def id(self, widget):
        return f"{self.name}-{widget.get('name')}"

    def place(self, widget, extra=""):
        left, top, width, height = geometry(widget)
        self.rules.append(f"#{self.id(widget)} {{ --left: {left}px; --top: {top}px; "
                          f"--width: {width}px; --height: {height}px;{extra} }}")

    def control(self, widget, depth):
        kind = widget.get("class")
        name = widget.get("name")
        element_id = self.id(widget)
        pad = "  " * depth
        font = text(widget, "styleSheet")
        if font:
            # a label's own face, as Qt's style sheet gives it, with the faces that stand in for
            # the program's first
            match = re.fullmatch(r'\s*font:\s*([^;]*?)\s*;?\s*', font)
            if not match:
                raise SystemExit(f"{name}: a style sheet other than a font: {font!r}")
            self.place(widget, f" font: {match.group(1)}, {self.stand_ins};")
        else:
            self.place(widget)
        if kind == "platform::TLabel":
            caption = html.escape(text(widget, "caption"))
            buddy = text(widget, "buddy", "cstring")
            if buddy:
                return (f'{pad}<label class="placed label" id="{element_id}" '
                        f'for="{self.name}-{buddy}">{caption}</label>')
            return f'{pad}<p class="placed label" id="{element_id}">{caption}</p>'
        if kind == "platform::TEdit":
            self.focusable.append(name)
            accessible = text(widget, "accessibleName")
            label = f' aria-label="{html.escape(accessible)}"' if accessible else ""
            # it holds as much as the desktop's edit, and no more
            longest = int(text(widget, "maxLength", "number") or QT_EDIT_MAX_LENGTH)
            return (f'{pad}<input class="placed edit" id="{element_id}" type="text" '
                    f'maxlength="{longest}" autocomplete="off" spellcheck="false"{label}>')
        if kind == "QPushButton":
            self.focusable.append(name)
            return (f'{pad}<button class="placed button" id="{element_id}" type="button">'
                    f'{html.escape(text(widget, "text"))}</button>')
        if kind == "platform::TCheckBox":
            self.focusable.append(name)
            number = int(name.removeprefix("CheckBox"))
            # the statement is the core's, put in by the page's script
            return (f'{pad}<label class="placed check" id="{element_id}">'
                    f'<input type="checkbox" data-number="{number}">'
                    f'<span class="statement"></span></label>')
        if kind == "QGroupBox":
            inside = "\n".join(self.control(child, depth + 1) for child in widget.findall("widget"))
            return (f'{pad}<fieldset class="placed frame" id="{element_id}">\n'
                    f'{pad}  <legend>{html.escape(text(widget, "title"))}</legend>\n'
                    f'{inside}\n{pad}</fieldset>')
        if kind == "QWidget":
            inside = "\n".join(self.control(child, depth + 1) for child in widget.findall("widget"))
            return (f'{pad}<div class="placed frame-client" id="{element_id}">\n'
                    f'{inside}\n{pad}</div>')
        raise SystemExit(f"{name}: no element for a {kind}")

    def section(self, shown):
        # a label stands just before the control it names, so a narrow page shows them together
        widgets = self.window.findall("widget")
        buddies = {text(widget, "buddy", "cstring"): widget for widget in widgets}
        ordered = []
        for widget in widgets:
            if widget.get("name") in buddies:
                ordered.append(buddies[widget.get("name")])
            if not text(widget, "buddy", "cstring"):
                ordered.append(widget)
        controls = "\n".join(self.control(widget, 3) for widget in ordered)
        if self.focusable != self.tab_stops:
            raise SystemExit(f"{self.name}: the controls' order {self.focusable} is not the "
                             f"form's tab order {self.tab_stops}")
        _, _, width, height = geometry(self.window)
        self.rules.insert(0, f"#{self.name} {{ --client-width: {width}px; "
                             f"--client-height: {height}px; }}")
        title = html.escape(text(self.window, "windowTitle"))
        hidden = "" if shown else " hidden"
        # the close box follows the controls, so Tab reaches it last
        return (f'<section class="window" id="{self.name}" aria-labelledby="{self.name}-title"'
                f'{hidden}>\n'
                f'  <h1 class="title" id="{self.name}-title">{title}</h1>\n'
                f'  <form class="client" novalidate>\n{controls}\n  </form>\n'
                f'  <button class="close" type="button" aria-label="Close">\u00d7</button>\n'
                f'</section>')


def main():
    forms_folder, template, output, metainfo = map(Path, sys.argv[1:5])
    families, pixels = program_face(forms_folder)
    forms = [Form(forms_folder / name, css_families(families[1:])) for name in FORMS]
    # the intro is the main window, shown from the start
    sections = "\n".join(form.section(shown=index == 0) for index, form in enumerate(forms))
    page = template.read_text("utf-8")
    for mark in (WINDOWS_MARK, DESCRIPTION_MARK):
        if page.count(mark) != 1:
            raise SystemExit(f"{template}: no single {mark!r}")
    # the program's purpose in one line, as its AppStream data gives it to software centres
    summary = ElementTree.parse(metainfo).getroot().findtext("summary")
    description = f'<meta name="description" content="{html.escape(summary)}">'
    output.mkdir(parents=True, exist_ok=True)
    (output / "index.html").write_text(
        page.replace(WINDOWS_MARK, sections).replace(DESCRIPTION_MARK, description), "utf-8")
    rules = "\n".join(rule for form in forms for rule in form.rules)
    (output / "forms.css").write_text(
        "/* Made by make_page.py: the program's face, and the windows' and controls' places and\n"
        "   sizes from the forms. */\n"
        f":root {{ --face: {css_families(families)}; --face-size: {pixels}px; }}\n{rules}\n",
        "utf-8")


if __name__ == "__main__":
    main()
