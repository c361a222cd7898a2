"""Which processes the benches follow: a program just started in the prefix
is caught mid-exec (no environment yet) and is looked at again, not dropped.
And the folder the programs write into, made afresh: what it deletes."""
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

import wine_run  # noqa: E402
from wine_run import Follower, fresh_target_folder, prefix_membership, remove_new_entries  # noqa: E402

PREFIX = "/work/build/bench/wine-uninstall"
OURS = b"HOME=/root\0WINEPREFIX=" + PREFIX.encode() + b"\0LC_ALL=zh_CN.UTF-8\0"


def stat(state, flags=0x00400000, name="wine64-preload"):
    """A /proc/PID/stat line: a name that may hold blanks and parentheses, then the fields."""
    return f"4242 ({name}) {state} 1 4242 4242 0 -1 {flags} 120 0 0".encode()


class Membership(unittest.TestCase):
    def test_table(self):
        cases = [
            ("a program of the prefix", OURS, stat("S"), True),
            ("a program of the prefix, its name with blanks and a parenthesis", OURS, stat("R", name="a) b"), True),
            ("another prefix", b"WINEPREFIX=" + PREFIX.encode() + b"-template\0", stat("S"), False),
            ("no prefix at all (a compiler of the other builds)", b"HOME=/root\0", stat("R"), False),
            ("mid-exec: nothing to tell by yet", b"", stat("R"), None),
            ("mid-exec, unreadable for the moment", None, stat("D"), None),
            ("a zombie shows no environment, and never will", b"", stat("Z"), False),
            ("a kernel thread shows none either", b"", stat("I", flags=0x00208040, name="kworker/3:1"), False),
            ("gone", None, None, False),
        ]
        for name, environment, process_stat, expected in cases:
            with self.subTest(name):
                self.assertIs(prefix_membership(environment, process_stat, PREFIX), expected)


class FakeProc:
    """/proc as a list of snapshots: pid -> (environment, stat), one per scan."""

    def __init__(self, snapshots):
        self.snapshots, self.scan = snapshots, 0

    def listdir(self, path):
        assert path == "/proc"
        return ["self"] + list(self.snapshots[min(self.scan, len(self.snapshots) - 1)])

    def in_prefix(self, pid, prefix):
        environment, process_stat = self.snapshots[min(self.scan, len(self.snapshots) - 1)].get(pid, (None, None))
        return prefix_membership(environment, process_stat, prefix)


class Rescan(unittest.TestCase):
    def follow(self, snapshots):
        proc = FakeProc(snapshots)
        with mock.patch.object(wine_run.os, "listdir", proc.listdir), \
             mock.patch.object(wine_run, "in_prefix", proc.in_prefix):
            follower = Follower(PREFIX, r"C:\bench\nsis-1")
            busy = []
            for proc.scan in range(len(snapshots)):
                follower.scan()
                busy.append(bool(follower.undecided))
        return follower, busy

    def test_a_copy_caught_mid_exec_is_looked_at_again(self):
        follower, busy = self.follow([{}, {"7": (b"", stat("R"))}, {"7": (OURS, stat("S"))}])
        self.assertEqual(list(follower.candidates), [7])
        # While it could not be told, the run was not over.
        self.assertEqual(busy, [False, True, False])

    def test_a_process_of_no_prefix_is_dropped(self):
        follower, _ = self.follow([{}, {"8": (b"", stat("R"))}, {"8": (b"PATH=/bin\0", stat("R"))}])
        self.assertEqual(follower.candidates, {})
        self.assertEqual(follower.undecided, {})

    def test_a_zombie_does_not_keep_the_run_going(self):
        follower, busy = self.follow([{}, {"9": (b"", stat("Z"))}, {"9": (b"", stat("Z"))}])
        self.assertEqual((follower.candidates, busy), ({}, [False, False, False]))

    def test_one_that_stays_unknown_is_given_up(self):
        with mock.patch.object(wine_run, "now", side_effect=[0.0, 0.0, 1.0, wine_run.UNDECIDED_FOR + 0.1]):
            follower, busy = self.follow([{}, {"6": (b"", stat("R"))}, {"6": (b"", stat("R"))},
                                          {"6": (b"", stat("R"))}])
        self.assertEqual(busy, [False, True, True, False])


class TargetFolder(unittest.TestCase):
    """fresh_target_folder empties the prefix's folder and links it into memory;
    it removes a link in its way, never what a link leads to."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name
        self.memory = os.path.join(self.root, "shm")
        self.precious = os.path.join(self.root, "precious")
        os.makedirs(self.memory)
        os.makedirs(self.precious)
        with open(os.path.join(self.precious, "keep.txt"), "w") as f:
            f.write("the user's\n")
        self.folder = os.path.join(self.root, "prefix", "drive_c", "bench")
        os.makedirs(os.path.dirname(self.folder))

    def tearDown(self):
        self.scratch.cleanup()

    def make(self, in_memory=True, on_disk=False):
        environment = {key: value for key, value in os.environ.items() if key != "ZK_BENCH_ON_DISK"}
        if on_disk:
            environment["ZK_BENCH_ON_DISK"] = "1"
        with mock.patch.object(wine_run, "MEMORY_ROOT", self.memory), mock.patch.dict(os.environ, environment, clear=True):
            return fresh_target_folder(self.folder, in_memory)

    def memory_folder(self):
        return os.path.join(self.memory, "zk-bench", self.folder.strip("/").replace("/", "_"))

    def test_table(self):
        def old_run():
            os.makedirs(os.path.join(self.folder, "installer-1"))
        def link_to_precious():
            os.symlink(self.precious, self.folder)
        def memory_link_to_precious():
            os.makedirs(os.path.join(self.memory, "zk-bench"))
            os.symlink(self.precious, self.memory_folder())
        # (name, what is there before, in memory, ZK_BENCH_ON_DISK, a link afterwards, refused)
        cases = [
            ("nothing there yet", None, True, False, True, False),
            ("an earlier run's folder", old_run, True, False, True, False),
            ("a link to a folder of the user's in its place", link_to_precious, True, False, True, False),
            ("the same, on the disk", link_to_precious, False, False, False, False),
            ("ZK_BENCH_ON_DISK set", old_run, True, True, False, False),
            ("its folder in memory a link to the user's folder", memory_link_to_precious, True, False, None, True),
        ]
        for name, before, in_memory, on_disk, linked, refused in cases:
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                if before:
                    before()
                if refused:
                    with self.assertRaises(OSError):
                        self.make(in_memory, on_disk)
                else:
                    self.make(in_memory, on_disk)
                    self.assertEqual(os.path.islink(self.folder), linked)
                    self.assertEqual(os.listdir(self.folder), [])
                self.assertEqual(os.listdir(self.precious), ["keep.txt"])


class NewEntries(unittest.TestCase):
    """remove_new_entries clears what a run left in a temporary folder of the
    prefix, and nothing through a link."""

    def test_table(self):
        def plain(root, temp):
            os.makedirs(temp)
        def linked_to_precious(root, temp):
            os.makedirs(os.path.dirname(temp))
            os.symlink(os.path.join(root, "precious"), temp)
        def outside_the_drive(root, temp):
            os.makedirs(os.path.dirname(temp))
            os.symlink(os.path.join(root, "precious"), os.path.join(os.path.dirname(temp), "elsewhere"))
            return os.path.join(os.path.dirname(temp), "elsewhere")
        # (name, how the folder is made, whether the run's entries go)
        cases = [("a plain folder", plain, True), ("the folder a link to the user's", linked_to_precious, False),
                 ("reached through a link that leaves the drive", outside_the_drive, False)]
        for name, make, cleared in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                precious = os.path.join(root, "precious")
                os.makedirs(precious)
                drive = os.path.join(root, "prefix", "drive_c")
                temp = os.path.join(drive, "users", "root", "Temp")
                temp = make(root, temp) or temp
                for entry in ("kept.txt", "run.log"):
                    open(os.path.join(temp, entry), "w").close()
                os.makedirs(os.path.join(temp, "Ver1A2B"))
                os.symlink(precious, os.path.join(temp, "link-to-precious"))
                remove_new_entries(temp, {"kept.txt"}, drive)
                expected = ["kept.txt"] if cleared else ["Ver1A2B", "kept.txt", "link-to-precious", "run.log"]
                self.assertEqual(sorted(os.listdir(temp)), expected)
                # The link's target keeps what the run put there, whichever way.
                self.assertTrue(os.path.isdir(precious))


if __name__ == "__main__":
    unittest.main()
