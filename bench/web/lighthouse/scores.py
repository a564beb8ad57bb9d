#!/usr/bin/env python3
"""The benchmark table's rows of a Lighthouse report: its four categories' scores.

    bench/web/lighthouse/scores.py REPORT.json FORM

FORM is "desktop" or "mobile"; the targets are 100 for each category, but 95 for performance
on mobile emulation. Prints one tab-separated row a category: figure, value, target, verdict.
"""
import json
import sys

report, form = json.load(open(sys.argv[1])), sys.argv[2]
for key, category in report["categories"].items():
    score = round(category["score"] * 100) if category["score"] is not None else None
    target = 95 if form == "mobile" and key == "performance" else 100
    verdict = "" if score is None else ("ok" if score >= target else "MISSED")
    print(f"page: Lighthouse {category['title'].lower()}, {form}\t{score}\t≥ {target}\t{verdict}")
