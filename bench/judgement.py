"""How the benches judge a target: on the median of the per-round ratios
(the program and its yardstick of one round ran one after the other, so a
slow stretch of the machine slows both), with a 95 % interval for that
median beside it.

The interval is the distribution-free one of order statistics: with n
rounds sorted, the k-th smallest and the k-th largest ratio, k the largest
rank for which a binomial(n, 1/2) count falls below k with a chance of at
most 2.5 %. It assumes nothing about the shape of the noise (this machine's
is skewed: a round is slowed far more often than sped up), only that rounds
are alike and independent. Fewer than 6 rounds give no 95 % interval.

A target "at most T" is met when the interval's upper end is at or under T,
not met when its lower end is over T, and undecided otherwise."""
import math
import statistics

CONFIDENCE = 0.95
MET, NOT_MET, UNDECIDED = "met", "not met", "undecided"
# More rounds than this are not worth proposing: the median sits (nearly) on the target.
MOST_ROUNDS = 1000
# The rounds proposed are twice those at which the interval would just reach
# the target: the spread of a few rounds is itself a rough estimate, and at
# once those rounds decide only about as often as not (at twice, some 5 in 6).
MARGIN = 2


def binomial_tail(n, k):
    """The chance that a binomial(n, 1/2) count is below k."""
    return sum(math.comb(n, i) for i in range(k)) / 2 ** n


def interval_rank(n, confidence=CONFIDENCE):
    """The rank k of the interval's ends (the k-th smallest and largest of n
    values), or 0 when n values give no interval of that confidence."""
    k = 0
    while k + 1 <= n // 2 and 2 * binomial_tail(n, k + 1) <= 1 - confidence:
        k += 1
    return k


def coverage(n, k):
    """The chance that the k-th smallest and k-th largest of n values hold the median."""
    return 1 - 2 * binomial_tail(n, k)


LEAST_ROUNDS = next(n for n in range(1, MOST_ROUNDS) if interval_rank(n))


def per_round_ratios(numerators, denominators):
    """The ratio of each round whose two values were both measured."""
    return [a / b for a, b in zip(numerators, denominators) if a is not None and b]


class Judgement:
    """The median of the ratios, its interval (None, None without one), the
    verdict against the target (None for a figure given as information) and,
    when undecided, about how many rounds would decide it (None: none would)."""

    def __init__(self, ratios, target=None, confidence=CONFIDENCE):
        values = sorted(ratios)
        self.rounds = len(values)
        self.median = statistics.median(values) if values else None
        k = interval_rank(self.rounds, confidence)
        self.low, self.high = (values[k - 1], values[-k]) if k else (None, None)
        self.coverage = coverage(self.rounds, k) if k else None
        self.target = target
        self.verdict = None if target is None or not values else verdict(self.low, self.high, target)
        self.rounds_needed = (rounds_to_decide(values, self.median, self.low, self.high, target, confidence)
                              if self.verdict == UNDECIDED else None)


def verdict(low, high, target):
    if low is None:
        return UNDECIDED
    if high <= target:
        return MET
    if low > target:
        return NOT_MET
    return UNDECIDED


def rounds_to_decide(values, median, low, high, target, confidence=CONFIDENCE):
    """About how many rounds in all would decide the target, if the rounds
    to come spread as these did: the interval's half on the target's side
    narrows as one over the root of the rounds, and has to shrink to the
    median's distance from the target (MARGIN times the rounds at which it
    just does). Without an interval the whole range stands for it, as it
    does at the least number of rounds that give one. None when the median
    is on the target (no number of rounds decides it)."""
    least = next(n for n in range(1, MOST_ROUNDS) if interval_rank(n, confidence))
    distance = abs(target - median)
    if distance == 0:
        return None
    if low is None:
        low, high, n = values[0], values[-1], least
    else:
        n = len(values)
    half = high - median if median <= target else median - low
    needed = max(least, len(values) + 1, math.ceil(MARGIN * n * (half / distance) ** 2 - 1e-9))  # not up for a rounding error
    return needed if needed <= MOST_ROUNDS else None


def describe(judgement):
    """The verdict as the benches print it."""
    j = judgement
    if j.verdict is None:
        return "(information)"
    text = f"target <= {j.target:g}: {j.verdict}"
    if j.verdict != UNDECIDED:
        return text
    if j.low is None:
        text += f" (no 95 % interval from {j.rounds} rounds"
    else:
        text += " (the interval holds the target"
    if j.rounds_needed is None:
        return text + "; the median is too near the target for any number of rounds to decide it)"
    return text + f"; about {j.rounds_needed} rounds would decide it)"
