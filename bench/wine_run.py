"""One run of a Windows program under Wine: its time, its trace, its memory.

Time is taken on Linux CLOCK_MONOTONIC_RAW, the clock behind Wine's
QueryPerformanceCounter, so the step lines a program writes to the debugger
output ("zelkor-install <seconds> <step>", which Wine 8 logs on its warn+seh
channel) fall on the same time line as the start and the end of the process.

Private memory is the resident anonymous memory (RssAnon in /proc/PID/status)
of the Wine process that is the Windows process, sampled about every
millisecond; the peak is the largest sample. Wine keeps no peak of private
memory: its PeakPagefileUsage is the current value. Pages of the executable's
own mapped file are not private; a copy of them would be.
"""
import os
import re
import subprocess
import time

# Every debug line carries Wine's tick count (+timestamp) and process id (+pid).
WINEDEBUG = "-all,warn+seh,+timestamp,+pid"
SAMPLE_INTERVAL = 0.001
DEBUG_LINE = re.compile(r'^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:warn:seh:OutputDebugStringA "(.*)"$')
STEP_TEXT = re.compile(r'^zelkor-install (\d+\.\d+) ([a-z-]+)')


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


class Run:
    def __init__(self, exit_code, started, ended, samples, peak_anon, peak_rss):
        self.exit_code = exit_code
        self.started, self.ended = started, ended
        self.samples, self.peak_anon, self.peak_rss = samples, peak_anon, peak_rss
        self.entry = None    # tick time of the program's first other debug line (the installer's arguments)
        self.steps = []      # (seconds, step) from the trace, in order
        self.tree = {}       # what the run left: relative path -> size

    @property
    def wall(self):
        return self.ended - self.started

    def step_time(self, name):
        return next((t for t, step in self.steps if step == name), None)

    def span(self, first, second):
        a, b = self.step_time(first), self.step_time(second)
        return None if a is None or b is None else b - a

    def step_durations(self):
        """Step -> seconds until the next step, for every traced step but the last."""
        return {step: self.steps[i + 1][0] - t for i, (t, step) in enumerate(self.steps[:-1])}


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


def run_program(argv, env, trace_path):
    """Starts the program, samples its memory until it ends, and reads its trace.
    The debug output goes to a file, not a pipe: programs Wine starts in the
    background inherit it and would hold a pipe open long after the run."""
    env = dict(env, WINEDEBUG=WINEDEBUG)
    with open(trace_path, "w") as trace:
        started = now()
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=trace)
        samples, peak_anon, peak_rss = 0, 0, 0
        while process.poll() is None:
            sample = memory_sample(process.pid)
            if sample:
                samples += 1
                peak_anon, peak_rss = max(peak_anon, sample[0]), max(peak_rss, sample[1])
            time.sleep(SAMPLE_INTERVAL)
        ended = now()
    run = Run(process.returncode, started, ended, samples, peak_anon, peak_rss)
    read_trace(run, trace_path)
    return run


def read_trace(run, trace_path):
    """Step lines of the first process that wrote any, and that process's first other line."""
    lines = []
    with open(trace_path, errors="replace") as f:
        for line in f:
            m = DEBUG_LINE.match(line.rstrip("\n"))
            if m:
                lines.append((float(m.group(1)), m.group(2), m.group(3)))
    tracing = next((pid for _, pid, text in lines if STEP_TEXT.match(text)), None)
    for tick, pid, text in lines:
        if pid != tracing:
            continue
        step = STEP_TEXT.match(text)
        if step:
            run.steps.append((float(step.group(1)), step.group(2)))
        elif run.entry is None and not run.steps:
            run.entry = tick


def file_sizes(path):
    """Relative path -> size of every file below the path."""
    sizes = {}
    for folder, _, names in os.walk(path):
        for name in names:
            full = os.path.join(folder, name)
            sizes[os.path.relpath(full, path)] = os.path.getsize(full)
    return sizes
