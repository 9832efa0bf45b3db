"""Gathers the failures of one of the harness's own checks and reports them
together, so that one run shows every fault at once."""

import sys


class Checks:
    def __init__(self, subject):
        self.subject = subject
        self.failures = []

    def fail(self, failure):
        self.failures.append(failure)

    def expect(self, condition, failure):
        if not condition:
            self.fail(failure)

    # The exit status: 1 after printing every failure, else 0 after `passed`.
    def report(self, passed):
        for failure in self.failures:
            print(self.subject + ": " + failure, file=sys.stderr)
        if self.failures:
            return 1
        print(passed)
        return 0
