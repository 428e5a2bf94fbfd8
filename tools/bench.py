"""Runs the benchmarks, on the host and in the guest, and prints each figure beside its budget."""

import subprocess
import sys
from typing import NamedTuple

from tools.guest.machine import FIRMWARE_BUILD, PROJECT_FOLDER

FIGURE_MARK = "figure\t"
MEBIBYTE = 1 << 20


class Figure(NamedTuple):
    name: str
    value: float
    budget: float
    unit: str


def report_figure(name: str, value: float, budget: float, unit: str) -> None:
    """For the guest's benchmarks, tests/bench/*_bench.py. The host's print the same line."""
    print(f"\n{FIGURE_MARK}{name}\t{value}\t{budget}\t{unit}", flush=True)


def figures_of(*command: object) -> list[Figure]:
    result = subprocess.run(command, cwd=PROJECT_FOLDER, text=True, errors="replace", check=False,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        sys.exit(f"{result.stdout}\nerror: a benchmark failed")
    rows = [line.split("\t")[1:] for line in result.stdout.splitlines() if line.startswith(FIGURE_MARK)]
    return [Figure(name, float(value), float(budget), unit) for name, value, budget, unit in rows]


def size_figures() -> list[Figure]:
    return [Figure(name, (FIRMWARE_BUILD / path).stat().st_size / MEBIBYTE, budget, "MiB")
            for name, path, budget in (("size of SetupDriver.efi", "SetupDriver.efi", 4),
                                       ("size of the whole volume", "board/volume.fv", 12))]


def print_table(figures: list[Figure]) -> None:
    width = max(len(figure.name) for figure in figures)
    print(f"{'':{width}}  {'figure':>9}  {'budget':>7}  {'ratio':>5}  unit")
    for name, value, budget, unit in figures:
        ratio = f"{value / budget:5.2f}" if budget else "    -"
        print(f"{name:{width}}  {value:9.2f}  {budget:7g}  {ratio}  {unit}{'  OVER BUDGET' if value > budget else ''}")


def main() -> None:
    print("Measuring on the host...", flush=True)
    figures = figures_of(PROJECT_FOLDER / "build" / "bench" / "benchmarks")
    print("Measuring in the guest...", flush=True)
    figures += figures_of(sys.executable, "-B", "-m", "pytest", "--capture=no", "-o", "python_files=*_bench.py",
                          "tests/bench")
    print_table(figures + size_figures())


if __name__ == "__main__":
    main()
