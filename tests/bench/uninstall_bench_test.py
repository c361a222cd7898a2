"""The uninstall benchmark's decisions: what a round may leave, and where its time goes."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

from uninstall_bench import left_behind, uninstall_split  # noqa: E402
from wine_run import Process, Run  # noqa: E402

TARGET = r"C:\bench\installer-1"
BEFORE = {
    r"file C:\windows\install.log size 571 time 01",
    r"file C:\users\root\Temp\~nsu1.tmp\Un.exe size 108024 time 01",
    r'value HKLM\System\CurrentControlSet\Control\Session Manager\"PendingFileRenameOperations"=str(7):"a"',
    r"folder C:\ProgramData\Microsoft\Windows\Start Menu\Programs",
}


class LeftBehind(unittest.TestCase):
    def test_what_a_round_may_change(self):
        after = set(BEFORE) - {r"file C:\windows\install.log size 571 time 01",
                               r"file C:\users\root\Temp\~nsu1.tmp\Un.exe size 108024 time 01"}
        after |= {
            r"file C:\windows\install.log size 571 time 02",
            r"file C:\windows\ZelkorNsisPeer.log size 700 time 02",
            r"file C:\users\root\Temp\~nsu1.tmp\Un.exe size 108024 time 02",
            r"folder C:\users\root\Temp\Uni2FFE358",
            r"file C:\users\root\Temp\Uni2FFE358\Uninstall.exe size 637440 time 02",
            r"file C:\users\root\Temp\Ver2A3C155\Verc15a.tmp size 796204 time 02",
            r"value HKLM\System\CurrentControlSet\Control\Class\{4D36E968-E325-11CE-BFC1-08002BE10318}\0000"
            r'\"DriverDateData"=hex:e4',
        }
        after = {line.replace('"a"', '"a b"') for line in after}
        self.assertEqual(left_behind(BEFORE, after), [])

    def test_what_a_round_leaves(self):
        cases = [
            r"file C:\bench\installer-1\config\notes-of-the-user.txt size 22 time 02",
            r"folder C:\bench\installer-1",
            r"file C:\ProgramData\Microsoft\Windows\Start Menu\Programs\ZelkorNsisPeer\网络修复工具.lnk size 1 time 2",
            r'value HKLM\Software\Wow6432Node\dorvi\zelkor\"path"="C:\\bench\\installer-1\\zelkor.exe"',
            r"key HKLM\Software\Wow6432Node\ZelkorNsisPeer",
            r"file C:\windows\install.log.bak size 571 time 02",
            r"file C:\users\root\Temp\zelkor-standins.log size 10 time 02",
            r"file C:\users\root\AppData\Uni\x.txt size 1 time 02",
            r"value HKLM\System\CurrentControlSet\Control\Class\{4D36E968-E325-11CE-BFC1-08002BE10318}\0000"
            r'\"DriverDesc"=str:"x"',
        ]
        for line in cases:
            with self.subTest(line=line):
                self.assertEqual(left_behind(BEFORE, BEFORE | {line}), ["+ " + line])
        # Taken away is as wrong as left: a folder of the machine the uninstall removed.
        removed = r"folder C:\ProgramData\Microsoft\Windows\Start Menu\Programs"
        self.assertEqual(left_behind(BEFORE, BEFORE - {removed}), ["- " + removed])


def traced_run(lines, started=0.0, own_end=1.5, ended=1.6):
    """A run of ours with the copy's trace lines (seconds, word, detail)."""
    run = Run(0, started, own_end, ended, Process(1), [])
    run.lines = lines
    run.steps = [(t, word) for t, word, _ in lines if word not in ("removed", "close-client", "end-client")]
    return run


class Split(unittest.TestCase):
    def test_fixed_waits_and_rest(self):
        steps = [(1.0, "start", TARGET), (1.01, "product-uninstall-steps", ""), (1.11, "files", ""),
                 (1.2, "links", ""), (1.3, "registry", ""), (1.35, "uninstaller-and-directory", "")]
        cases = [
            # (name, extra lines, time the original ended, fixed waits)
            ("the copy removes the uninstaller 80 ms after the original's end",
             [(1.58, "removed", TARGET + r"\Uninstall.exe")], 1.5, 0.08),
            ("a client asked to close, gone 5 ms later; the original ends as the copy looks",
             [(1.005, "close-client", "1234"), (1.58, "removed", TARGET + r"\Uninstall.exe")], 1.58, 0.005),
            ("no removal of the uninstaller traced: nothing counted",
             [], 1.5, 0.0),
        ]
        for name, extra, own_end, fixed in cases:
            with self.subTest(name):
                split = uninstall_split(traced_run(sorted(steps + extra), own_end=own_end), TARGET)
                self.assertAlmostEqual(split["fixed"], fixed)
                self.assertAlmostEqual(split["programs"], 0.1)
                self.assertAlmostEqual(split["rest"], 1.6 - fixed - 0.1)

    def test_no_split_without_the_copys_steps(self):
        self.assertIsNone(uninstall_split(traced_run([(0.5, "copy", r"C:\users\root\Temp\Uni1\Uninstall.exe")]),
                                          TARGET))


if __name__ == "__main__":
    unittest.main()
