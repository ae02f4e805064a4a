#!/usr/bin/env python3
"""Times the program's batch jobs as whole processes against their reference tools.

Each row runs one job of the program's real code (tomoka-bench-job) and a reference tool
doing the same work on the same files, alternately (program, tool, program, tool, ...), each
after one warm-up run, and reports the medians with their min-max, the median of the
run-by-run ratios, and the most memory each process held. Tools are started directly (no
shell in between); their output goes to /dev/null.

Usage: whole_process.py BUILD_DIR WORK_DIR [--runs N] [--sizes 100000,1000000]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


PEAK_FILE = os.path.abspath("bench-peak.txt")


def run(argv, env=None):
    """Runs argv to its end; returns (seconds, peak MB or None, exit status).

    The peak is the job's own report: a child's usage figures start from its parent's size."""
    if os.path.exists(PEAK_FILE):
        os.remove(PEAK_FILE)
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env)
    _, status, _ = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    peak = None
    if os.path.exists(PEAK_FILE):
        with open(PEAK_FILE) as f:
            peak = int(f.read()) / 1024.0
    return seconds, peak, os.waitstatus_to_exitcode(status)


def alternate(program, reference, runs, prepare=None, env=None):
    """Runs both alternately; returns per side the list of (seconds, peak)."""
    sides = {"program": [], "reference": []}
    for i in range(runs + 1):
        for side, argv in (("program", program), ("reference", reference)):
            if prepare:
                prepare()
            seconds, peak, status = run(argv, env)
            if status != 0:
                raise RuntimeError(f"{' '.join(argv)} ended with {status}")
            if i > 0:  # the first round warms the caches
                sides[side].append((seconds, peak))
    return sides


def spread(values):
    return statistics.median(values), min(values), max(values)


def ms(seconds):
    return f"{seconds * 1000:.1f}" if seconds >= 0.01 else f"{seconds * 1000:.2f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("work")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--sizes", default="100000,1000000")
    parser.add_argument("--only", default="", help="run only the rows whose work contains this text")
    args = parser.parse_args()

    job = os.path.abspath(os.path.join(args.build, "bench", "tomoka-bench-job"))
    floor = os.path.abspath(os.path.join(args.build, "bench", "tomoka-write-floor"))
    os.makedirs(args.work, exist_ok=True)
    # The program writes only inside its working folder: every job runs in the work folder.
    os.chdir(args.work)
    global PEAK_FILE
    PEAK_FILE = os.path.abspath("bench-peak.txt")
    env = dict(os.environ, LC_ALL="C", TOMOKA_BENCH_PEAK=PEAK_FILE)
    rows = []
    for count in (int(s) for s in args.sizes.split(",")):
        n = str(count)
        w = lambda name: name
        dat, csv, utf8, sch = w(f"JYUSHO-{n}.DAT"), w(f"ALL-{n}.CSV"), w(f"ALL-{n}-UTF8.CSV"), w(f"SCHED-{n}.SCH")
        if not all(os.path.exists(p) for p in (dat, csv, utf8, sch)):
            print(f"making the samples of {count} records ...", file=sys.stderr)
            subprocess.run([job, "make-address", n, "."], check=True)
        pristine = w(f"SCHED-{n}.ORIG")
        shutil.copyfile(sch, pristine)
        restore = lambda: shutil.copyfile(pristine, sch)
        size = lambda p: os.path.getsize(p)
        table = [
            ("Address search, nothing found", dat, [job, "search", dat], ["cat", dat], "cat", 1.2, None),
            ("List page with a name condition", dat, [job, "list", dat], ["cat", dat], "cat", 1.2, None),
            ("CSV import, UTF-8 file", utf8, [job, "import", utf8, w("OUT.DAT")],
             ["iconv", "-f", "UTF-8", "-t", "CP932", utf8], "iconv -f UTF-8 -t CP932", 1.0, None),
            ("CSV import, CP932 file", csv, [job, "import", csv, w("OUT.DAT")],
             [floor, csv, str(size(dat)), w("FLOOR.DAT")], "write floor: read CSV, write + fsync records", 1.2, None),
            ("CSV export", dat, [job, "export", dat, w("OUT.CSV")],
             [floor, dat, str(size(csv)), w("FLOOR.CSV")], "write floor: read records, write + fsync CSV", 1.3, None),
            ("Schedule load", sch, [job, "schedule-load", sch], ["cat", sch], "cat", 4.0, None),
            ("Schedule load + sort + rewrite", sch, [job, "schedule-rewrite", sch],
             ["sort", sch, "-o", w("SORTED.SCH")], "LC_ALL=C sort to a file", 1.2, 2.0),
        ]
        for work, data, program, reference, label, goal, peak_goal in table:
            if args.only not in work:
                continue
            print(f"{work} at {count} ...", file=sys.stderr)
            sides = alternate(program, reference, args.runs, restore if "rewrite" in work else None, env)
            p = [s for s, _ in sides["program"]]
            r = [s for s, _ in sides["reference"]]
            ratios = [a / b for a, b in zip(p, r)]
            peak = max(m for _, m in sides["program"] if m is not None)
            file_mb = size(data) / 1e6
            met = statistics.median(ratios) <= goal and (peak_goal is None or peak <= peak_goal * file_mb)
            rows.append((work, f"{count // 1000}k · {file_mb:.0f} MB", spread(p), label, spread(r),
                         spread(ratios), f"≤ {goal:g}×" + (f", peak ≤ {peak_goal:g}× file" if peak_goal else ""),
                         "yes" if met else "NO", peak))
        os.remove(pristine)

    print(f"Whole processes, {args.runs} alternated runs after a warm-up, {time.strftime('%Y-%m-%d')}; "
          "times in ms as median (min–max)")
    print()
    print("| work | size | program | reference | reference time | ratio | goal | met? | program peak |")
    print("|---|---|---|---|---|---|---|---|---|")
    for work, size_text, p, label, r, ratio, goal, met, peak in rows:
        print(f"| {work} | {size_text} | {ms(p[0])} ({ms(p[1])}–{ms(p[2])}) | {label} | "
              f"{ms(r[0])} ({ms(r[1])}–{ms(r[2])}) | {ratio[0]:.2f} ({ratio[1]:.2f}–{ratio[2]:.2f}) | {goal} | "
              f"{met} | {peak:.1f} MB |")


if __name__ == "__main__":
    main()
