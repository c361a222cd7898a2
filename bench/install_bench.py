"""Times a silent install of this edition under Wine against two yardsticks.

Five kinds of run take turns, several rounds after a warm-up round, each into a
fresh directory:
  installer  the real installer, silent: /s x C:\\bench\\installer-N 0 0
  floor      floor_writer.exe: the same 146 files from the same resources, one write each
  floor_checked  the same floor writer with --check: one XXH3 digest of each payload
             resource before the writes, the least a check can do
  nsis       the NSIS stored-mode peer, doing the installer's visible work
             (gen_nsis_peer.py): files, uninstall data, log lines, links, registry values
  nsis_crc   the same peer with NSIS's integrity check of its own file
and, once at the end, the control of the memory measure: the floor writer
with --copy, which writes from a private copy of the payload.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

from bench_report import KINDS, PEERS, TITLES, print_report
from gen_nsis_peer import PEER_NAME, Edition
from rounds import RoundPlan
from wine_run import (WINE64, WineSession, cores_text, file_sizes, fresh_target_folder, load_average, now,
                      remove_new_entries)

# What the runs leave in a temporary folder: the installer's run logs and the report tool's copies.
BENCH_LEFTOVER = re.compile(r"^(zelkor-install-.*\.log|Ver[0-9A-F]+)$")
START_MENU = os.path.join("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")


class Bench:
    def __init__(self, args):
        self.args = args
        drive_c = os.path.join(args.prefix, "drive_c")
        self.bench_dir = os.path.join(drive_c, "bench")
        self.windows_dir = os.path.join(drive_c, "windows")
        self.start_menu = os.path.join(drive_c, START_MENU)
        self.traces = os.path.join(args.prefix, "bench-traces")
        self.session = WineSession(args.prefix)
        # What each program writes beside its files: its log and its Start-menu group.
        self.logs = {"installer": "install.log", **{peer: PEER_NAME + ".log" for peer in PEERS}}
        self.groups = {"installer": Edition(args.edition).values["DisplayName"], **{peer: PEER_NAME for peer in PEERS}}

    @staticmethod
    def windows_path(unix_path):
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def command(self, kind, target):
        a = self.args
        program = {"installer": a.installer, "floor": a.floor, "floor_checked": a.floor, "nsis": a.peer,
                   "nsis_crc": a.peer_crc, "control": a.floor}[kind]
        arguments = {"installer": ["/s", "x", target, "0", "0"], "nsis": ["/S", "/D=" + target],
                     "nsis_crc": ["/S", "/D=" + target], "floor_checked": ["--check", target],
                     "control": ["--copy", target]}.get(kind, [target])
        return [self.windows_path(program)] + arguments

    def run(self, kind, label):
        folder = f"{kind}-{label}"
        run = self.session.run(os.path.join(self.traces, folder + ".log"),
                               *self.command(kind, "C:\\bench\\" + folder))
        run.tree = file_sizes(os.path.join(self.bench_dir, folder))
        run.work = self.take_work(kind)
        # Removed and flushed outside the clock, so no run pays for the last one's write-back,
        # and each run makes its log and its links afresh.
        shutil.rmtree(os.path.join(self.bench_dir, folder), ignore_errors=True)
        self.clear_temporary_folders()
        os.sync()
        return run

    def temporary_folders(self):
        return glob.glob(os.path.join(self.args.prefix, "drive_c", "users", "*", "Temp"))

    def clear_temporary_folders(self):
        """What the runs left in the account's temporary folder (the installer's
        run log, the report tool's copy) goes, so that every run finds it as
        the first did: under Wine a new name in a folder is looked for among
        all the folder's names, and a folder that grew by some fifty entries a
        bench would make each later run a little slower than the one before."""
        for temp in self.temporary_folders():
            remove_new_entries(temp, self.temporary_names.get(temp, set()), os.path.join(self.args.prefix, "drive_c"))

    def take_work(self, kind):
        """(log lines, links) the run wrote beside its files, which are then removed;
        None for a program that writes neither."""
        if kind not in self.logs:
            return None
        log = os.path.join(self.windows_dir, self.logs[kind])
        group = os.path.join(self.start_menu, self.groups[kind])
        lines = links = 0
        if os.path.exists(log):
            with open(log, "rb") as f:
                lines = f.read().count(b"\r\n")
            os.remove(log)
        if os.path.isdir(group):
            links = sum(name.endswith(".lnk") for name in os.listdir(group))
            shutil.rmtree(group)
        return lines, links

    def measure(self, plan):
        """Runs of each kind, alternating, and the control run; and what the rounds were."""
        print(f"  the programs write {fresh_target_folder(self.bench_dir)}")
        os.makedirs(self.traces, exist_ok=True)
        # The temporary folders as the prefix was made; what earlier benches left there goes too.
        self.temporary_names = {temp: {name for name in os.listdir(temp) if not BENCH_LEFTOVER.match(name)}
                                for temp in self.temporary_folders()}
        self.clear_temporary_folders()
        runs = {kind: [] for kind in KINDS}
        with self.session:
            for kind in KINDS:
                self.run(kind, "warmup")   # Wine's services start; the caches fill
            start, n = now(), 0
            while plan.more(n, now() - start):
                n += 1
                for kind in KINDS:
                    runs[kind].append(self.run(kind, str(n)))
                    print(f"  round {n}: {kind:9} {runs[kind][-1].wall:7.3f} s", file=sys.stderr)
            taken = plan.describe(n, now() - start)
            control = self.run("control", "1")
        return runs, control, taken


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--prefix", required=True, help="the bench's own Wine prefix")
    ap.add_argument("--installer", required=True)
    ap.add_argument("--edition", required=True, help="the folder of the installer's edition data")
    ap.add_argument("--floor", required=True)
    ap.add_argument("--peer", required=True)
    ap.add_argument("--peer-crc", required=True, help="the peer built with CRCCheck on")
    ap.add_argument("--rounds", type=RoundPlan, default=RoundPlan("9"),
                    help="a count (9) or a time budget (600s, 10m)")
    ap.add_argument("--diagnostic", help="why this run is not the targets' measure; the targets are then not judged")
    args = ap.parse_args()
    args.prefix = os.path.abspath(args.prefix)

    wine = subprocess.run([WINE64, "--version"], capture_output=True, text=True).stdout.strip()
    load_before = load_average()
    print(f"Install benchmark under {wine}, {os.cpu_count()} CPUs, load average {load_before}")
    for kind, path in (("installer", args.installer), ("floor", args.floor), ("nsis", args.peer),
                       ("nsis_crc", args.peer_crc)):
        print(f"  {TITLES[kind]:20} {path} ({os.path.getsize(path):,} bytes)")
    bench = Bench(args)
    print(f"  cores: {cores_text(bench.session.cores)}")
    runs, control, taken = bench.measure(args.rounds)
    print(f"  rounds: {taken}, after a warm-up round")
    print_report(runs, control, args.diagnostic)
    print(f"\nLoad average before {load_before}, after {load_average()} "
          "(other work on the machine makes the times noisy)")


if __name__ == "__main__":
    main()
