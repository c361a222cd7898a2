"""The wizard benchmark: start-up against an NSIS Modern UI 2 wizard, the
progress page's CPU while it holds at 94, and the peak private memory of a
whole quick install, beside the peer's over the same install.

Every program runs in the benchmark's Wine prefix (null graphics driver; the
fade's alpha is kept by Wine all the same) under wizard_watcher.exe, which
starts it and reports what it saw from inside Windows:
  first-page  seconds from process start to the first page shown: the
              installer's marked main page once visible (its fade still at
              alpha 0), the peer's first page once visible; and, for the
              installer, to its first visible fade step (alpha above 0);
  hold        the installer's quick install with its worker thread held from
              its start, so that the page holds at 94: the page thread's CPU
              time over 5 s of the hold;
  quick       a quick install to its end (peer-quick: the peer's wizard with
              its default button pressed on each page), while the wizard's
              Wine process is sampled for its resident anonymous memory about
              every millisecond (as the install benchmark does).
"""
import argparse
import os
import re
import statistics
import time

from bench_report import MIB, print_ratio, print_targets_heading, verdict
from rounds import RoundPlan
from wine_run import WineSession, cores_text, find_processes, load_average, now

MEMORY_LIMIT_MIB = 20
TARGET_START_RATIO = 1.0
VALUE = re.compile(r"^([a-z-]+) (-?[0-9.]+)$")


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Watcher:
    def __init__(self, args, session):
        self.args, self.session = args, session
        self.traces = os.path.join(args.prefix, "bench-traces")
        os.makedirs(self.traces, exist_ok=True)

    def run(self, mode, program, follow=None):
        """The watcher's values, and the run; with `follow`, the run follows the wizard."""
        output = os.path.join(self.traces, f"watcher-{mode}.txt")
        run = self.session.run(os.path.join(self.traces, f"watcher-{mode}.log"), windows_path(self.args.watcher),
                               mode, windows_path(program), follow=follow, output_path=output)
        with open(output) as f:
            values = {m.group(1): float(m.group(2)) for m in map(VALUE.match, f.read().splitlines()) if m}
        return values, run

    def quick_with_memory(self, mode, program):
        """A whole quick install; the peak RssAnon of the wizard's Wine process."""
        name = os.path.basename(program)
        values, run = self.run(mode, program, follow=name)
        wizard = [p for p in run.followed if p.command and p.command[0].lower().endswith(name.lower())]
        values["peak"] = max([p.peak_anon for p in wizard] or [0])
        values["samples"] = sum(p.samples for p in wizard)
        return values


def wait_for_client_end(prefix, timeout=20):
    """The client a finished install started ends by itself (ZK_CLIENT_LIFETIME_MS)."""
    end = time.monotonic() + timeout
    while find_processes(prefix, "zelkor.exe") and time.monotonic() < end:
        time.sleep(0.1)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--watcher", required=True)
    ap.add_argument("--installer", required=True)
    ap.add_argument("--peer", required=True)
    ap.add_argument("--rounds", type=RoundPlan, default=RoundPlan("9"),
                    help="rounds of the start-up race: a count (9) or a time budget (600s, 10m)")
    args = ap.parse_args()
    args.prefix = os.path.abspath(args.prefix)

    load_before = load_average()
    print(f"Wizard benchmark, {os.cpu_count()} CPUs, load average {load_before}")
    session = WineSession(args.prefix, ZK_CLIENT_LIFETIME_MS="2000")
    print(f"  cores: {cores_text(session.cores)}")
    with session:
        watcher = Watcher(args, session)
        watcher.run("first-page", args.installer)  # warm-up round, not counted
        watcher.run("first-page", args.peer)
        rounds = []
        start = now()
        while args.rounds.more(len(rounds), now() - start):
            ours, _ = watcher.run("first-page", args.installer)
            peer, _ = watcher.run("first-page", args.peer)
            rounds.append((ours.get("first-shown"), ours.get("first-visible"), peer.get("first-visible")))
            print(f"  round {len(rounds)}: installer shown {rounds[-1][0]}, peer shown {rounds[-1][2]}")
        taken = args.rounds.describe(len(rounds), now() - start)
        hold, _ = watcher.run("hold", args.installer)
        wait_for_client_end(args.prefix)  # the next wizard would ask about it
        quick = watcher.quick_with_memory("quick", args.installer)
        wait_for_client_end(args.prefix)
        peer_quick = watcher.quick_with_memory("peer-quick", args.peer)
    print(f"  rounds of the start-up race: {taken}, after a warm-up round")
    report(rounds, hold, quick, peer_quick)
    print(f"\nLoad average before {load_before}, after {load_average()} "
          "(other work on the machine makes the times noisy)")


def report(rounds, hold, quick, peer_quick):
    shown, faded, peers = ([r[i] for r in rounds] for i in range(3))

    def fmt(values):
        return " ".join("-" if v is None else f"{v:.3f}" for v in values)

    print(f"\nSeconds from process start, {len(rounds)} rounds, alternating:")
    print(f"  installer main page shown (alpha 0):    {fmt(shown)}")
    print(f"  NSIS Modern UI 2 wizard, first page:    {fmt(peers)}")
    print(f"  installer main page, first fade step:   {fmt(faded)}  (information: the fade's first visible step)")
    complete = [r for r in rounds if None not in r]
    if complete:
        print(f"  medians: shown {statistics.median(r[0] for r in complete):.3f}, peer "
              f"{statistics.median(r[2] for r in complete):.3f}, first fade step "
              f"{statistics.median(r[1] for r in complete):.3f}; the fade's first visible step comes "
              f"{statistics.median(r[1] - r[0] for r in complete):.3f} after the showing")

    print("\nHolding at 94 (worker threads held):")
    for key in ("hold-shown", "hold-broadcasts", "hold-seconds", "hold-cpu", "worker-threads-held"):
        print(f"  {key}: {hold.get(key, '-')}")
    if "hold-cpu" in hold and hold.get("hold-seconds"):
        print(f"  page thread CPU {100 * hold['hold-cpu'] / hold['hold-seconds']:.2f} % of one core")

    print("\nWhole wizard run (quick install to its end), peak private memory:")
    for title, values in (("installer", quick), ("NSIS Modern UI 2 peer", peer_quick)):
        code = values.get("exit-code")
        print(f"  {title:22} {values['peak'] / MIB:6.2f} MiB ({values['samples']} samples), "
              f"exit code {'-' if code is None else int(code)}")

    ours_mib, peer_mib = quick["peak"] / MIB, peer_quick["peak"] / MIB
    print_targets_heading(len(complete), "the installer and the peer of one round ran one after the other")
    print_ratio("main page shown / peer's first page", [r[0] for r in complete], [r[2] for r in complete],
                TARGET_START_RATIO, True)
    print_ratio("first fade step / peer's first page", [r[1] for r in complete], [r[2] for r in complete],
                None, True)
    compared = f"{ours_mib / peer_mib:.2f} x the peer's {peer_mib:.2f} MiB" if peer_mib else "the peer's not measured"
    print(f"  {'installer peak private memory':44} {ours_mib:9.2f} MiB  target < {MEMORY_LIMIT_MIB} MiB: "
          f"{verdict(0 < ours_mib < MEMORY_LIMIT_MIB, True)} ({compared})")


if __name__ == "__main__":
    main()
