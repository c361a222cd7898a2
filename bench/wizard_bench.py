"""The wizard benchmark: start-up against an NSIS Modern UI 2 wizard, the
progress page's CPU while it holds at 94, and the peak private memory of a
whole wizard run.

Every program runs in the benchmark's Wine prefix (null graphics driver; the
fade's alpha is kept by Wine all the same) under wizard_watcher.exe, which
starts it and reports what it saw from inside Windows:
  first-page  seconds from process start to the first visible window: the
              installer's main page at its first fade step (alpha above 0),
              the peer's first page when it is shown;
  hold        the installer's quick install with its worker thread held from
              its start, so that the page holds at 94: the page thread's CPU
              time over 5 s of the hold;
  quick       a quick install to its end, while the installer's Wine process
              is sampled for its resident anonymous memory about every
              millisecond (as the install benchmark does).
"""
import argparse
import os
import re
import statistics
import subprocess
import time

from wine_run import memory_sample

WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
MEMORY_LIMIT = 20 * 1024 * 1024
VALUE = re.compile(r"^([a-z-]+) (-?[0-9.]+)$")


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Watcher:
    def __init__(self, args):
        self.args = args
        self.wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "wine-run.sh")
        self.env = dict(os.environ, WINEPREFIX=args.prefix, ZK_CLIENT_LIFETIME_MS="2000")

    def argv(self, mode, program):
        return ["sh", self.wine_run, self.args.prefix, windows_path(self.args.watcher), mode, windows_path(program)]

    def run(self, mode, program):
        out = subprocess.run(self.argv(mode, program), env=self.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=600).stdout
        return {m.group(1): float(m.group(2)) for m in map(VALUE.match, out.splitlines()) if m}

    def quick_with_memory(self, program):
        """A whole quick install; the peak RssAnon of the installer's Wine process."""
        process = subprocess.Popen(self.argv("quick", program), env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        peak, samples = 0, 0
        installer = None
        first = last = None
        while process.poll() is None:
            installer = installer or find_process(os.path.basename(program))
            sample = memory_sample(installer) if installer else None
            if sample:
                samples += 1
                peak = max(peak, sample[0])
                first, last = first or time.monotonic(), time.monotonic()
            time.sleep(0.001)
        out = process.stdout.read()
        values = {m.group(1): float(m.group(2)) for m in map(VALUE.match, out.splitlines()) if m}
        values["sampled-seconds"] = (last - first) if first else 0.0
        return peak, samples, values


def find_process(exe_name):
    """The Linux pid of the Wine process running the named Windows program."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue
        if command.lower().endswith(exe_name.lower()):
            return int(pid)
    return None


def wait_for_client_end(timeout=20):
    """The client a finished install started ends by itself (ZK_CLIENT_LIFETIME_MS)."""
    end = time.monotonic() + timeout
    while find_process("zelkor.exe") and time.monotonic() < end:
        time.sleep(0.1)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--watcher", required=True)
    ap.add_argument("--installer", required=True)
    ap.add_argument("--peer", required=True)
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    watcher = Watcher(args)
    env = dict(os.environ, WINEPREFIX=args.prefix)

    # The shell keeps the desktop open on Windows; here a window does.
    desktop = subprocess.Popen(["sh", watcher.wine_run, args.prefix, "notepad"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        print(f"load average before: {load_average()}")
        watcher.run("first-page", args.installer)  # warm-up round, not counted
        watcher.run("first-page", args.peer)
        ours, shown, peers = [], [], []
        for _ in range(args.runs):
            first = watcher.run("first-page", args.installer)
            ours.append(first.get("first-visible"))
            shown.append(first.get("first-shown"))
            peers.append(watcher.run("first-page", args.peer).get("first-visible"))
        hold = watcher.run("hold", args.installer)
        wait_for_client_end()  # the next wizard would ask about it
        peak, samples, quick = watcher.quick_with_memory(args.installer)
        print(f"load average after: {load_average()}")
    finally:
        desktop.terminate()
        subprocess.run([WINESERVER, "-k"], env=env)

    report(args.runs, ours, shown, peers, hold, peak, samples, quick)


def report(runs, ours, shown, peers, hold, peak, samples, quick):
    def fmt(values):
        return " ".join("-" if v is None else f"{v:.3f}" for v in values)

    print(f"\nTime to the first visible page, {runs} rounds (s):")
    print(f"  installer main page, first fade step: {fmt(ours)}")
    print(f"  NSIS Modern UI 2 wizard, first page:  {fmt(peers)}")
    print(f"  installer main page, shown at alpha 0: {fmt(shown)}  (before its fade; not the target's measure)")
    good = [(a, b) for a, b in zip(ours, peers) if a is not None and b is not None]
    if good:
        mo, mp = statistics.median(a for a, _ in good), statistics.median(b for _, b in good)
        ratios = [a / b for a, b in good]
        print(f"  medians {mo:.3f} / {mp:.3f}: ratio {mo / mp:.2f} (minimums {min(a for a, _ in good) / min(b for _, b in good):.2f},"
              f" rounds {min(ratios):.2f} to {max(ratios):.2f}); target at most 1.0: {'met' if mo <= mp else 'NOT met'}")
        fades = [seen - at for seen, at in zip(ours, shown) if seen is not None and at is not None]
        if fades:
            ms = statistics.median(at for at in shown if at is not None)
            print(f"  shown at alpha 0: median {ms:.3f}, {ms / mp:.2f} of the peer's first page; from there to the first"
                  f" visible fade step: median {statistics.median(fades):.3f}")
    print("\nHolding at 94 (worker threads held):")
    for key in ("hold-shown", "hold-broadcasts", "hold-seconds", "hold-cpu", "worker-threads-held"):
        print(f"  {key}: {hold.get(key, '-')}")
    if "hold-cpu" in hold and hold.get("hold-seconds"):
        print(f"  page thread CPU {100 * hold['hold-cpu'] / hold['hold-seconds']:.2f} % of one core")
    print("\nWhole wizard run (quick install to its end):")
    print(f"  exit code {quick.get('exit-code', '-')}, last progress value {quick.get('last-value', '-')}")
    print(f"  peak private memory {peak / 1048576:.2f} MiB ({samples} samples over {quick['sampled-seconds']:.1f} s);"
          " target under 20 MiB:"
          f" {'met' if 0 < peak < MEMORY_LIMIT else 'NOT met'}")


if __name__ == "__main__":
    main()
