"""What the install benchmark prints: times, the installer run split into its
fixed sleeps, its waits for started programs and the rest, memory, what each
run left, and the targets."""
import math
import statistics
import textwrap

from judgement import LEAST_ROUNDS, Judgement, coverage, describe, interval_rank, per_round_ratios

UNINSTALL_DATA_SLEEP = 0.200    # the sleep inside the uninstall-data step
POLL_INTERVAL = 1.000           # the silent entry looks for the end of the worker once a second
TICK_RESOLUTION_MS = 16         # Wine's tick count, the time of a +timestamp prefix, moves in 16 ms steps
MIB = 1024 * 1024
TARGET_PAYLOAD_RATIO = 1.1
TARGET_REST_RATIO = 1.0
TARGET_PRIVATE_MIB = 16
TARGET_CHECK_RATIO = 0.05

KINDS = ("installer", "floor", "floor_checked", "nsis", "nsis_crc")
TITLES = {"installer": "installer", "floor": "floor writer", "floor_checked": "floor, checked first",
          "nsis": "NSIS stored peer", "nsis_crc": "NSIS, CRCCheck on"}
PEERS = ("nsis", "nsis_crc")
# The peers write their own uninstaller where the payload has the installer's.
PEER_OWN_FILES = {"Uninstall.exe"}
STEP_NOTES = {"pause": "fixed sleep", "uninstall-data": f"holds a fixed sleep of {UNINSTALL_DATA_SLEEP:.3f}",
              "install-commands": "waits for a started program",
              "resource-check-wait": "waits for the check's thread",
              "close-client": "an earlier install's client and held files (a fresh folder has none)",
              "start-report": "waits for a started program"}
# The check of the carried resources runs on a thread of its own, begun when
# the directory check begins; its lines are not steps of the run's sequence.
CHECK_THREAD_STEPS = ("resource-check", "resource-check-done")
SPLIT_ROWS = [
    ("start-up (process start to first debug line)", "start-up",
     f"first line's time is Wine's tick, +/-{TICK_RESOLUTION_MS} ms"),
    ("wait for the check of the carried resources", "resource check",
     "the installer's own work, in the rest; the check runs beside the directory check"),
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
HEADER = f"  {'':44} {'median':>9} {'min':>9} {'max':>9} {'spread':>7}"


def check_wait(run):
    """How long the run waited for the check of its carried resources: from
    the wait's start to the check's end on its own thread, nothing when the
    check had ended first. None when either is not traced."""
    waited, done = run.step_time("resource-check-wait"), run.step_time("resource-check-done")
    return None if waited is None or done is None else max(0.0, done - waited)


def installer_split(run):
    """The installer run cut into its fixed sleeps, its waits for the programs
    it starts, and the rest. None when the trace is incomplete."""
    first, done = run.step_time("normalise"), run.step_time("done")
    pause = run.span("pause", "payload")
    commands = run.span("install-commands", "restore-backslashes")
    check = check_wait(run)
    report_start = run.step_time("start-report")
    if None in (first, done, pause, commands, run.entry, check, report_start):
        return None
    # The entry starts the worker and then looks at InstallDone once a second;
    # it sees the flag at the first look after "done".
    wake = first + math.ceil((done - first) / POLL_INTERVAL) * POLL_INTERVAL
    # The sleep inside the uninstall-data step counts as far as the step lasted.
    uninstall_data_sleep = min(UNINSTALL_DATA_SLEEP, run.span("uninstall-data", "program-group") or 0.0)
    parts = {
        "start-up": run.entry - run.started,
        "resource check": check,
        "start report": first - report_start,
        "install commands": commands,
        "pause": pause,
        "uninstall-data sleep": uninstall_data_sleep,
        "poll": wake - done,
        "exit": run.ended - wake,
    }
    parts["fixed sleeps"] = pause + uninstall_data_sleep + parts["poll"]
    parts["program waits"] = parts["start report"] + commands
    parts["rest"] = run.wall - parts["fixed sleeps"] - parts["program waits"]
    return parts


def stats(values):
    values = [v for v in values if v is not None]
    return (statistics.median(values), min(values), max(values)) if values else None


def seconds_row(label, values, note=""):
    s = stats(values)
    if s is None:
        return f"  {label:44} {'(not traced)':>9}"
    median, low, high = s
    spread = f"{100 * (high - low) / median:5.0f} %" if median > 0 else "      "
    return f"  {label:44} {median:9.3f} {low:9.3f} {high:9.3f} {spread}  {note}".rstrip()


def verdict(ok, judged):
    if not judged:
        return "not judged (see the warning above)"
    return "met" if ok else "NOT met"


def print_times(runs):
    print(f"\nSeconds, {len(runs['installer'])} runs each, alternating; spread = (max - min) / median")
    print(HEADER)
    for kind in KINDS:
        print(seconds_row(f"{TITLES[kind]}: whole run", [r.wall for r in runs[kind]]))
    print(seconds_row("floor writer: the writes (traced)", [r.span("payload", "done") for r in runs["floor"]]))
    checked = runs["floor_checked"]
    print(seconds_row("floor, checked first: the check", [r.span("resource-check", "payload") for r in checked],
                      "XXH3 of each payload resource; brings the mapped pages in"))
    print(seconds_row("floor, checked first: the writes", [r.span("payload", "done") for r in checked],
                      "from pages the check brought in"))


def print_steps(title, runs, notes):
    """Each traced step's seconds until the next one; then the check's own
    thread and the directory check that runs beside it."""
    print(f"\n{title} steps (from its trace)")
    print(HEADER)
    durations = [r.step_durations(CHECK_THREAD_STEPS) for r in runs]
    names = list(dict.fromkeys(name for d in durations for name in d))
    for name in names:
        print(seconds_row(name, [d.get(name) for d in durations], notes.get(name, "")))
    print(seconds_row("resource check, on its own thread", [r.span("resource-check", "resource-check-done") for r in runs],
                      "beside the directory check"))
    print(seconds_row("directory check", [r.span("resource-check", "resource-check-wait") for r in runs],
                      "from the check thread's start"))


def print_split(title, splits, rows):
    """The runs cut into their parts: rows of (label, part, note)."""
    print(f"\n{title} run, split")
    print(HEADER)
    complete = [s for s in splits if s]
    if not complete:
        print("  (the trace is incomplete: no split)")
    for label, key, note in rows if complete else []:
        print(seconds_row(label, [s[key] for s in complete], note))


def print_memory(runs, control):
    print("\nPeak private memory (resident anonymous), MiB; resident total for comparison")
    for kind in KINDS:
        anon = stats([r.peak_anon / MIB for r in runs[kind]])
        rss = stats([r.peak_rss / MIB for r in runs[kind]])
        samples = statistics.median(r.samples for r in runs[kind])
        print(f"  {TITLES[kind]:20} private max {anon[2]:6.1f} (median {anon[0]:6.1f}), "
              f"resident max {rss[2]:6.1f}; {samples:.0f} samples a run")
    seen = control_seen(control)
    print(f"  control: the floor writer with a private copy of the payload, private {control.peak_anon / MIB:.1f} "
          + ("(the measure sees it)" if seen else "(the measure does NOT see it: memory is not judged)"))


def print_waits(runs, kinds, titles):
    """Two sources of noise, per run of each kind: pages read from disk (file
    pages the run touched had been paged out) and the times the scheduler
    took the program's core for another process."""
    print("\nWhat made runs wait, a run: pages read from disk (major faults), times preempted; median and max")
    for kind in kinds:
        faults = [r.major_faults for r in runs[kind]]
        preempted = [r.preempted for r in runs[kind]]
        if faults:
            print(f"  {titles[kind]:24} read from disk {statistics.median(faults):6.0f} {max(faults):6.0f}   "
                  f"preempted {statistics.median(preempted):6.0f} {max(preempted):6.0f}")


def control_seen(control):
    """Whether the memory measure saw the control's private copy of the
    payload: a measure that reads the wrong process sees almost nothing."""
    return control.peak_anon / MIB >= TARGET_PRIVATE_MIB


def print_left(runs):
    """What each run left beside the payload. The floor writer leaves exactly
    the payload; the others must leave all of it for their times to compare
    (the peers their own uninstaller in the place of the installer's), and may
    leave files of their own. Beside it, the rest of the work the installer
    and the peers do alike: lines of their logs, links of their Start-menu
    groups. True when every run left the payload and the work matches."""
    expected = runs["floor"][0].tree
    print(f"\nWhat each run left beside the payload ({len(expected)} files, {sum(expected.values()):,} bytes), "
          "exit codes, log lines, links")
    complete = True
    for kind in KINDS:
        own = PEER_OWN_FILES if kind in PEERS else set()
        missing = sorted({p for r in runs[kind] for p in expected
                          if r.tree.get(p) != expected[p] and not (p in own and p in r.tree)})
        extra = sorted({p for r in runs[kind] for p in r.tree if p not in expected})
        codes = sorted({r.exit_code for r in runs[kind]})
        work = "".join(f"; {lines} log lines, {links} links"
                       for lines, links in sorted({r.work for r in runs[kind]} - {None}))
        print(f"  {TITLES[kind]:20} {', '.join(extra) if extra else 'nothing'}; exit {codes}{work}")
        if missing:
            complete = False
            print(f"    warning: {len(missing)} payload files missing or of another size (first: {missing[0]}); "
                  "its times are not comparable")
    installer_work = {r.work for r in runs["installer"]}
    for peer in PEERS:
        if len(installer_work) != 1 or {r.work for r in runs[peer]} != installer_work:
            complete = False
            print(f"    warning: {TITLES[peer]} did not write the installer's log lines and links in every run; "
                  "its times are not comparable")
    return complete


def print_targets_heading(rounds, pairing):
    """The heading of a bench's targets: how they are judged, for `rounds` rounds
    whose two sides ran as `pairing` says."""
    k = interval_rank(rounds)
    interval = (f"of the {rounds} ratios sorted, number {k} from each end (it covers {100 * coverage(rounds, k):.1f} %)"
                if k else f"none from {rounds} rounds ({LEAST_ROUNDS} are the fewest that give one)")
    text = (f"Targets, each judged on the median of its per-round ratios ({pairing}), with its 95 % interval: "
            f"{interval}. Met when the interval's upper end is at or under the target, not met when its lower "
            "end is over it, undecided otherwise.")
    print("\n" + textwrap.fill(text, 110))
    print(f"  {'':44} {'median':>7} {'95 % interval':>15} {'round min':>9} {'round max':>9}")


def print_ratio(label, numerators, denominators, target, judged, minus_one=False):
    """One target (None: a figure given as information) from the rounds measured
    on both sides; with minus_one, each ratio less one: what the numerator
    adds to the denominator. The judgement, or None when nothing was traced."""
    less = 1 if minus_one else 0
    ratios = [r - less for r in per_round_ratios(numerators, denominators)]
    if not ratios:
        print(f"  {label:44} (not traced)")
        return None
    j = Judgement(ratios, target)
    interval = f"[{j.low:.2f}, {j.high:.2f}]" if j.low is not None else "(none)"
    judgement = describe(j) if judged or target is None else f"target <= {target:g}: not judged (see the warning above)"
    print(f"  {label:44} {j.median:7.2f} {interval:>15} {min(ratios):9.2f} {max(ratios):9.2f}  {judgement}")
    return j if judged else None


def print_targets(runs, splits, judged, memory_judged):
    print_targets_heading(len(runs["installer"]), "installer and yardstick of one round ran one after the other")
    print_ratio("payload step / floor writes", [r.span("payload", "install-commands") for r in runs["installer"]],
                [r.span("payload", "done") for r in runs["floor"]], TARGET_PAYLOAD_RATIO, judged)
    floor_writes = [r.span("payload", "done") for r in runs["floor"]]
    # What the check costs the run: the wait for it once the directory has
    # been checked. Beside it the check's own time on its thread.
    print_ratio("wait for the resource check / floor writes", [check_wait(r) for r in runs["installer"]],
                floor_writes, TARGET_CHECK_RATIO, judged)
    own_check = [r.span("resource-check", "resource-check-done") for r in runs["installer"]]
    print_ratio("  the check on its thread / floor writes", own_check, floor_writes, None, judged)
    # The same check done the least way, on the floor: what it adds to the
    # floor's writes, which without it bring the mapped pages in themselves.
    checked = runs["floor_checked"]
    print_ratio("  floor's check / floor writes", [r.span("resource-check", "payload") for r in checked],
                floor_writes, None, judged)
    print_ratio("  floor's check + writes, less floor writes", [r.span("resource-check", "done") for r in checked],
                floor_writes, None, judged, minus_one=True)
    print_ratio("  the check on its thread / floor's check", own_check,
                [r.span("resource-check", "payload") for r in checked], None, judged)
    print_ratio("rest of the installer run / NSIS peer run", [s and s["rest"] for s in splits],
                [r.wall for r in runs["nsis"]], TARGET_REST_RATIO, judged)
    print_ratio("  the same / peer with CRCCheck on", [s and s["rest"] for s in splits],
                [r.wall for r in runs["nsis_crc"]], None, judged)
    peak = max(r.peak_anon for r in runs["installer"]) / MIB
    print(f"  {'installer peak private memory':44} {peak:9.1f} MiB  target < {TARGET_PRIVATE_MIB} MiB: "
          f"{verdict(peak < TARGET_PRIVATE_MIB, judged and memory_judged)}")


def print_report(runs, control, diagnostic=None):
    splits = [installer_split(r) for r in runs["installer"]]
    print_times(runs)
    print_steps("Installer", runs["installer"], STEP_NOTES)
    print_split("Installer", splits, SPLIT_ROWS)
    print_memory(runs, control)
    print_waits(runs, KINDS, TITLES)
    judged = print_left(runs)
    if diagnostic:
        print(f"\n  warning: a diagnostic run ({diagnostic}); the targets are not judged")
    print_targets(runs, splits, judged and not diagnostic, control_seen(control))
