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
import subprocess
import time

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "wine-run.sh")
WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
# Every debug line carries Wine's tick count (+timestamp) and process id (+pid).
WINEDEBUG = "-all,warn+seh,+timestamp,+pid"
SAMPLE_INTERVAL = 0.001
DEBUG_LINE = re.compile(r'^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:warn:seh:OutputDebugStringA "(.*)"$')
WINE_LOADER = re.compile(r"/wine(64)?(-preloader)?$")
TRACE_TEXT = re.compile(r'^(zelkor-[a-z]+) (\d+\.\d+) ([a-z-]+)(?: (.*))?$')


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class WineSession:
    """The benchmark's prefix, with one wineserver for all its runs (so no run
    pays for starting it) and a window (Wine's notepad) that holds the desktop
    open, as the shell does on Windows. Without one, Wine stops its desktop
    process (explorer.exe) a moment after the last program with windows ends,
    and the next such program, whichever it is, pays for starting it again.
    Programs start in `cwd` (a sealed prefix's programs are started from C:)."""

    def __init__(self, prefix, cwd=None, **environment):
        self.prefix, self.cwd = os.path.abspath(prefix), cwd
        self.env = dict(os.environ, WINEPREFIX=self.prefix, **environment)
        self.desktop = None

    def argv(self, program, *arguments):
        return ["sh", WINE_RUN, self.prefix, program, *arguments]

    def wineserver(self, *flags):
        subprocess.run([WINESERVER, *flags], env=self.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def __enter__(self):
        self.wineserver("-p")
        self.desktop = subprocess.Popen(self.argv("notepad.exe"), env=dict(self.env, WINEDEBUG="-all"),
                                        cwd=self.cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        self.wineserver("-k")   # ends every program of the prefix, the desktop's holder too
        self.desktop.wait()
        return False

    def run(self, trace_path, program, *arguments, **options):
        return run_program(self.argv(program, *arguments), self.env, trace_path, cwd=self.cwd, **options)


class Process:
    """One Wine process of a run: its command line and its peak memory."""

    def __init__(self, pid):
        self.pid = pid
        self.command = []                  # the Windows command line's arguments, as Wine shows them
        self.samples, self.peak_anon, self.peak_rss = 0, 0, 0
        self.ended = None                  # when it was seen gone

    def sample(self):
        """False once the process is gone."""
        sample = memory_sample(self.pid)
        if sample is None:
            return False
        self.samples += 1
        self.peak_anon, self.peak_rss = max(self.peak_anon, sample[0]), max(self.peak_rss, sample[1])
        return True


class Run:
    def __init__(self, exit_code, started, own_end, ended, own, followed):
        self.exit_code = exit_code
        self.started, self.own_end, self.ended = started, own_end, ended
        self.own, self.followed = own, followed   # Process of the program started; those followed
        self.samples, self.peak_anon, self.peak_rss = own.samples, own.peak_anon, own.peak_rss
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


def in_prefix(pid, prefix):
    environment = read_proc(pid, "environ")
    return environment is not None and b"WINEPREFIX=" + os.fsencode(prefix) + b"\0" in environment


def find_processes(prefix, program):
    """Pids of the prefix's processes that run the Windows program of that file name."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        command = windows_command(pid)
        if command and command[0].lower().endswith("\\" + program.lower()) and in_prefix(pid, prefix):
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
        self.candidates = {}     # pid -> Process, of the prefix, not yet seen to be another program
        self.followed = {}       # pid -> Process that ran with the text in its command line

    def scan(self):
        for name in os.listdir("/proc"):
            if name in self.known or not name.isdigit():
                continue
            self.known.add(name)
            if in_prefix(name, self.prefix):
                self.candidates[int(name)] = Process(int(name))

    def sample(self, at):
        """Samples every candidate; True while one that is followed still runs."""
        running = False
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
                output_path=os.devnull):
    """Starts the program, samples its memory until it (and, with `follow`, every
    process of its prefix whose command line names that text) has ended, and
    reads its trace. The debug output goes to a file, not a pipe, and so does
    the standard output: programs Wine starts in the background inherit them
    and would hold a pipe open long after the run."""
    env = dict(env, WINEDEBUG=WINEDEBUG)
    follower = Follower(env["WINEPREFIX"], follow) if follow else None
    with open(trace_path, "w") as trace, open(output_path, "w") as output:
        started = now()
        process = subprocess.Popen(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=output, stderr=trace)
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


def file_sizes(path):
    """Relative path -> size of every file below the path."""
    sizes = {}
    for folder, _, names in os.walk(path):
        for name in names:
            full = os.path.join(folder, name)
            sizes[os.path.relpath(full, path)] = os.path.getsize(full)
    return sizes
