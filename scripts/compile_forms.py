"""Compiles a formset from its source (see docs/forms.md) into everything that must agree with it.

  NAME.hii       the HII package list: IFR and strings
  NAME.database  the setup database, with precompiled pages and the variable table
  NAME.presets   the variables that the board creates, among them the two default stores
  NAME.h         constants for the named forms, questions, strings and variables
  NAME.pot       the texts to translate; translations are read from translations/<language>.po beside the source

With --owned, the bytes that code reads or writes by their place are taken from that header, and no question, field
or default may lie over them unless the header names it. With --free VARIABLE nothing is written: the runs of bytes
of that variable that neither the forms nor the code use are listed.
"""

import argparse
from pathlib import Path

from firmware import catalogue, hii, tool
from forms import database, header, owned, presets, source
from forms.formset import FormSet


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", type=Path)
    parser.add_argument("output", type=Path, nargs="?", help="NAME, which is also the namespace of the constants")
    parser.add_argument("--owned", type=Path, action="append", default=[], help="a header of SETUP_BYTES entries")
    parser.add_argument("--free", metavar="VARIABLE", help="list the free bytes of VARIABLE instead")
    parser.add_argument("--text", metavar="NAME=TEXT", action="append", default=[],
                        help="the English text of the run-time string NAME, as the board will set it")
    args = parser.parse_args()
    if not args.output and not args.free:
        parser.error("give an output NAME, or --free VARIABLE")

    owned_bytes = [entry for path in args.owned for entry in owned.read(path)]
    formset = FormSet(source.read(args.source), owned_bytes)
    for setting in args.text:
        name, equals, text = setting.partition("=")
        if not equals or name not in formset.strings.named:
            parser.error(f"--text {setting}: the forms have no run-time string {name}")
        formset.strings.set_run_time_text(name, text)
    for variable in formset.variables:
        if variable.name == "PlatformLang":
            catalogue.check_tags_fit(variable.size, "PlatformLang")
    if args.free:
        variable = next((variable for variable in formset.variables if variable.name == args.free), None)
        if not variable:
            parser.error(f"the forms have no variable {args.free}")
        for first, last in variable.free_ranges(owned_bytes):
            print(f"{args.free}[{first}]" if first == last else f"{args.free}[{first}] to [{last}]")
        return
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
