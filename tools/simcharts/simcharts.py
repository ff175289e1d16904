#!/usr/bin/env python3
"""Draws the balance simulator's charts from the CSV files of a `guildhall sim` out folder.

    python3 tools/simcharts/simcharts.py OUT_DIR
    python3 tools/simcharts/simcharts.py --compare A_DIR B_DIR OUT_DIR

Writes beside the CSV files: days_survived.png, gold_per_day.png, quest_success.png and
guild_level.png. With --compare, draws two experiments on the same axes into OUT_DIR:
compare_days_survived.png, compare_gold_per_day.png, compare_quest_success.png and
compare_guild_level.png. Exits with status 4 when matplotlib is missing (Debian:
python3-matplotlib).
"""
import csv
import os
import sys
from collections import defaultdict

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("simcharts: matplotlib is missing (Debian: apt-get install python3-matplotlib)", file=sys.stderr)
    sys.exit(4)


def rows(folder, name):
    with open(os.path.join(folder, name), newline="") as stream:
        return list(csv.DictReader(stream))


def percentile(values, p):
    values = sorted(values)
    if not values:
        return 0.0
    at = p * (len(values) - 1)
    low = int(at)
    high = min(low + 1, len(values) - 1)
    return values[low] + (at - low) * (values[high] - values[low])


def save(figure, folder, name):
    figure.tight_layout()
    # No date or software stamp in the file: the same figures draw the same picture.
    figure.savefig(os.path.join(folder, name), dpi=100, metadata={"Software": None})
    plt.close(figure)


def days_survived(folder, runs):
    figure, axes = plt.subplots(figsize=(7, 4))
    days = [int(r["days_survived"]) for r in runs]
    top = max(days + [1])
    axes.hist(days, bins=range(0, top + 2), color="#8a6d3b", edgecolor="white", align="left")
    axes.set_xlabel("days survived")
    axes.set_ylabel("runs")
    axes.set_title("Days survived (%d runs)" % len(runs))
    save(figure, folder, "days_survived.png")


def by_day(days, field):
    values = defaultdict(list)
    for r in days:
        values[int(r["day"])].append(float(r[field]))
    return sorted(values.items())


def gold_per_day(folder, days):
    figure, axes = plt.subplots(figsize=(7, 4))
    gold = by_day(days, "gold_after_fee")
    fees = dict((d, v[0]) for d, v in by_day(days, "fee"))
    x = [d for d, _ in gold]
    axes.fill_between(x, [percentile(v, 0.1) for _, v in gold], [percentile(v, 0.9) for _, v in gold],
                      color="#e0c68c", label="10th to 90th percentile")
    axes.plot(x, [percentile(v, 0.5) for _, v in gold], color="#8a6d3b", label="median gold after the fee")
    axes.step(x, [fees[d] for d in x], where="mid", color="#8b0000", label="the evening's fee")
    axes.set_xlabel("day")
    axes.set_ylabel("gold")
    axes.set_title("Gold per day")
    axes.legend()
    save(figure, folder, "gold_per_day.png")


def quest_success(folder, quests):
    figure, axes = plt.subplots(figsize=(7, 4))
    tally = defaultdict(lambda: [0, 0])
    for q in quests:
        tally[int(q["difficulty"])][0] += int(q["succeeded"])
        tally[int(q["difficulty"])][1] += 1
    levels = sorted(tally)
    rates = [100.0 * tally[d][0] / tally[d][1] for d in levels]
    bars = axes.bar([str(d) for d in levels], rates, color="#006400")
    for bar, d in zip(bars, levels):
        axes.annotate("%d quests" % tally[d][1], (bar.get_x() + bar.get_width() / 2, bar.get_height()),
                      ha="center", va="bottom", fontsize=8)
    axes.set_ylim(0, 110)
    axes.set_xlabel("difficulty")
    axes.set_ylabel("succeeded (%)")
    axes.set_title("Quest success rate by difficulty")
    save(figure, folder, "quest_success.png")


def guild_level(folder, days):
    figure, axes = plt.subplots(figsize=(7, 4))
    level = by_day(days, "level")
    x = [d for d, _ in level]
    axes.fill_between(x, [percentile(v, 0.1) for _, v in level], [percentile(v, 0.9) for _, v in level],
                      color="#b7c9e2", label="10th to 90th percentile")
    axes.plot(x, [sum(v) / len(v) for _, v in level], color="#1f3b73", label="mean level")
    axes.set_xlabel("day")
    axes.set_ylabel("guild level")
    axes.set_title("Guild level by day")
    axes.legend()
    save(figure, folder, "guild_level.png")


COLOURS = {"A": ("#8a6d3b", "#e0c68c"), "B": ("#1f3b73", "#b7c9e2")}


def success_by_difficulty(quests):
    tally = defaultdict(lambda: [0, 0])
    for q in quests:
        tally[int(q["difficulty"])][0] += int(q["succeeded"])
        tally[int(q["difficulty"])][1] += 1
    return tally


def compare(a, b, out):
    sides = [("A", a), ("B", b)]
    runs = dict((name, rows(folder, "runs.csv")) for name, folder in sides)
    days = dict((name, rows(folder, "days.csv")) for name, folder in sides)
    quests = dict((name, rows(folder, "quests.csv")) for name, folder in sides)

    figure, axes = plt.subplots(figsize=(7, 4))
    survived = dict((name, [int(r["days_survived"]) for r in runs[name]]) for name, _ in sides)
    top = max(survived["A"] + survived["B"] + [1])
    for name, folder in sides:
        axes.hist(survived[name], bins=range(0, top + 2), color=COLOURS[name][0], alpha=0.55, align="left",
                  label="%s: %s (%d runs)" % (name, folder, len(runs[name])))
    axes.set_xlabel("days survived")
    axes.set_ylabel("runs")
    axes.set_title("Days survived")
    axes.legend()
    save(figure, out, "compare_days_survived.png")

    figure, axes = plt.subplots(figsize=(7, 4))
    for name, _ in sides:
        gold = by_day(days[name], "gold_after_fee")
        fees = dict((d, v[0]) for d, v in by_day(days[name], "fee"))
        x = [d for d, _ in gold]
        axes.fill_between(x, [percentile(v, 0.1) for _, v in gold], [percentile(v, 0.9) for _, v in gold],
                          color=COLOURS[name][1], alpha=0.5)
        axes.plot(x, [percentile(v, 0.5) for _, v in gold], color=COLOURS[name][0], label="%s: median gold" % name)
        axes.step(x, [fees[d] for d in x], where="mid", color=COLOURS[name][0], linestyle="--",
                  label="%s: the fee" % name)
    axes.set_xlabel("day")
    axes.set_ylabel("gold after the fee")
    axes.set_title("Gold per day (10th to 90th percentile shaded)")
    axes.legend()
    save(figure, out, "compare_gold_per_day.png")

    figure, axes = plt.subplots(figsize=(7, 4))
    tallies = dict((name, success_by_difficulty(quests[name])) for name, _ in sides)
    levels = sorted(set(tallies["A"]) | set(tallies["B"]))
    for offset, (name, _) in zip((-0.2, 0.2), sides):
        rates = [100.0 * tallies[name][d][0] / tallies[name][d][1] if tallies[name][d][1] else 0.0 for d in levels]
        axes.bar([d + offset for d in levels], rates, width=0.4, color=COLOURS[name][0], label=name)
    axes.set_xticks(levels)
    axes.set_ylim(0, 110)
    axes.set_xlabel("difficulty")
    axes.set_ylabel("succeeded (%)")
    axes.set_title("Quest success rate by difficulty")
    axes.legend()
    save(figure, out, "compare_quest_success.png")

    figure, axes = plt.subplots(figsize=(7, 4))
    for name, _ in sides:
        level = by_day(days[name], "level")
        axes.plot([d for d, _ in level], [sum(v) / len(v) for _, v in level], color=COLOURS[name][0],
                  label="%s: mean level" % name)
    axes.set_xlabel("day")
    axes.set_ylabel("guild level")
    axes.set_title("Guild level by day")
    axes.legend()
    save(figure, out, "compare_guild_level.png")
    return 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--compare":
        return compare(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    runs = rows(folder, "runs.csv")
    days = rows(folder, "days.csv")
    quests = rows(folder, "quests.csv")
    days_survived(folder, runs)
    gold_per_day(folder, days)
    quest_success(folder, quests)
    guild_level(folder, days)
    return 0


if __name__ == "__main__":
    sys.exit(main())
