"""How many rounds a bench runs: a count ("9"), or as many as fit a time
budget ("600s", "10m"), and never fewer under a budget than give a 95 %
interval. The warm-up round is outside the budget."""
import argparse
import re

from judgement import LEAST_ROUNDS

BUDGET = re.compile(r"^([1-9][0-9]*)(s|m)$")


class RoundsRefused(ValueError, argparse.ArgumentTypeError):
    """A text that is neither a count nor a budget; argparse prints its message."""


class RoundPlan:
    def __init__(self, text):
        text = str(text).strip()
        self.count = self.budget = None
        if text.isdigit() and int(text) > 0:
            self.count = int(text)
            return
        m = BUDGET.match(text)
        if not m:
            raise RoundsRefused(f"a count (9) or a time budget (600s, 10m), not {text!r}")
        self.budget = int(m.group(1)) * (60 if m.group(2) == "m" else 1)

    def more(self, done, elapsed):
        """Whether to run another round after `done` rounds that took `elapsed`
        seconds: under a budget, when the next round, as long as the mean one
        so far, still ends within it."""
        if self.count is not None:
            return done < self.count
        if done < LEAST_ROUNDS:
            return True
        return elapsed + elapsed / done <= self.budget

    def describe(self, done, elapsed):
        if self.count is not None:
            return f"{done} rounds, as asked"
        return (f"{done} rounds, as many as fit a budget of {self.budget} s "
                f"(at least {LEAST_ROUNDS}; they took {elapsed:.0f} s)")
