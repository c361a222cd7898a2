"""The benches' judgement: the interval of the median of per-round ratios,
the verdict against a target, the rounds that would decide it, and how many
rounds a count or a budget asks for."""
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

from judgement import MET, NOT_MET, UNDECIDED, Judgement, coverage, describe, interval_rank, per_round_ratios  # noqa: E402
from rounds import RoundPlan  # noqa: E402


class Interval(unittest.TestCase):
    def test_ranks_of_the_ends(self):
        # (rounds, rank k of the ends, coverage): the binomial table of the median's interval.
        cases = [(1, 0, None), (5, 0, None), (6, 1, 0.96875), (8, 1, 0.9921875), (9, 2, 0.9609375),
                 (12, 3, 0.9614258), (20, 6, 0.9586105), (40, 14, 0.9615226)]
        for n, k, covered in cases:
            with self.subTest(rounds=n):
                self.assertEqual(interval_rank(n), k)
                if covered is not None:
                    self.assertAlmostEqual(coverage(n, k), covered, places=6)
                    self.assertGreaterEqual(coverage(n, k), 0.95)
                    # Control: one rank further in no longer covers 95 %.
                    self.assertLess(coverage(n, k + 1), 0.95)

    def test_ends_are_order_statistics_whatever_the_order_of_the_rounds(self):
        values = [1.0 + i / 100 for i in range(9)]   # 1.00 .. 1.08
        shuffled = values[:]
        random.Random(35).shuffle(shuffled)
        self.assertNotEqual(shuffled, values)          # control: the rounds come out of order
        j = Judgement(shuffled, 1.1)
        self.assertEqual((j.low, j.median, j.high), (1.01, 1.04, 1.07))

    def test_ratios_of_rounds_measured_on_both_sides(self):
        self.assertEqual(per_round_ratios([1.0, None, 3.0, 2.0], [2.0, 1.0, 0, 4.0]), [0.5, 0.5])


class Verdict(unittest.TestCase):
    def test_table(self):
        # (name, ratios, target, verdict, rounds that would decide it)
        nine = lambda low, high: [low] * 2 + [(low + high) / 2] * 5 + [high] * 2  # noqa: E731
        cases = [
            ("upper end under the target", nine(0.80, 0.95), 1.0, MET, None),
            ("upper end on the target: at or under is met", nine(0.80, 1.0), 1.0, MET, None),
            ("lower end over the target", nine(1.05, 1.30), 1.0, NOT_MET, None),
            ("lower end on the target: not over, undecided", nine(1.0, 1.30), 1.0, UNDECIDED, 18),
            ("interval across the target, median under it", nine(0.90, 1.04), 1.0, UNDECIDED, 98),
            ("interval across the target, median over it", nine(0.96, 1.20), 1.0, UNDECIDED, 41),
            ("the median on the target: no number of rounds decides", nine(0.90, 1.10), 1.0, UNDECIDED, None),
            ("five rounds, all under: no interval yet", [0.5, 0.6, 0.7, 0.8, 0.9], 1.0, UNDECIDED, 6),
            ("five rounds, spread across: more than six", [0.8, 0.85, 0.9, 1.0, 1.2], 1.0, UNDECIDED, 2 * 6 * 9),
            ("the target of the payload: 1.1", nine(0.95, 1.08), 1.1, MET, None),
        ]
        for name, ratios, target, expected, needed in cases:
            with self.subTest(name):
                j = Judgement(ratios, target)
                self.assertEqual(j.verdict, expected)
                self.assertEqual(j.rounds_needed, needed)
                self.assertIn(expected, describe(j))

    def test_an_information_figure_has_no_verdict(self):
        j = Judgement([0.4, 0.5, 0.6, 0.5, 0.5, 0.5])
        self.assertIsNone(j.verdict)
        self.assertEqual(describe(j), "(information)")

    def test_rounds_that_would_decide_it_do(self):
        # Rounds drawn alike, as many as nine undecided ones propose, mostly
        # decide; as many again as those nine mostly do not (the control).
        rng = random.Random(7)
        draw = lambda n: [rng.gauss(0.95, 0.08) for _ in range(n)]  # noqa: E731
        proposed = decided = undecided_at_nine = 0
        while proposed < 40:
            first = Judgement(draw(9), 1.0)
            if first.verdict != UNDECIDED or first.rounds_needed is None:
                continue
            proposed += 1
            decided += Judgement(draw(first.rounds_needed), 1.0).verdict == MET
            undecided_at_nine += Judgement(draw(9), 1.0).verdict == UNDECIDED
        self.assertGreaterEqual(decided, 30)
        self.assertGreaterEqual(undecided_at_nine, 30)


class Rounds(unittest.TestCase):
    def test_what_is_asked(self):
        cases = [("9", 9, None), ("600s", None, 600), ("10m", None, 600), (" 3 ", 3, None)]
        for text, count, budget in cases:
            with self.subTest(text):
                plan = RoundPlan(text)
                self.assertEqual((plan.count, plan.budget), (count, budget))

    def test_refused(self):
        for text in ("0", "-1", "", "9.5", "10h", "0s", "s", "1e3", "09s"):
            with self.subTest(text), self.assertRaises(ValueError):
                RoundPlan(text)
        self.assertEqual(RoundPlan("600").count, 600)

    def test_when_to_stop(self):
        # (plan, rounds done, seconds they took, another round?)
        cases = [
            ("3", 2, 1000.0, True), ("3", 3, 1.0, False),
            ("60s", 5, 100.0, True),       # fewer than six give no interval: on past the budget
            ("60s", 6, 48.0, True),        # a seventh of 8 s ends at 56 s
            ("60s", 6, 54.0, False),       # a seventh of 9 s would end at 63 s
            ("1m", 10, 54.0, True),        # 5.4 s more ends at 59.4 s
        ]
        for text, done, elapsed, more in cases:
            with self.subTest(plan=text, done=done):
                self.assertEqual(RoundPlan(text).more(done, elapsed), more)
        self.assertIn("budget of 60 s", RoundPlan("1m").describe(10, 54.0))
        self.assertIn("as asked", RoundPlan("9").describe(9, 54.0))


if __name__ == "__main__":
    unittest.main()
