"""Compares what the tool wrote on Linux with what lagetrans.exe wrote.

    /usr/bin/python3 scripts/compare-tool-output.py LINUX_OUTPUT WINDOWS_OUTPUT

The two must be the same text line for line, except that a decimal number
may differ by one unit in its last written decimal: the mathematical
functions of the Windows C runtime differ from glibc's in their last bits,
which the series and iterations carry into the results (up to about half
a micrometre over the example systems), so a result that lies that close
to a rounding boundary may round the other way. Numbers
without decimals (codes, counts, Lagestatus) and everything that is not a
number must be equal byte for byte. Prints the number of such last-digit
differences; exits 1 at the first other difference.
"""
import re
import sys

NUMBER = re.compile(rb"[-+]?\d+(?:[.,]\d+)?")


def pieces(line):
    """The line as alternating text and numbers: [text, number, text, ...]."""
    parts = []
    position = 0
    for match in NUMBER.finditer(line):
        parts.append(line[position:match.start()])
        parts.append(match.group())
        position = match.end()
    parts.append(line[position:])
    return parts


def decimals(number):
    for mark in (b".", b","):
        if mark in number:
            return mark, len(number) - number.index(mark) - 1
    return None, 0


def in_last_digit(a, b):
    """Whether the decimal numbers a and b, written alike, differ by at most
    one unit in their last decimal."""
    mark_a, places_a = decimals(a)
    mark_b, places_b = decimals(b)
    if mark_a is None or mark_a != mark_b or places_a != places_b:
        return False
    units_a = int(a.replace(mark_a, b""))
    units_b = int(b.replace(mark_b, b""))
    return abs(units_a - units_b) <= 1


def main(linux_path, windows_path):
    with open(linux_path, "rb") as f:
        linux = f.read().split(b"\n")
    with open(windows_path, "rb") as f:
        windows = f.read().split(b"\n")
    if len(linux) != len(windows):
        print(f"{len(linux)} and {len(windows)} lines")
        return 1
    last_digit = 0
    for number, (a, b) in enumerate(zip(linux, windows), start=1):
        if a == b:
            continue
        parts_a, parts_b = pieces(a), pieces(b)
        same = len(parts_a) == len(parts_b)
        for k, (x, y) in enumerate(zip(parts_a, parts_b)):
            if not same or x == y:
                continue
            if k % 2 == 1 and in_last_digit(x, y):
                last_digit += 1
            else:
                same = False
        if not same:
            print(f"line {number}:\n  {a.decode(errors='replace')}\n  "
                  f"{b.decode(errors='replace')}")
            return 1
    if last_digit:
        print(f"{last_digit} numbers differ by one unit in their last decimal")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
