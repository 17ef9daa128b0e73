"""Writing generated art files: a file is rewritten only when its text changes, and in check
mode nothing is written and the files that would change are listed instead."""
import os


class CheckedWriter:
    def __init__(self, check):
        self.check, self.diff = check, []

    def write(self, path, text):
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            return
        if self.check:
            self.diff.append(path)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
