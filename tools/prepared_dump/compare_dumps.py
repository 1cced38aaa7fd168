"""Compares two dumps of prepared_dump (a Linux and a Windows run).

    python3 tools/prepared_dump/compare_dumps.py LINUX_DUMP WINDOWS_DUMP

Every line of one must be in the other with the same result code. Values
are counted as identical to the bit or not; the largest differences are
printed per kind (metres, degrees). Exits 1 when a line is missing, a code
differs, or a value differs by more than 1 um (metres) or 1e-11 degrees:
the two C runtimes' mathematical functions differ in their last bits, and
the iterations and series carry that into the results.
"""
import math
import sys

TOLERANCE = {"m": 1e-6, "deg": 1e-11}


def read(path):
    lines = {}
    with open(path, newline=None) as dump:
        for text in dump:
            words = text.split()
            if len(words) != 10:
                sys.exit(f"{path}: unreadable line: {text!r}")
            lines[tuple(words[:4])] = (int(words[4]), [float.fromhex(w) for w in words[5:9]],
                                       words[9])
    return lines


def main(a_path, b_path):
    a, b = read(a_path), read(b_path)
    problems = 0
    values = identical = 0
    largest = {"m": (0.0, None), "deg": (0.0, None)}
    for key in sorted(set(a) | set(b)):
        if key not in a or key not in b:
            print("only in one dump:", " ".join(key))
            problems += 1
            continue
        (code_a, out_a, kind), (code_b, out_b, _) = a[key], b[key]
        if code_a != code_b:
            print("result codes differ:", " ".join(key), code_a, code_b)
            problems += 1
            continue
        for k in range(4):
            x, y = out_a[k], out_b[k]
            values += 1
            if x.hex() == y.hex() or (math.isnan(x) and math.isnan(y)):
                identical += 1
                continue
            unit = kind if k < 2 else "m"
            difference = abs(x - y)
            if not difference <= TOLERANCE[unit]:
                print("beyond the tolerance:", " ".join(key), f"out{k}", x, y)
                problems += 1
            if difference > largest[unit][0]:
                largest[unit] = (difference, " ".join(key) + f" out{k}")
    print(f"points: {len(a)}, values: {values}, identical to the bit: {identical}")
    for unit, (difference, where) in largest.items():
        print(f"largest difference ({unit}): {difference:.3g}" + (f" at {where}" if where else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
