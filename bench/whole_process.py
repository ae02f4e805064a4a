#!/usr/bin/env python3
"""Times the program's jobs as whole processes against their reference tools.

Each row runs one job of the program's real code (tomoka-bench-job for the batch jobs,
tomoka-print-job for printing, the probes for start-up and exit) and a reference tool doing
the same work on the same files, alternately (program, tool, program, tool, ...), after one
warm-up round, and reports the medians with their min-max, the median of the run-by-run
ratios, and the most memory the program's process held. Tools are started directly (no
shell in between); their output goes to /dev/null. Start-up and exit run on an Xvfb server
of their own.

Usage: whole_process.py BUILD_DIR WORK_DIR [--runs N] [--sizes 100000,1000000] [--only TEXT]
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import time

import print_references


PEAK_FILE = os.path.abspath("bench-peak.txt")


def run(commands, env=None, output=None):
    """Runs the commands one after another, each to its end; returns (seconds, peak or None,
    exit status of the first that failed or 0, monotonic time of the end in ns). The peak is
    (the most MB the process held, the MB of it the work held beyond the process's size when
    the job began).

    The peak is the job's own report: a child's usage figures start from its parent's size."""
    if os.path.exists(PEAK_FILE):
        os.remove(PEAK_FILE)
    start = time.perf_counter()
    status = 0
    for argv in commands:
        with open(output or os.devnull, "wb") as out:
            child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, env=env)
            _, raw, _ = os.wait4(child.pid, 0)
        status = os.waitstatus_to_exitcode(raw)
        if status != 0:
            break
    ended = time.monotonic_ns()
    seconds = time.perf_counter() - start
    peak = None
    if os.path.exists(PEAK_FILE):
        with open(PEAK_FILE) as f:
            kb = [int(v) for v in f.read().split()]
        # MB as the files' sizes are given (1e6 bytes); the work's own part is what the
        # process held beyond its size when the job began.
        peak = (kb[0] * 1024 / 1e6, (kb[0] - kb[1]) * 1024 / 1e6)
    return seconds, peak, status, ended


def after_mark(output, ended):
    """The seconds from the probe's mark (the last number it printed, steady_clock ns) to ended."""
    with open(output) as f:
        marks = f.read().split()
    if not marks:
        raise RuntimeError("the probe printed no mark")
    return (ended - int(marks[-1])) / 1e9


def alternate(program, reference, runs, prepare=None, env=None, from_mark=False, warm_reference=True):
    """Runs both sides alternately, each a list of commands, prepare(side) before each; returns
    per side the list of (seconds, peak). With from_mark, a side's time is from its mark to its
    end. Without warm_reference, the warm-up round runs the program only (for a reference that
    takes minutes and reads little)."""
    sides = {"program": [], "reference": []}
    output = os.path.abspath("probe-output.txt") if from_mark else None
    for i in range(runs + 1):
        for side, commands in (("program", program), ("reference", reference)):
            if i == 0 and side == "reference" and not warm_reference:
                continue
            if prepare:
                prepare(side)
            seconds, peak, status, ended = run(commands, env, output)
            if status != 0:
                raise RuntimeError(f"{' '.join(commands[-1])} ended with {status}")
            if from_mark:
                seconds = after_mark(output, ended)
            if i > 0:  # the first round warms the caches
                sides[side].append((seconds, peak))
    return sides


def spread(values):
    return statistics.median(values), min(values), max(values)


def ms(seconds):
    return f"{seconds * 1000:.1f}" if seconds >= 0.01 else f"{seconds * 1000:.2f}"


class Row:
    """One line of the table: both sides' commands and the goal.

    goal is the largest ratio of the medians' run-by-run ratios, or with extra_ms the most
    milliseconds the program may take beyond the reference; a peak goal is in file sizes
    (peak_goal) or in MB whatever the size (peak_cap_mb). runs, when given, is the most runs
    the row takes whatever the table's runs (a reference that takes minutes); such a reference
    is not warmed up."""

    def __init__(self, work, size, program, reference, label, goal, extra_ms=False, peak_goal=None,
                 file_mb=None, peak_cap_mb=None, runs=None, prepare=None, from_mark=False, check=None):
        self.__dict__.update(locals())
        del self.__dict__["self"]


def measure(row, runs, env):
    print(f"{row.work} at {row.size} ...", file=sys.stderr)
    runs = min(runs, row.runs) if row.runs else runs
    sides = alternate(row.program, row.reference, runs, row.prepare, env, row.from_mark,
                      warm_reference=row.runs is None)
    p = [s for s, _ in sides["program"]]
    r = [s for s, _ in sides["reference"]]
    if row.check:
        row.check()
    peaks = [m for _, m in sides["program"] if m is not None]
    peak = max(m[0] for m in peaks) if peaks else None
    held = max(m[1] for m in peaks) if peaks else None
    if row.extra_ms:
        extras = [(a - b) * 1000 for a, b in zip(p, r)]
        met = statistics.median(extras) <= row.goal
        m, lo, hi = spread(extras)
        compared = f"{m:+.1f} ms ({lo:+.1f}–{hi:+.1f})"
        goal = f"≤ +{row.goal:g} ms"
    else:
        ratios = [a / b for a, b in zip(p, r)]
        met = statistics.median(ratios) <= row.goal
        m, lo, hi = spread(ratios)
        compared = f"{m:.2f} ({lo:.2f}–{hi:.2f})" if m >= 0.1 else f"{m:.4f} ({lo:.4f}–{hi:.4f})"
        goal = f"≤ {row.goal:g}×" if row.goal >= 0.1 else f"≤ {row.goal:g}× (≥ {1 / row.goal:g}× ahead)"
    if row.peak_goal is not None:
        met = met and held is not None and held <= row.peak_goal * row.file_mb
        goal += f", work's peak ≤ {row.peak_goal:g}× file"
    if row.peak_cap_mb is not None:
        met = met and peak is not None and peak <= row.peak_cap_mb
        goal += f", peak ≤ {row.peak_cap_mb:g} MB"
    return (row.work, row.size, spread(p), row.label, spread(r), compared, goal, "yes" if met else "NO",
            (peak, held))


# glabels-3-batch takes over two minutes for 10,000 labels: its row runs the fewest runs a
# median is reported from.
LABEL_RUNS = 5


def batch_rows(job, floor, count, only=""):
    """The batch jobs at count records or lines, on sample files made once."""
    n = str(count)
    dat, csv, utf8, sch = f"JYUSHO-{n}.DAT", f"ALL-{n}.CSV", f"ALL-{n}-UTF8.CSV", f"SCHED-{n}.SCH"
    if not all(os.path.exists(p) for p in (dat, csv, utf8, sch)):
        print(f"making the samples of {count} records ...", file=sys.stderr)
        subprocess.run([job, "make-address", n, "."], check=True)
    pristine = f"SCHED-{n}.ORIG"
    shutil.copyfile(sch, pristine)
    restore = lambda side: shutil.copyfile(pristine, sch)

    def clear_outputs(side):
        # The last run's output goes before each run, untimed: freeing its pages is no part
        # of either side's job (a 512 MB file takes about 80 ms to delete or truncate).
        for name in ("OUT.DAT", "OUT.CSV", "FLOOR.DAT", "FLOOR.CSV"):
            if os.path.exists(name):
                os.remove(name)

    size = os.path.getsize
    table = [
        ("Address search, nothing found", dat, [job, "search", dat], ["cat", dat], "cat", 1.2, None),
        ("List page with a name condition", dat, [job, "list", dat], ["cat", dat], "cat", 1.2, None),
        ("CSV import, UTF-8 file", utf8, [job, "import", utf8, "OUT.DAT"],
         ["iconv", "-f", "UTF-8", "-t", "CP932", utf8], "iconv -f UTF-8 -t CP932", 1.0, None),
        ("CSV import, CP932 file", csv, [job, "import", csv, "OUT.DAT"],
         [floor, csv, str(size(dat)), "FLOOR.DAT"], "write floor: read CSV, write + fsync records", 1.2, None),
        ("CSV export", dat, [job, "export", dat, "OUT.CSV"],
         [floor, dat, str(size(csv)), "FLOOR.CSV"], "write floor: read records, write + fsync CSV", 1.3, None),
        ("Schedule load", sch, [job, "schedule-load", sch], ["cat", sch], "cat", 4.0, None),
        ("Schedule load + sort + rewrite", sch, [job, "schedule-rewrite", sch],
         ["sort", sch, "-o", "SORTED.SCH"], "LC_ALL=C sort to a file", 1.2, 2.0),
    ]
    count_text = f"{count / 1e6:g}M" if count >= 1000000 else f"{count / 1000:g}k"
    rows = [Row(work, f"{count_text} · {size(data) / 1e6:.0f} MB", [program], [reference], label, goal,
                peak_goal=peak_goal, file_mb=size(data) / 1e6,
                prepare=restore if "rewrite" in work else clear_outputs)
            for work, data, program, reference, label, goal, peak_goal in table]
    vcf = f"CARDS-{n}.VCF"
    if only not in "vCard import":
        return rows
    if not os.path.exists(vcf):
        print(f"making the vCard sample of {count} cards ...", file=sys.stderr)
        subprocess.run([job, "make-vcard", n, "."], check=True)
    # The cards are read one at a time: the import's memory may not grow with the file.
    rows.append(Row("vCard import", f"{count_text} · {size(vcf) / 1e6:.0f} MB",
                    [[job, "vcard-import", vcf, "OUT.DAT"]], [["iconv", "-f", "UTF-8", "-t", "CP932", vcf]],
                    "iconv -f UTF-8 -t CP932", 1.5, peak_cap_mb=16, prepare=clear_outputs))
    return rows


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def program_pdfs():
    return sorted(glob.glob("TOMOKA-*.pdf"))


def remove_program_pdfs(side):
    for path in program_pdfs() if side == "program" else []:
        os.remove(path)


def expect_pages(expected):
    """A check that the last run of each side wrote a PDF file of the expected pages."""
    def check():
        for path, pages in expected():
            found = pdf_pages(path)
            if found != pages:
                raise RuntimeError(f"{path} has {found} pages, not {pages}")
    return check


def print_rows(build):
    """1,000 vertical postcards against uplatex + dvipdfmx of the same cards; 10,000 labels
    against glabels-3-batch of the same 10,000 labels. glabels grows faster than the labels
    (about 2 s for 1,000 and over 2 minutes for 10,000 here), so its row runs LABEL_RUNS times."""
    print_job = os.path.abspath(os.path.join(build, "bench", "tomoka-print-job"))
    with open("cards.tex", "w", encoding="utf-8") as f:
        f.write(print_references.postcards_tex(1000))
    with open("labels-10000.csv", "w", encoding="utf-8") as f:
        f.write(print_references.labels_csv(10000))
    with open("labels.glabels", "w", encoding="utf-8") as f:
        f.write(print_references.labels_glabels("labels-10000.csv"))
    tex = [["uplatex", "-interaction=batchmode", "-halt-on-error", "cards.tex"],
           ["dvipdfmx", "-q", "-p", "100mm,148mm", "-f", "uptex-ipa.map", "cards.dvi"]]
    glabels = [["glabels-3-batch", "-o", "labels.pdf", "labels.glabels"]]
    last = lambda: program_pdfs()[-1]
    return [
        Row("1,000 vertical postcards to PDF", "1,000 cards · 100 × 148 mm", [[print_job, "postcards", "1000"]],
            tex, "uplatex + dvipdfmx, IPAMincho", 0.5, prepare=remove_program_pdfs,
            check=expect_pages(lambda: [(last(), 1000), ("cards.pdf", 1000)])),
        Row("10,000 labels to PDF", "10,000 labels · A4 3 × 8", [[print_job, "labels", "10000"]],
            glabels, "glabels-3-batch", 0.01, prepare=remove_program_pdfs, runs=LABEL_RUNS,
            check=expect_pages(lambda: [(last(), 417), ("labels.pdf", 417)])),
    ]


class Table(list):
    """The measured rows, each printed as it comes."""

    def __iadd__(self, rows):
        for work, size_text, p, label, r, compared, goal, met, peak in rows:
            peak_text = "—" if peak[0] is None else f"{peak[0]:.1f} MB (work {peak[1]:.1f})"
            print(f"| {work} | {size_text} | {ms(p[0])} ({ms(p[1])}–{ms(p[2])}) | {label} | "
                  f"{ms(r[0])} ({ms(r[1])}–{ms(r[2])}) | {compared} | {goal} | {met} | {peak_text} |", flush=True)
            self.append(work)
        return self


class XServer:
    """An Xvfb server of its own, on a display number far from the ones other programs pick
    first, started again on the same number when it is found gone before a run (its messages
    go to xvfb.log)."""

    def __init__(self):
        self.process = None
        self.log = os.path.abspath("xvfb.log")
        for number in range(150 + os.getpid() % 50, 400):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            self.display = f":{number}"
            if self.start():
                return
        raise RuntimeError("Xvfb did not start")

    def start(self):
        read, write = os.pipe()
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(["Xvfb", self.display, "-displayfd", str(write), "-nolisten", "tcp",
                                             "-screen", "0", "1280x1024x24"], pass_fds=(write,),
                                            stdout=subprocess.DEVNULL, stderr=log)
        os.close(write)
        ready = os.read(read, 32).decode().strip()  # written once it takes connections
        # Kept open while the server runs: a server that resets after its last client has
        # gone may write its number again, and a pipe without a reader would end it.
        self.ready_pipe = read
        if ready == self.display[1:]:
            return True
        self.stop()
        return False

    def ensure(self, side=None):
        gone = self.process.poll() is not None or not os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}")
        if gone:
            print(f"Xvfb {self.display} was gone; starting it again", file=sys.stderr)
            self.stop()
            if not self.start():
                raise RuntimeError("Xvfb did not start again")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
        if self.process:
            self.process.wait()
        if getattr(self, "ready_pipe", None) is not None:
            os.close(self.ready_pipe)
            self.ready_pipe = None


def window_rows(build, source):
    """Start-up to the painted window and exit after the farewell voice, the program (demo
    character, 1,000 learned pairs) against a minimal Qt window with one Japanese label."""
    folder = os.path.abspath("startup")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(os.path.join(source, "data", "demo"), folder)
    with open(os.path.join(folder, "TOMOKA.USR"), "wb") as f:
        f.write("".join(f"言葉{i},答え{i},\r\n" for i in range(1, 1001)).encode("cp932"))
    probe = lambda name, mode: [[os.path.abspath(os.path.join(build, "bench", name)), mode]]
    label = "minimal Qt window, one Japanese label"
    return folder, [
        Row("Start-up to the painted window (Xvfb)", "demo character, 1,000 pairs",
            probe("main_window_probe", "start"), probe("minimal_window_probe", "start"), label, 1.05),
        Row("Exit, end of farewell voice to process end (Xvfb)", "demo character, 1,000 pairs",
            probe("main_window_probe", "exit"), probe("minimal_window_probe", "exit"), label, 10,
            extra_ms=True, from_mark=True),
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("work")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--sizes", default="100000,1000000")
    parser.add_argument("--only", default="", help="run only the rows whose work contains this text")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    job = os.path.join(build, "bench", "tomoka-bench-job")
    floor = os.path.join(build, "bench", "tomoka-write-floor")
    os.makedirs(args.work, exist_ok=True)
    # The program writes only inside its working folder: every job runs in the work folder.
    os.chdir(args.work)
    global PEAK_FILE
    PEAK_FILE = os.path.abspath("bench-peak.txt")
    env = dict(os.environ, LC_ALL="C", TOMOKA_BENCH_PEAK=PEAK_FILE)
    # Each row is printed once measured, so that a failure later keeps what was measured.
    print(f"Whole processes, {args.runs} alternated runs after a warm-up round, {time.strftime('%Y-%m-%d')}; "
          "times in ms as median (min–max)")
    print()
    print("| work | size | program | reference | reference time | ratio | goal | met? | program peak |")
    print("|---|---|---|---|---|---|---|---|---|", flush=True)
    results = Table()
    for count in (int(s) for s in args.sizes.split(",") if s):
        for row in batch_rows(job, floor, count, args.only):
            if args.only in row.work:
                results += [measure(row, args.runs, env)]
        os.remove(f"SCHED-{count}.ORIG")
    printing = [row for row in print_rows(build) if args.only in row.work]
    print_env = dict(env, QT_QPA_PLATFORM="offscreen")
    for row in printing:
        results += [measure(row, args.runs, print_env)]
    folder, windows = window_rows(build, source)
    windows = [row for row in windows if args.only in row.work]
    if windows:
        server = XServer()
        try:
            window_env = dict(env, DISPLAY=server.display, QT_QPA_PLATFORM="xcb")
            for row in windows:
                row.prepare = server.ensure
            here = os.getcwd()
            os.chdir(folder)
            for row in windows:
                results += [measure(row, args.runs, window_env)]
            os.chdir(here)
        finally:
            server.stop()

if __name__ == "__main__":
    main()
