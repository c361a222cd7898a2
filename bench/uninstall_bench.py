"""Times the uninstall that Windows' management tools run, the uninstall
entry's QuietUninstallString, after a silent install, against the NSIS peer's
own uninstaller removing the same files, links and keys (gen_nsis_peer.py).

Everything runs in a sealed prefix (no drive but C:), started from
C:\\bench-programs, where the programs are copied. Each round, for each program
in turn, into a fresh directory C:\\bench\\<program>-N:
  a snapshot of the machine (machine_probe.exe: every file under C:\\ but the
  bench's programs, every registry value);
  the silent install, untimed;
  a snapshot that has to see the install: the check below can fail;
  the entry's QuietUninstallString, timed from its start until the last
  process of the uninstall has ended. Both uninstallers copy themselves into
  the temporary folder and run from there with the install directory on
  their command line: the bench follows every process of the prefix whose
  command line names it. Ours waits for its copy; NSIS's original ends at
  once and its copy goes on alone;
  a snapshot: anything that differs from the first, but install.log, the
  peer's log, our runs' logs and the temporary copies (marked for deletion at the next
  start, as both uninstallers do), was left behind.
A round that fails, or leaves anything behind, is an error, not a time: it
is run once more, into a directory of its own, and counted; a program whose
retry fails too runs no later rounds (the machine is no longer as they
expect). The targets are judged on the rounds both programs completed, and
the bench ends with 1 when any round failed.
The prefix is a fresh copy for each run of the bench, and a warm-up round
comes first, whose leftovers are not judged: a fresh prefix lacks what every
Windows desktop has before any install (the 32-bit view's Uninstall key, the
desktop's display settings), and the first install or window adds it.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

from bench_report import (HEADER, MIB, print_ratio, print_split, print_steps, print_targets_heading, print_waits,
                          seconds_row, stats, verdict)
from rounds import RoundPlan
from wine_run import WINE64, WineSession, cores_text, fresh_target_folder, load_average, now, remove_new_entries

KINDS = ("installer", "nsis")
TITLES = {"installer": "Uninstall.exe", "nsis": "NSIS peer's uninstaller"}
INSTALL_EXIT = {"installer": 2, "nsis": 0}
PROGRAMS = "C:\\bench-programs"
TARGETS = "C:\\bench"
TRACE_WORD = "zelkor-uninstall"
# Lines of the uninstaller's trace that name an item, not a step.
ITEM_WORDS = ("removed", "removed-at-restart", "left", "remove", "run", "copy", "close-client", "end-client",
              "refused")
# The warm-up round also makes the fresh prefix what every Windows desktop is before an
# install (the 32-bit view's Uninstall key, the desktop's display settings): what it
# leaves is not judged.
WARM_UP = "warmup"
TARGET_REST_RATIO = 1.0
TARGET_PRIVATE_MIB = 8

# The names of the temporary copies: the uninstallers' "Uni..." and "~nsu...", the report tool's "Ver...".
TEMPORARY_COPY = r"^(Uni|Ver|~nsu)"

# The run logs of both our programs, one a run.
RUN_LOG = re.compile(r"^zelkor-(install|uninstall)-\d{8}-\d{6}-\d+\.log$", re.IGNORECASE)

# What a round may change: the logs both installers keep (ours also a log of each run
# in the temporary folder), the pending deletions, the
# temporary copies marked for deletion at the next start (TEMPORARY_COPY), and the time
# Wine's display driver notes when a desktop starts.
ALLOWED = [re.compile(p, re.IGNORECASE) for p in (
    r"^[+-] file C:\\windows\\(install|ZelkorNsisPeer)\.log size ",
    r"^[+-] value HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\\"PendingFileRenameOperations\"=",
    r"^[+-] (file|folder) C:\\users\\[^\\]+\\Temp\\" + TEMPORARY_COPY[1:],
    r"^\+ file C:\\users\\[^\\]+\\Temp\\zelkor-(install|uninstall)-\d{8}-\d{6}-\d+\.log size ",
    r"^[+-] value HKLM\\System\\CurrentControlSet\\Control\\Class\\\{4D36E968-E325-11CE-BFC1-08002BE10318\}"
    r"\\\d+\\\"DriverDateData\"=",
)]
UNINSTALL_KEYS = "key hklm\\software\\wow6432node\\microsoft\\windows\\currentversion\\uninstall\\"


def differences(before, after):
    return sorted(["+ " + line for line in after - before] + ["- " + line for line in before - after])


def left_behind(before, after):
    return [d for d in differences(before, after) if not any(p.search(d) for p in ALLOWED)]


def sees_install(before, installed, target):
    """The snapshot shows the install's files and its uninstall entry."""
    added = [d.lower() for d in differences(before, installed)]
    return (any(d.startswith(f"+ file {target.lower()}\\zelkor.exe ") for d in added) and
            any(d.startswith("+ " + UNINSTALL_KEYS) for d in added))


def command_arguments(line):
    """A plain command line's program and arguments: quotes group, blanks separate."""
    return [a.replace('"', "") for a in re.findall(r'(?:"[^"]*"|[^\s"])+', line)]


def copies(run, target):
    """The processes of the run that are the uninstaller's copy: neither the
    program started (nor a fork of it) nor a program of the install directory."""
    caller = run.own.command[:1]
    return [p for p in run.followed
            if p.command[:1] != caller and not p.command[0].lower().startswith(target.lower() + "\\")]


def uninstall_split(run, target):
    """Our uninstall cut into its fixed waits, its waits for the programs it
    starts, and the rest. None when the trace has no step of the copy."""
    if run.step_time("start") is None:
        return None
    lines = run.lines
    closing = [i for i, (_, word, _) in enumerate(lines) if word in ("close-client", "end-client")]
    # The client close wait: the request to the client to the next line after the last one about it.
    close = lines[closing[-1] + 1][0] - lines[closing[0]][0] if closing and closing[-1] + 1 < len(lines) else 0.0
    # The copy removes the installed uninstaller once the original has ended and freed its file,
    # looking every 100 ms: the time from that end to the removal is the look's rhythm.
    own_file = (target + "\\Uninstall.exe").lower()
    removed = next((t for t, word, detail in lines if word == "removed" and detail.lower() == own_file), None)
    poll = max(0.0, removed - run.own_end) if removed is not None else 0.0
    programs = run.span("product-uninstall-steps", "files") or 0.0
    parts = {
        "copy start": run.step_time("start") - run.started,
        "close": close,
        "poll": poll,
        "programs": programs,
        "exit": run.ended - lines[-1][0],
        "fixed": close + poll,
    }
    parts["rest"] = run.wall - parts["fixed"] - programs
    return parts


SPLIT_ROWS = [
    ("process start to its copy's first step", "copy start", "copy into the temporary folder, start it"),
    ("client close wait", "close", "fixed wait; none without a running client"),
    ("poll for the original's end", "poll", "fixed wait: the copy looks every 100 ms"),
    ("product's own uninstall steps", "programs", "waits for started programs"),
    ("after the last trace line", "exit", "the processes end"),
    ("fixed waits", "fixed", ""),
    ("rest (whole - fixed waits - program waits)", "rest", ""),
]


class Round:
    """One uninstall: the round it stands for (0, the warm-up), its label (a
    retry's names the round it stands in for) and its install directory."""

    def __init__(self, kind, number, label, target):
        self.kind, self.number, self.label, self.target = kind, number, label, target
        self.run = None
        self.errors = []


class UninstallBench:
    def __init__(self, args):
        self.args = args
        self.drive_c = os.path.join(args.prefix, "drive_c")
        self.programs = self.unix_path(PROGRAMS)
        self.traces = os.path.join(args.prefix, "bench-traces")
        # The stand-ins record their starts among the bench's programs, not in the machine's snapshot.
        self.session = WineSession(args.prefix, cwd=self.programs, ZK_STANDIN_LOG=PROGRAMS + "\\standins.log")
        self.installers = {"installer": args.installer, "nsis": args.peer}

    def unix_path(self, windows_path):
        assert windows_path[:3].upper() == "C:\\"
        return os.path.join(self.drive_c, *windows_path[3:].split("\\"))

    def program(self, unix_path):
        return PROGRAMS + "\\" + os.path.basename(unix_path)

    def probe(self, *arguments):
        """What the probe printed. Its output goes to a file, not a pipe: programs Wine
        starts in the background (its services, the desktop) would inherit a pipe and hold it open."""
        output = os.path.join(self.programs, "probe-output.txt")
        with open(output, "wb") as f:
            done = subprocess.run(self.session.argv(self.program(self.args.probe), *arguments), env=self.session.env,
                                  cwd=self.programs, stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.DEVNULL,
                                  timeout=300)
        if done.returncode != 0:
            raise RuntimeError(f"machine_probe {' '.join(arguments)} ended with {done.returncode}")
        with open(output, encoding="utf-8") as f:
            return f.read()

    def snapshot(self):
        self.probe("snapshot", PROGRAMS + "\\snapshot.txt", PROGRAMS)
        with open(os.path.join(self.programs, "snapshot.txt"), encoding="utf-8") as f:
            return set(f.read().splitlines())

    def quiet_command(self, target):
        """The QuietUninstallString of the entry whose InstallLocation is the target."""
        for line in self.probe("uninstall-entries").splitlines():
            location, _, quiet = line.partition("\t")
            if location.lower() == target.lower() and quiet:
                return quiet
        return None

    def install(self, kind, target, trace):
        arguments = ["/s", "x", target, "0", "0"] if kind == "installer" else ["/S", "/D=" + target]
        return self.session.run(trace, self.program(self.installers[kind]), *arguments)

    def inject(self, fault, kind, target):
        """Hostile rounds: a file the uninstall leaves (one of the user's, which ours
        keeps), an uninstall that fails (the peer's uninstaller gone)."""
        if fault == "leave-file" and kind == "installer":
            with open(self.unix_path(target + "\\config\\notes-of-the-user.txt"), "w") as f:
                f.write("kept by the uninstall\n")
        if fault == "peer-fails" and kind == "nsis":
            os.remove(self.unix_path(target + "\\Uninstall.exe"))

    def clear_temporary_copies(self):
        """What a restart would have deleted by now: the earlier rounds'
        temporary copies, marked for deletion at the next start. Left in
        place they pile up round after round, and the NSIS uninstaller's
        eighth run found no free name for its copy. The earlier rounds' run
        logs go too, so that every round finds the folder as the first did.
        Never through a link (remove_new_entries)."""
        for temp in glob.glob(os.path.join(self.drive_c, "users", "*", "Temp")):
            kept = {name for name in os.listdir(temp) if not re.match(TEMPORARY_COPY, name) and not RUN_LOG.match(name)}
            remove_new_entries(temp, kept, self.drive_c)

    def round(self, kind, number, label):
        result = Round(kind, number, label, f"{TARGETS}\\{kind}-{label}")
        target = result.target
        trace = os.path.join(self.traces, f"{kind}-{label}")
        self.clear_temporary_copies()
        before = self.snapshot()
        installed = self.install(kind, target, trace + "-install.log")
        if installed.exit_code != INSTALL_EXIT[kind]:
            result.errors.append(f"the install ended with {installed.exit_code}")
        if not sees_install(before, self.snapshot(), target):
            result.errors.append("the snapshot does not see the install")
        if label == "1":
            for fault in self.args.fault:
                self.inject(fault, kind, target)
        quiet = self.quiet_command(target)
        if not quiet:
            result.errors.append("no uninstall entry names the install directory")
        if result.errors:
            return result
        run = self.session.run(trace + "-uninstall.log", *command_arguments(quiet), follow=target, word=TRACE_WORD,
                               item_words=ITEM_WORDS)
        result.run = run
        if run.exit_code != 0:
            result.errors.append(f"{quiet} ended with {run.exit_code}")
        if not copies(run, target):
            result.errors.append("it did not run from a copy of itself")
        left = left_behind(before, self.snapshot())
        if left and number != 0:
            result.errors.append(f"{len(left)} things left behind: " + "; ".join(left[:4]))
        return result

    def measure(self, plan):
        """Every round of each program; a round that fails is run once more in
        a directory of its own, and a program whose retry fails too runs no
        further rounds (the machine is no longer as its rounds expect). The
        rounds, and what they were."""
        # On the disk: the snapshot, as the end-to-end tests take it, does not go
        # through a link, and a folder in memory would be one.
        print(f"  the programs install and uninstall {fresh_target_folder(self.unix_path(TARGETS), in_memory=False)}")
        os.makedirs(self.traces, exist_ok=True)
        rounds = {kind: [] for kind in KINDS}
        stopped = set()
        with self.session:
            self.run_round(0, rounds, stopped)
            start, done = now(), 0   # the budget counts the measured rounds
            while len(stopped) < len(KINDS) and plan.more(done, now() - start):
                done += 1
                self.run_round(done, rounds, stopped)
            taken = plan.describe(done, now() - start)
        return rounds, taken

    def run_round(self, number, rounds, stopped):
        label = str(number) if number else WARM_UP
        for kind in KINDS:
            if kind in stopped:
                continue
            for attempt in (label, label + "-retry"):
                r = self.round(kind, number, attempt)
                rounds[kind].append(r)
                took = f"{r.run.wall:7.3f} s" if r.run and not r.errors else "error"
                print(f"  round {attempt}: {kind:9} {took}", file=sys.stderr)
                if not r.errors:
                    break
            else:
                stopped.add(kind)


def report(rounds):
    timed = {kind: {r.number: r for r in rounds[kind] if r.number and not r.errors} for kind in KINDS}
    errors = [r for kind in KINDS for r in rounds[kind] if r.errors]
    # The rounds both programs completed, each with the two uninstalls that ran one after the other.
    paired = sorted(set(timed["installer"]) & set(timed["nsis"]))
    ours = [timed["installer"][n].run for n in paired]
    peers = [timed["nsis"][n].run for n in paired]
    splits = [uninstall_split(timed["installer"][n].run, timed["installer"][n].target) for n in paired]

    print(f"\nSeconds, the {len(paired)} rounds both programs completed; whole = process start to the end of the "
          "last process of the uninstall; spread = (max - min) / median")
    print(HEADER)
    for kind, runs in (("installer", ours), ("nsis", peers)):
        print(seconds_row(f"{TITLES[kind]}: whole", [r.wall for r in runs]))
        print(seconds_row(f"{TITLES[kind]}: its original's end", [r.own_end - r.started for r in runs]))
    if ours:
        print_steps("Uninstall.exe", ours, {"uninstaller-and-directory": "waits for the original's end"})
        print_split("Uninstall.exe", splits, SPLIT_ROWS)
    print_waits({"installer": ours, "nsis": peers}, KINDS, TITLES)

    print("\nPeak private memory (resident anonymous), MiB, of the original and of its copy")
    peaks = {}
    for kind in KINDS:
        caller = stats([r.run.peak_anon / MIB for r in timed[kind].values()])
        copy = stats([max([p.peak_anon for p in copies(r.run, r.target)] or [0]) / MIB
                      for r in timed[kind].values()])
        if caller and copy:
            peaks[kind] = max(caller[2], copy[2])
            print(f"  {TITLES[kind]:24} original max {caller[2]:5.1f} (median {caller[0]:5.1f}), "
                  f"copy max {copy[2]:5.1f} (median {copy[0]:5.1f})")

    print("\nErrors (a round that fails or leaves anything behind is an error, not a time)")
    for r in errors:
        print(f"  round {r.label}, {TITLES[r.kind]} into {r.target}: " + "; ".join(r.errors))
    if not errors:
        print("  none")

    retried = sorted({(r.kind, r.number) for r in errors})
    print(f"  {len(errors)} failed of {sum(len(rounds[kind]) for kind in KINDS)} uninstalls; "
          f"{len(retried)} rounds run once more; judged on the {len(paired)} rounds both programs completed")
    judged = bool(paired)
    print_targets_heading(len(paired), "the two uninstalls of one round ran one after the other")
    print_ratio("rest of Uninstall.exe / NSIS peer's whole", [s and s["rest"] for s in splits],
                [r.wall for r in peers], TARGET_REST_RATIO, judged)
    print_ratio("whole Uninstall.exe / NSIS peer's whole", [r.wall for r in ours],
                [r.wall for r in peers], None, judged)
    if "installer" in peaks:
        print(f"  {'Uninstall.exe peak private memory':44} {peaks['installer']:9.1f} MiB  target < "
              f"{TARGET_PRIVATE_MIB} MiB: {verdict(peaks['installer'] < TARGET_PRIVATE_MIB, judged)}"
              + (f" (NSIS peer {peaks['nsis']:.1f} MiB)" if "nsis" in peaks else ""))
    if not judged:
        print("  (not judged: no round that both programs completed)")
    return not errors


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--prefix", required=True, help="the bench's own sealed Wine prefix")
    ap.add_argument("--installer", required=True)
    ap.add_argument("--peer", required=True)
    ap.add_argument("--probe", required=True, help="machine_probe.exe")
    ap.add_argument("--rounds", type=RoundPlan, default=RoundPlan("9"),
                    help="a count (9) or a time budget (600s, 10m)")
    ap.add_argument("--fault", action="append", default=[], choices=["leave-file", "peer-fails"],
                    help="a hostile round 1: the uninstall leaves a file of the user's, the peer's uninstaller fails")
    args = ap.parse_args()
    args.prefix = os.path.abspath(args.prefix)

    bench = UninstallBench(args)
    os.makedirs(bench.programs, exist_ok=True)
    for path in (args.installer, args.peer, args.probe):
        shutil.copy(path, bench.programs)
    wine = subprocess.run([WINE64, "--version"], capture_output=True, text=True).stdout.strip()
    load_before = load_average()
    print(f"Uninstall benchmark under {wine}, {os.cpu_count()} CPUs, load average {load_before}")
    print(f"  cores: {cores_text(bench.session.cores)}")
    if args.fault:
        print(f"  hostile round 1: {', '.join(args.fault)}")
    rounds, taken = bench.measure(args.rounds)
    print(f"  rounds: {taken}, after a warm-up round")
    clean = report(rounds)
    print(f"\nLoad average before {load_before}, after {load_average()} "
          "(other work on the machine makes the times noisy)")
    sys.exit(0 if clean else 1)


if __name__ == "__main__":
    main()
