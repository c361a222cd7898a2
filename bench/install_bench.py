"""Times a silent install of this edition under Wine against two yardsticks.

Three programs run in turn, several rounds after a warm-up round, each into a
fresh directory:
  installer  the real installer, silent: /s x C:\\bench\\installer-N 0 0
  floor      floor_writer.exe: the same 146 files from the same resources, one write each
  nsis       the NSIS stored-mode peer: the same files, an uninstall key, a shortcut
and, once at the end, the control of the memory measure: the floor writer
linked with 512-byte file alignment, whose payload the loader reads into
private memory.
"""
import argparse
import os
import shutil
import subprocess
import sys

from bench_report import KINDS, TITLES, print_report
from wine_run import file_sizes, run_program

WINESERVER = "/usr/lib/wine/wineserver"
WINE64 = "/usr/lib/wine/wine64"


class Bench:
    def __init__(self, args):
        self.args = args
        self.wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "wine-run.sh")
        self.bench_dir = os.path.join(args.prefix, "drive_c", "bench")
        self.traces = os.path.join(args.prefix, "bench-traces")
        self.env = dict(os.environ, WINEPREFIX=args.prefix)

    @staticmethod
    def windows_path(unix_path):
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def command(self, kind, target):
        a = self.args
        program = {"installer": a.installer, "floor": a.floor, "nsis": a.peer, "control": a.control}[kind]
        arguments = {"installer": ["/s", "x", target, "0", "0"], "nsis": ["/S", "/D=" + target]}.get(kind, [target])
        return [self.windows_path(program)] + arguments

    def run(self, kind, label):
        folder = f"{kind}-{label}"
        argv = ["sh", self.wine_run, self.args.prefix] + self.command(kind, "C:\\bench\\" + folder)
        run = run_program(argv, self.env, os.path.join(self.traces, folder + ".log"))
        run.tree = file_sizes(os.path.join(self.bench_dir, folder))
        # Removed and flushed outside the clock, so no run pays for the last one's write-back.
        shutil.rmtree(os.path.join(self.bench_dir, folder), ignore_errors=True)
        os.sync()
        return run

    def wineserver(self, *flags):
        subprocess.run([WINESERVER, *flags], env=self.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def measure(self):
        """Runs of each kind, alternating, and the control run."""
        shutil.rmtree(self.bench_dir, ignore_errors=True)
        os.makedirs(self.bench_dir)
        os.makedirs(self.traces, exist_ok=True)
        # One wineserver for the whole bench, so no run pays for starting it.
        self.wineserver("-p")
        # A window holds the desktop open for the whole bench, as the shell does
        # on Windows. Without one, Wine stops its desktop process (explorer.exe)
        # a moment after the last program with windows ends, and the next such
        # program, whichever it is, pays for starting it again.
        desktop = subprocess.Popen(["sh", self.wine_run, self.args.prefix, "notepad.exe"],
                                   env=dict(self.env, WINEDEBUG="-all"), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
            self.wineserver("-k")   # ends every program of the bench's prefix, the desktop's holder too
            desktop.wait()
        return runs, control


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--prefix", required=True, help="the bench's own Wine prefix")
    ap.add_argument("--installer", required=True)
    ap.add_argument("--floor", required=True)
    ap.add_argument("--peer", required=True)
    ap.add_argument("--control", required=True, help="the floor writer linked with 512-byte file alignment")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--diagnostic", help="why this run is not the targets' measure; the targets are then not judged")
    args = ap.parse_args()
    args.prefix = os.path.abspath(args.prefix)

    wine = subprocess.run([WINE64, "--version"], capture_output=True, text=True).stdout.strip()
    load_before = os.getloadavg()[0]
    print(f"Install benchmark under {wine}, {os.cpu_count()} CPUs, load average {load_before:.2f}")
    for kind, path in (("installer", args.installer), ("floor", args.floor), ("nsis", args.peer)):
        print(f"  {TITLES[kind]:18} {path} ({os.path.getsize(path):,} bytes)")
    runs, control = Bench(args).measure()
    print_report(runs, control, args.diagnostic)
    print(f"\nLoad average before {load_before:.2f}, after {os.getloadavg()[0]:.2f} "
          "(other work on the machine makes the times noisy)")


if __name__ == "__main__":
    main()
