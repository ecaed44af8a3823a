"""Compiles a formset from its source (see docs/forms.md) into everything that must agree with it.

  NAME.hii       the HII package list: IFR and strings
  NAME.database  the setup database, with precompiled pages and the variable table
  NAME.presets   the variables that the board creates, among them the two default stores
  NAME.h         constants for the named forms, questions, strings and variables
  NAME.pot       the texts to translate; translations are read from translations/<language>.po beside the source
"""

import argparse
from pathlib import Path

from firmware import hii, tool
from forms import database, header, presets, source
from forms.formset import FormSet


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", type=Path)
    parser.add_argument("output", type=Path, help="NAME, which is also the namespace of the constants")
    args = parser.parse_args()

    formset = FormSet(source.read(args.source))
    packages = [formset.package, *formset.strings.packages(args.source.parent / "translations")]
    outputs = {
        ".hii": hii.package_list(formset.guid, packages),
        ".database": database.build(formset),
        ".presets": presets.build(formset.variables),
        ".h": header.build(formset, args.output.name, args.source.name),
        ".pot": formset.strings.template(),
    }
    for suffix, content in outputs.items():
        tool.write_if_changed(args.output.with_suffix(suffix), content)


if __name__ == "__main__":
    tool.run(main)
