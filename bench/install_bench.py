"""Times a silent install of this edition under Wine against two yardsticks.

Three programs run in turn, several rounds, each into a fresh directory:
  installer  the real installer, silent: /s x C:\\bench\\installer-N 0 0
  floor      floor_writer.exe: the same 146 files from the same resources, one write each
  nsis       the NSIS stored-mode peer: the same files, an uninstall key, a shortcut
and, once at the end, the control of the memory measure: the floor writer
linked with 512-byte file alignment, whose payload the loader reads into
private memory.

Time is taken on the clock Wine's QueryPerformanceCounter reads (Linux
CLOCK_MONOTONIC_RAW), so the step lines the installer writes to the debugger
output ("zelkor-install <seconds> <step>", read through Wine's warn+seh channel)
fall on the same time line as the start and the end of the process.

Private memory is the process's resident anonymous memory (RssAnon in
/proc/PID/status of the Wine process that is the Windows process), sampled
about every millisecond. Wine keeps no peak of it, and its PeakPagefileUsage is
only the current value, so the peak here is the largest sample. Pages of the
executable's own mapped file are not private; a copy of them would be.
"""
import argparse
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

UNINSTALL_DATA_SLEEP = 0.200    # the sleep inside the uninstall-data step
POLL_INTERVAL = 1.000           # the silent entry's wait for InstallDone, one look a second
SAMPLE_INTERVAL = 0.001
TICK_RESOLUTION_MS = 16         # Wine's +timestamp prefix is the tick count, updated every 16 ms
MIB = 1024 * 1024
TARGET_PAYLOAD_RATIO = 1.1
TARGET_REST_RATIO = 1.0
TARGET_PRIVATE_MIB = 16

DEBUG_LINE = re.compile(r'^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:warn:seh:OutputDebugStringA "(.*)"$')
STEP_TEXT = re.compile(r'^zelkor-install (\d+\.\d+) ([a-z-]+)')


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


class Run:
    def __init__(self, kind, exit_code, started, ended, samples, peak_anon, peak_rss):
        self.kind, self.exit_code = kind, exit_code
        self.started, self.ended = started, ended
        self.samples, self.peak_anon, self.peak_rss = samples, peak_anon, peak_rss
        self.entry = None    # tick time of the installer's first debug line (its arguments)
        self.steps = []      # (seconds, step) from the trace, in order
        self.files = self.bytes = 0

    @property
    def wall(self):
        return self.ended - self.started

    def step_time(self, name):
        return next((t for t, step in self.steps if step == name), None)


def status_values(pid):
    """RssAnon and VmRSS in bytes, or None once the process is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            text = f.read()
    except OSError:
        return None
    values = dict(line.split(":", 1) for line in text.splitlines() if ":" in line)
    try:
        return int(values["RssAnon"].split()[0]) * 1024, int(values["VmRSS"].split()[0]) * 1024
    except (KeyError, ValueError):
        return None   # a zombie has no memory lines


def run_program(kind, argv, env, trace_path):
    """Starts the program, samples its memory until it ends, and returns the Run.
    The debug output goes to a file, not a pipe: programs Wine starts in the
    background inherit it and would hold a pipe open long after the run."""
    with open(trace_path, "w") as trace:
        started = now()
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=trace)
        samples, peak_anon, peak_rss = 0, 0, 0
        while process.poll() is None:
            values = status_values(process.pid)
            if values:
                samples += 1
                peak_anon, peak_rss = max(peak_anon, values[0]), max(peak_rss, values[1])
            time.sleep(SAMPLE_INTERVAL)
        ended = now()
    run = Run(kind, process.returncode, started, ended, samples, peak_anon, peak_rss)
    read_trace(run, trace_path)
    return run


def read_trace(run, trace_path):
    pid = None
    with open(trace_path, errors="replace") as f:
        for line in f:
            m = DEBUG_LINE.match(line.rstrip("\n"))
            if not m:
                continue
            step = STEP_TEXT.match(m.group(3))
            if step:
                if pid is None or m.group(2) == pid:
                    pid = m.group(2)
                    run.steps.append((float(step.group(1)), step.group(2)))
            elif run.entry is None:
                run.entry = float(m.group(1))


def count_tree(path):
    files = size = 0
    for folder, _, names in os.walk(path):
        for name in names:
            files += 1
            size += os.path.getsize(os.path.join(folder, name))
    return files, size


class Bench:
    def __init__(self, args):
        self.args = args
        self.wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "wine-run.sh")
        self.drive_c = os.path.join(args.prefix, "drive_c")
        self.work = os.path.join(args.prefix, "bench-traces")
        self.env = dict(os.environ, WINEPREFIX=args.prefix, WINEDEBUG="-all,warn+seh,+timestamp,+pid")

    def windows_path(self, unix_path):
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def command(self, kind, target):
        a = self.args
        program = {"installer": a.installer, "floor": a.floor, "nsis": a.peer, "control": a.control}[kind]
        arguments = {"installer": ["/s", "x", target, "0", "0"], "nsis": ["/S", "/D=" + target]}.get(kind, [target])
        return [self.windows_path(program)] + arguments

    def run(self, kind, label):
        folder = f"{kind}-{label}"
        unix_target = os.path.join(self.drive_c, "bench", folder)
        trace_path = os.path.join(self.work, folder + ".log")
        argv = ["sh", self.wine_run, self.args.prefix] + self.command(kind, "C:\\bench\\" + folder)
        run = run_program(kind, argv, self.env, trace_path)
        run.files, run.bytes = count_tree(unix_target)
        # Cleared and flushed outside the clock, so no run pays for the last one's write-back.
        shutil.rmtree(unix_target, ignore_errors=True)
        os.sync()
        return run

    def wineserver(self, *flags):
        subprocess.run(["/usr/lib/wine/wineserver", *flags], env=self.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def measure(self):
        shutil.rmtree(os.path.join(self.drive_c, "bench"), ignore_errors=True)
        os.makedirs(os.path.join(self.drive_c, "bench"))
        os.makedirs(self.work, exist_ok=True)
        # One wineserver for the whole bench, so no run pays for starting it.
        self.wineserver("-p")
        runs = {kind: [] for kind in KINDS}
        try:
            for kind in KINDS:
                self.run(kind, "warmup")   # Wine's services start; the caches fill
            for n in range(1, self.args.runs + 1):
                for kind in KINDS:
                    runs[kind].append(self.run(kind, str(n)))
                    print(f"  round {n}: {kind:9} {runs[kind][-1].wall:7.3f} s", file=sys.stderr)
            control = self.run("control", "1")
        finally:
            self.wineserver("-k")
        return runs, control


KINDS = ("installer", "floor", "nsis")
TITLES = {"installer": "installer", "floor": "floor writer", "nsis": "NSIS stored peer"}


def span(run, first, second):
    a, b = run.step_time(first), run.step_time(second)
    return None if a is None or b is None else b - a


def step_durations(run):
    """(step, seconds until the next step) for every traced step but the last."""
    return [(step, run.steps[i + 1][0] - t) for i, (t, step) in enumerate(run.steps[:-1])]


def installer_split(run):
    """The installer run cut into its fixed sleeps, its waits for the programs
    it starts, and the rest. None when the trace is incomplete."""
    first, done = run.step_time("normalise"), run.step_time("done")
    pause = span(run, "pause", "payload")
    commands = span(run, "install-commands", "restore-backslashes")
    if None in (first, done, pause, commands, run.entry):
        return None
    # The entry starts the worker and then looks at InstallDone once a second;
    # it sees the flag at the first look after "done".
    wake = first + math.ceil((done - first) / POLL_INTERVAL) * POLL_INTERVAL
    parts = {
        "start-up": run.entry - run.started,
        "start report": first - run.entry,
        "poll": wake - done,
        "exit": run.ended - wake,
        "pause": pause,
        "install commands": commands,
    }
    # The sleep inside the uninstall-data step is counted as far as the step lasted.
    uninstall_data = span(run, "uninstall-data", "program-group") or 0.0
    parts["uninstall-data sleep"] = min(UNINSTALL_DATA_SLEEP, uninstall_data)
    parts["fixed sleeps"] = pause + parts["uninstall-data sleep"] + parts["poll"]
    parts["program waits"] = parts["start report"] + commands
    parts["rest"] = run.wall - parts["fixed sleeps"] - parts["program waits"]
    return parts


def stats(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return statistics.median(values), min(values), max(values)


def seconds_row(label, values, note=""):
    s = stats(values)
    if s is None:
        return f"  {label:44} {'(not traced)':>9}"
    median, low, high = s
    spread = f"{100 * (high - low) / median:5.0f} %" if median > 0 else "      "
    return f"  {label:44} {median:9.3f} {low:9.3f} {high:9.3f} {spread}  {note}".rstrip()


def verdict(ok, judged=True):
    if not judged:
        return "not judged (see the warning above)"
    return "met" if ok else "NOT met"


def report(runs, control, args):
    inst, floor, nsis = runs["installer"], runs["floor"], runs["nsis"]
    header = f"  {'':44} {'median':>9} {'min':>9} {'max':>9} {'spread':>7}"
    print(f"\nSeconds, {args.runs} runs each, alternating; spread = (max - min) / median")
    print(header)
    for kind in KINDS:
        print(seconds_row(f"{TITLES[kind]}: whole run", [r.wall for r in runs[kind]]))
    print(seconds_row("floor writer: the writes (traced)", [span(r, "payload", "done") for r in floor]))

    print("\nInstaller steps (from its trace)")
    print(header)
    names = [step for step, _ in step_durations(inst[0])] if inst[0].steps else []
    for name in names:
        values = [dict(step_durations(r)).get(name) for r in inst]
        note = {"pause": "fixed sleep", "uninstall-data": f"holds a fixed sleep of {UNINSTALL_DATA_SLEEP:.3f}",
                "install-commands": "waits for a started program"}.get(name, "")
        print(seconds_row(name, values, note))

    splits = [installer_split(r) for r in inst]
    complete = [s for s in splits if s]
    print("\nInstaller run, split")
    print(header)
    if complete:
        rows = [
            ("start-up (process start to first debug line)", "start-up", f"first line's time is Wine's tick, +/-{TICK_RESOLUTION_MS} ms"),
            ("start report (copy, start, wait for the tool)", "start report", "waits for a started program"),
            ("install commands", "install commands", "waits for a started program"),
            ("pause after the deletions", "pause", "fixed sleep"),
            ("sleep in uninstall-data", "uninstall-data sleep", "fixed sleep"),
            ("poll for the end of the worker", "poll", "fixed sleep, from the 1 s polling rhythm"),
            ("exit (last poll to process end)", "exit", ""),
            ("fixed sleeps", "fixed sleeps", ""),
            ("waits for started programs", "program waits", ""),
            ("rest (whole run - fixed sleeps - waits)", "rest", ""),
        ]
        for label, key, note in rows:
            print(seconds_row(label, [s[key] for s in complete], note))
    else:
        print("  (the installer's trace is incomplete: no split)")

    print("\nPeak private memory (resident anonymous), MiB; resident total for comparison")
    for kind in KINDS:
        anon = stats([r.peak_anon / MIB for r in runs[kind]])
        rss = stats([r.peak_rss / MIB for r in runs[kind]])
        samples = statistics.median(r.samples for r in runs[kind])
        print(f"  {TITLES[kind]:18} private max {anon[2]:6.1f} (median {anon[0]:6.1f}), "
              f"resident max {rss[2]:6.1f}; {samples:.0f} samples a run")
    print(f"  control: the floor writer linked with 512-byte file alignment, private {control.peak_anon / MIB:.1f} "
          "(the loader reads the payload into private memory; the measure sees it)")

    print("\nWhat each run left (files, bytes), exit codes")
    for kind in KINDS:
        left = sorted({(r.files, r.bytes) for r in runs[kind]})
        codes = sorted({r.exit_code for r in runs[kind]})
        print(f"  {TITLES[kind]:18} " + "; ".join(f"{f} files, {b:,} bytes" for f, b in left) + f"; exit {codes}")
    expected = {(r.files, r.bytes) for r in floor}
    incomplete = [kind for kind in ("installer", "nsis") if {(r.files, r.bytes) for r in runs[kind]} != expected]
    for kind in incomplete:
        print(f"  warning: the {TITLES[kind]} did not leave what the floor writer leaves; its times are not comparable")
    judged = not incomplete

    print("\nTargets (ratios of medians; in brackets the range of the per-round ratios)")
    payload = [span(r, "payload", "install-commands") for r in inst]
    writes = [span(r, "payload", "done") for r in floor]
    print_ratio("payload step / floor writes", payload, writes, TARGET_PAYLOAD_RATIO, judged)
    print_ratio("rest of the installer run / NSIS peer run", [s and s["rest"] for s in splits],
                [r.wall for r in nsis], TARGET_REST_RATIO, judged)
    peak = max(r.peak_anon for r in inst) / MIB
    print(f"  {'installer peak private memory':44} {peak:9.1f} MiB  target < {TARGET_PRIVATE_MIB} MiB: "
          f"{verdict(peak < TARGET_PRIVATE_MIB, judged)}")


def print_ratio(label, numerators, denominators, target, judged):
    pairs = [(a, b) for a, b in zip(numerators, denominators) if a is not None and b]
    if not pairs:
        print(f"  {label:44} (not traced)")
        return
    ratio = statistics.median(a for a, _ in pairs) / statistics.median(b for _, b in pairs)
    per_round = [a / b for a, b in pairs]
    print(f"  {label:44} {ratio:9.2f} [{min(per_round):.2f} .. {max(per_round):.2f}]  "
          f"target <= {target:.1f}: {verdict(ratio <= target, judged)}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--prefix", required=True, help="the bench's own Wine prefix (absolute path)")
    ap.add_argument("--installer", required=True)
    ap.add_argument("--floor", required=True)
    ap.add_argument("--peer", required=True)
    ap.add_argument("--control", required=True, help="the floor writer linked with 512-byte file alignment")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    args.prefix = os.path.abspath(args.prefix)

    load_before = os.getloadavg()
    print(f"Install benchmark under {subprocess.run(['/usr/lib/wine/wine64', '--version'], capture_output=True, text=True).stdout.strip()}, "
          f"{os.cpu_count()} CPUs, load average before {load_before[0]:.2f}")
    for kind, path in (("installer", args.installer), ("floor", args.floor), ("nsis", args.peer)):
        print(f"  {TITLES[kind]:18} {path} ({os.path.getsize(path):,} bytes)")
    runs, control = Bench(args).measure()
    report(runs, control, args)
    print(f"\nLoad average before {load_before[0]:.2f}, after {os.getloadavg()[0]:.2f} "
          "(other work on the machine makes the times noisy)")


if __name__ == "__main__":
    main()
