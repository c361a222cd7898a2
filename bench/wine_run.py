"""One run of a Windows program under Wine: its time, its trace, its memory;
and the Wine session the runs of a benchmark share.

Time is taken on Linux CLOCK_MONOTONIC_RAW, the clock behind Wine's
QueryPerformanceCounter, so the step lines a program writes to the debugger
output ("zelkor-install <seconds> <step>", which Wine 8 logs on its warn+seh
channel) fall on the same time line as the start and the end of the process.

Private memory is the resident anonymous memory (RssAnon in /proc/PID/status)
of the Wine process that is the Windows process, sampled about every
millisecond; the peak is the largest sample. Wine keeps no peak of private
memory: its PeakPagefileUsage is the current value. Pages of the executable's
own mapped file are not private; a copy of them would be.

A run can also follow the processes its program starts in the same prefix
whose command line names a given text (an uninstaller's copy of itself in the
temporary folder, started with the install directory): the run then ends when
the last of them has ended, and each one's memory is sampled too.
"""
import os
import re
import shutil
import subprocess
import time

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "wine-run.sh")
WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# Every debug line carries Wine's tick count (+timestamp) and process id (+pid).
WINEDEBUG = "-all,warn+seh,+timestamp,+pid"
SAMPLE_INTERVAL = 0.001
# An exec takes a millisecond or so; a process that shows no environment for
# longer is not one of the prefix's programs starting.
UNDECIDED_FOR = 2.0
DEBUG_LINE = re.compile(r'^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:warn:seh:OutputDebugStringA "(.*)"$')
WINE_LOADER = re.compile(r"/wine(64)?(-preloader)?$")
TRACE_TEXT = re.compile(r'^(zelkor-[a-z]+) (\d+\.\d+) ([a-z-]+)(?: (.*))?$')


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def core_plan(available):
    """Which cores each part of a bench keeps to, from the cores it was given:
    the bench itself (it samples every millisecond), Wine's server with the
    prefix's services and desktop (every Wine call of a program waits on the
    server), and the programs under measure with everything they start (two
    cores: the installer checks its resources on a second thread). Pinned,
    none of them takes a core from another, and each side of a comparison
    runs on the same cores as the other. None with fewer than four cores."""
    cores = sorted(available)
    if len(cores) < 4:
        return None
    return {"bench": {cores[0]}, "server": {cores[1]}, "programs": set(cores[2:])}


def cores_text(plan):
    if plan is None:
        return "not pinned (fewer than four cores, or ZK_BENCH_UNPINNED set)"
    return "; ".join(f"{role} on {','.join(map(str, sorted(cores)))}"
                     for role, cores in (("the bench", plan["bench"]), ("Wine's server, services and desktop",
                                                                          plan["server"]),
                                         ("the programs measured", plan["programs"])))


class WineSession:
    """The benchmark's prefix, with one wineserver for all its runs (so no run
    pays for starting it) and a window (Wine's notepad) that holds the desktop
    open, as the shell does on Windows. Without one, Wine stops its desktop
    process (explorer.exe) a moment after the last program with windows ends,
    and the next such program, whichever it is, pays for starting it again.
    Programs start in `cwd` (a sealed prefix's programs are started from C:).
    Each part keeps to its cores (core_plan), unless ZK_BENCH_UNPINNED is set."""

    def __init__(self, prefix, cwd=None, **environment):
        self.prefix, self.cwd = os.path.abspath(prefix), cwd
        self.env = dict(os.environ, WINEPREFIX=self.prefix, **environment)
        self.desktop = None
        self.cores = None if os.environ.get("ZK_BENCH_UNPINNED") else core_plan(os.sched_getaffinity(0))

    def argv(self, program, *arguments):
        return ["sh", WINE_RUN, self.prefix, program, *arguments]

    def wineserver(self, *flags):
        subprocess.run([WINESERVER, *flags], env=self.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def pinned(self, role):
        """What a child started for the role does before it runs: keep to the role's cores."""
        if self.cores is None:
            return None
        cores = self.cores[role]
        return lambda: os.sched_setaffinity(0, cores)

    def __enter__(self):
        self.wineserver("-p")
        # The desktop's holder is the first program: the services it starts keep to its cores.
        self.desktop = subprocess.Popen(self.argv("notepad.exe"), env=dict(self.env, WINEDEBUG="-all"),
                                        cwd=self.cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=self.pinned("server"))
        if self.cores:
            for pid in prefix_processes(self.prefix):   # the server, and what runs already
                pin_threads(pid, self.cores["server"])
            os.sched_setaffinity(0, self.cores["bench"])
        return self

    def __exit__(self, *exc):
        self.wineserver("-k")   # ends every program of the prefix, the desktop's holder too
        self.desktop.wait()
        return False

    def run(self, trace_path, program, *arguments, **options):
        return run_program(self.argv(program, *arguments), self.env, trace_path, cwd=self.cwd,
                           preexec_fn=self.pinned("programs"), **options)


class Process:
    """One Wine process of a run: its command line, its peak memory, and what
    made it wait as last seen: the pages it read from disk (major faults: the
    file pages it touched had been paged out) and the times the scheduler
    took its core from it for another."""

    def __init__(self, pid):
        self.pid = pid
        self.command = []                  # the Windows command line's arguments, as Wine shows them
        self.samples, self.peak_anon, self.peak_rss = 0, 0, 0
        self.major_faults = self.preempted = 0
        self.ended = None                  # when it was seen gone

    def sample(self):
        """False once the process is gone."""
        sample = memory_sample(self.pid)
        if sample is None:
            return False
        self.samples += 1
        anon, rss = sample
        self.peak_anon, self.peak_rss = max(self.peak_anon, anon), max(self.peak_rss, rss)
        self.preempted = max(self.preempted, times_preempted(self.pid))
        self.major_faults = major_faults(read_proc(self.pid, "stat")) or self.major_faults
        return True


class Run:
    def __init__(self, exit_code, started, own_end, ended, own, followed):
        self.exit_code = exit_code
        self.started, self.own_end, self.ended = started, own_end, ended
        self.own, self.followed = own, followed   # Process of the program started; those followed
        self.samples, self.peak_anon, self.peak_rss = own.samples, own.peak_anon, own.peak_rss
        self.major_faults, self.preempted = own.major_faults, own.preempted
        self.entry = None    # tick time of the program's first other debug line (the installer's arguments)
        self.lines = []      # (seconds, word, detail) of every trace line, in order
        self.steps = []      # (seconds, step) of the trace lines that are steps, in order
        self.tree = {}       # what the run left: relative path -> size

    @property
    def wall(self):
        return self.ended - self.started

    def step_time(self, name):
        return next((t for t, step in self.steps if step == name), None)

    def span(self, first, second):
        a, b = self.step_time(first), self.step_time(second)
        return None if a is None or b is None else b - a

    def step_durations(self, beside=()):
        """Step -> seconds until the next step, for every traced step but the
        last. Steps named in beside ran on another thread and are left out."""
        steps = [(t, step) for t, step in self.steps if step not in beside]
        return {step: steps[i + 1][0] - t for i, (t, step) in enumerate(steps[:-1])}


def memory_sample(pid):
    """(RssAnon, VmRSS) in bytes, or None once the process is gone."""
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


PREEMPTED = re.compile(rb"^nonvoluntary_ctxt_switches:\s*(\d+)$", re.MULTILINE)


def times_preempted(pid):
    """The involuntary context switches of the process's threads that run now
    (each thread counts its own: the worker that writes the payload is not
    the first)."""
    total = 0
    try:
        threads = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return 0
    for tid in threads:
        m = PREEMPTED.search(read_proc(f"{pid}/task/{tid}", "status") or b"")
        total += int(m.group(1)) if m else 0
    return total


def stat_fields(stat):
    """The fields of a /proc/PID/stat line after the name (which may hold blanks
    and parentheses): the state first."""
    return stat[stat.rfind(b")") + 2:].split()


def major_faults(stat):
    """The process's major faults so far (the tenth field after the name), None when unknown."""
    fields = stat_fields(stat) if stat else []
    return int(fields[9]) if len(fields) > 9 else None


def read_proc(pid, name):
    try:
        with open(f"/proc/{pid}/{name}", "rb") as f:
            return f.read()
    except OSError:
        return None


def windows_command(pid):
    """The arguments Wine shows for the process (its loader left out): [] between
    fork and exec, None once it is gone."""
    raw = read_proc(pid, "cmdline")
    if raw is None:
        return None
    arguments = [a.decode(errors="replace") for a in raw.split(b"\0") if a]
    while arguments and WINE_LOADER.search(arguments[0]):
        arguments.pop(0)   # the Windows program follows them
    return arguments


# A process's kernel flags (the ninth field of /proc/PID/stat) mark a kernel thread.
KERNEL_THREAD_FLAG = 0x00200000


def prefix_membership(environment, stat, prefix):
    """Whether a process runs in the prefix: True, False, or None while that
    cannot be told yet. Every exec passes through a moment at which the
    process shows an empty environment (and an empty command line): Wine
    starts a program by forking and then executing its loader, so a program
    just started in the prefix shows nothing there at first. Only a process
    that is gone, a zombie or a kernel thread, which never show an
    environment, is not in it for good."""
    if stat is None:
        return False
    fields = stat_fields(stat)
    if fields[:1] in ([b"Z"], [b"X"]) or int(fields[6]) & KERNEL_THREAD_FLAG:
        return False
    if not environment:
        return None
    return b"WINEPREFIX=" + os.fsencode(prefix) + b"\0" in environment


def in_prefix(pid, prefix):
    return prefix_membership(read_proc(pid, "environ"), read_proc(pid, "stat"), prefix)


def pin_threads(pid, cores):
    """Every thread of a running process kept to the cores (an affinity set by
    pid is its first thread's only)."""
    try:
        threads = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return   # ended meanwhile
    for tid in threads:
        try:
            os.sched_setaffinity(int(tid), cores)
        except OSError:
            pass


def prefix_processes(prefix):
    """Pids of every process of the prefix."""
    return [int(pid) for pid in filter(str.isdigit, os.listdir("/proc")) if in_prefix(pid, prefix) is True]


def find_processes(prefix, program):
    """Pids of the prefix's processes that run the Windows program of that file name."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        command = windows_command(pid)
        if command and command[0].lower().endswith("\\" + program.lower()) and in_prefix(pid, prefix) is True:
            found.append(int(pid))
    return found


class Follower:
    """Finds the processes started in one prefix while a run lasts whose command
    line names a text. A process is followed while it runs with such a command
    line: Wine starts a program by forking (the fork shows its parent's command
    line) and then executing the loader, so a fork that becomes another program
    is dropped."""

    def __init__(self, prefix, text):
        self.prefix, self.text = prefix, text.lower()
        self.known = set(os.listdir("/proc"))
        self.undecided = {}      # pid -> when first seen mid-exec: whether it is of the prefix is not known yet
        self.candidates = {}     # pid -> Process, of the prefix, not yet seen to be another program
        self.followed = {}       # pid -> Process that ran with the text in its command line

    def scan(self):
        """New processes of the prefix become candidates. One seen mid-exec is
        looked at again at the next scan: decided at first sight, an
        uninstaller's copy caught in its exec was never followed, its run
        ended with the original, and the snapshot after it saw the
        uninstall not yet done."""
        fresh = [name for name in os.listdir("/proc") if name.isdigit() and name not in self.known]
        self.known.update(fresh)
        at = now()
        for name in list(self.undecided) + fresh:
            member = in_prefix(name, self.prefix)
            if member is None and at - self.undecided.setdefault(name, at) < UNDECIDED_FOR:
                continue
            self.undecided.pop(name, None)
            if member:
                self.candidates[int(name)] = Process(int(name))

    def sample(self, at):
        """Samples every candidate; True while one that is followed still runs,
        or while a process is still mid-exec (it may become one)."""
        running = bool(self.undecided)
        for pid, process in list(self.candidates.items()):
            command = windows_command(pid)
            if command is None or not process.sample():
                del self.candidates[pid]
                if pid in self.followed:
                    process.ended = at
                continue
            if not command:
                running = True   # between fork and exec: not yet known what it becomes
                continue
            if self.text not in " ".join(command).lower():
                del self.candidates[pid]
                self.followed.pop(pid, None)
                continue
            process.command = command
            self.followed[pid] = process
            running = True
        return running


def run_program(argv, env, trace_path, cwd=None, follow=None, word="zelkor-install", item_words=(),
                output_path=os.devnull, preexec_fn=None):
    """Starts the program, samples its memory until it (and, with `follow`, every
    process of its prefix whose command line names that text) has ended, and
    reads its trace. The debug output goes to a file, not a pipe, and so does
    the standard output: programs Wine starts in the background inherit them
    and would hold a pipe open long after the run."""
    env = dict(env, WINEDEBUG=WINEDEBUG)
    follower = Follower(env["WINEPREFIX"], follow) if follow else None
    with open(trace_path, "w") as trace, open(output_path, "w") as output:
        started = now()
        process = subprocess.Popen(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=output, stderr=trace,
                                   preexec_fn=preexec_fn)
        own = Process(process.pid)
        if follower:
            follower.known.add(str(process.pid))
        own_end = None
        while True:
            if own_end is None:
                own.command = windows_command(process.pid) or own.command
                if process.poll() is not None or not own.sample():
                    own_end = now()
            if follower:
                follower.scan()
            others = follower.sample(now()) if follower else False
            if own_end is not None and not others:
                break
            time.sleep(SAMPLE_INTERVAL)
        ended = now()
        process.wait()
    followed = sorted(follower.followed.values(), key=lambda p: p.pid) if follower else []
    run = Run(process.returncode, started, own_end, ended, own, followed)
    read_trace(run, trace_path, word, item_words)
    return run


def debug_text(escaped):
    """The text of a debug line as the program wrote it: Wine escapes backslashes,
    quotes, line ends and every byte beyond ASCII of the text, which is in the
    ANSI code page (936 in the benchmarks' prefixes)."""
    raw = escaped.encode("ascii", errors="replace").decode("unicode_escape").encode("latin-1")
    return raw.decode("gbk", errors="replace").rstrip("\r\n")


def read_trace(run, trace_path, word, item_words):
    """The program's trace lines, from every process that wrote them; the lines
    that are steps (no failure, no item of `item_words`); and the first other
    line of the first process that wrote any."""
    lines = []
    with open(trace_path, errors="replace") as f:
        for line in f:
            m = DEBUG_LINE.match(line.rstrip("\n"))
            if m:
                lines.append((float(m.group(1)), m.group(2), debug_text(m.group(3))))
    tracing = next((pid for _, pid, text in lines if text.startswith(word + " ")), None)
    for tick, pid, text in lines:
        traced = TRACE_TEXT.match(text)
        if traced and traced.group(1) == word:
            seconds, step, detail = float(traced.group(2)), traced.group(3), traced.group(4) or ""
            run.lines.append((seconds, step, detail))
            if step not in item_words and not detail.startswith("failed "):
                run.steps.append((seconds, step))
        elif pid == tracing and run.entry is None and not run.steps:
            run.entry = tick


MEMORY_ROOT = "/dev/shm"


def fresh_target_folder(path, in_memory=True):
    """Makes the folder the programs under measure write into (a folder of the
    prefix) empty, and, with in_memory and unless ZK_BENCH_ON_DISK is set, a
    link to a fresh folder in memory (MEMORY_ROOT). On the disk, a write now and then waited
    for the file system's journal, which the other work on the machine keeps
    busy (and, mounted with discard, slow to commit): the installer's payload
    step took 45 ms in one run and 85 ms in the next, the floor's writes
    spread over a fifth. In memory both sides write the same files without
    it. What it says of the folder."""
    real = os.path.join(MEMORY_ROOT, "zk-bench", path.strip("/").replace("/", "_"))
    if os.path.islink(path):
        os.remove(path)
    shutil.rmtree(path, ignore_errors=True)
    shutil.rmtree(real, ignore_errors=True)
    if not in_memory or os.environ.get("ZK_BENCH_ON_DISK") or not os.path.isdir(MEMORY_ROOT):
        os.makedirs(path)
        return f"on the disk ({path})"
    os.makedirs(real)
    os.symlink(real, path)
    return f"in memory ({real}; ZK_BENCH_ON_DISK=1 writes to the disk)"


def remove_new_entries(folder, kept, inside):
    """Removes every entry of the folder but those named in `kept`, when the
    folder is itself no link and lies inside `inside` (a prefix's drive):
    never what a link leads to."""
    if os.path.islink(folder) or not os.path.realpath(folder).startswith(os.path.realpath(inside) + os.sep):
        return
    for name in set(os.listdir(folder)) - kept:
        path = os.path.join(folder, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            os.remove(path)


def file_sizes(path):
    """Relative path -> size of every file below the path."""
    sizes = {}
    for folder, _, names in os.walk(path):
        for name in names:
            full = os.path.join(folder, name)
            sizes[os.path.relpath(full, path)] = os.path.getsize(full)
    return sizes
