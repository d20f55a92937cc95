#!/usr/bin/env python3
"""Writes the manual page lanekeep.6 from the program's own --help texts, so that the two never differ.

Usage: manpage.py PROGRAM DATE OUTPUT
"""
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def help_of(program, *words):
    run = subprocess.run([program, *words, "--help"], capture_output=True, text=True, check=True)
    return run.stdout


def sections(text):
    """The help's description line, and its "Heading:" sections as lists of (name, meaning)."""
    lines = text.rstrip("\n").split("\n")
    found, heading = {}, None
    for line in lines[2:]:
        if re.match(r"^\S.*:$", line):
            heading = line[:-1]
            found[heading] = []
        elif heading and line.strip():
            entry = re.match(r"^  (\S+(?: \S+)?)\s{2,}(.*)$", line)
            if entry:
                found[heading].append([entry.group(1), entry.group(2)])
            elif found[heading]:
                found[heading][-1][1] += " " + line.strip()
    return lines[0], found


def items(entries, bold_name=True):
    out = []
    for name, meaning in entries:
        words = name.split(" ")
        label = ", ".join("\\fB" + roff(flag) + "\\fR" for flag in words[0].split(","))
        if len(words) > 1:
            label += " \\fI" + roff(words[1]) + "\\fR"
        out += [".TP", label if bold_name else roff(name), roff(meaning)]
    return out


def main():
    program, date, output = sys.argv[1:4]
    version = subprocess.run([program, "--version"], capture_output=True, text=True, check=True)
    version = version.stdout.split(" (")[0].strip()
    summary, main_sections = sections(help_of(program))
    page = [
        '.TH LANEKEEP 6 "%s" "%s" "Games"' % (date, version),
        ".SH NAME",
        "lanekeep \\- a lane battle for one player",
        ".SH SYNOPSIS",
        ".B lanekeep",
        "[\\fIOPTIONS\\fR]",
        ".br",
        ".B lanekeep cards",
        "\\fBexport\\fR|\\fBimport\\-rating\\fR [\\fB\\-\\-data\\-folder\\fR \\fID\\fR]",
        ".br",
        ".B lanekeep simulate",
        "[\\fIOPTIONS\\fR]",
        ".SH DESCRIPTION",
        roff(summary),
        ".SH OPTIONS",
    ]
    page += items(main_sections.get("Options", []))
    page += [".SH COMMANDS"]
    for name, meaning in main_sections.get("Subcommands", []):
        page += [".SS " + roff("lanekeep " + name), roff(meaning)]
        if name == "cards":
            _, cards = sections(help_of(program, "cards"))
            for command, what in cards.get("Subcommands", []):
                _, own = sections(help_of(program, "cards", command))
                page += [".TP", "\\fBlanekeep cards " + roff(command) + "\\fR", roff(what)]
                page += [".RS"] + items(o for o in own.get("Options", []) if o[0] != "-h,--help") + [".RE"]
        else:
            _, own = sections(help_of(program, name))
            page += items(o for o in own.get("Options", []) if o[0] != "-h,--help")
    page += [".SH ENVIRONMENT"] + items(main_sections.get("Environment", []))
    page += [
        ".SH EXIT STATUS",
        "0 when the game or command ran to its end, 1 when it stopped on an error (one line names it), "
        "2 for a bad command line.",
        ".SH FILES",
        ".TP",
        "\\fI~/.local/share/lanekeep/\\fR",
        "the saves, settings and logs (see \\fBXDG_DATA_HOME\\fR).",
    ]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


main()
