# SPDX-License-Identifier: MIT
"""The examples in the package's docstrings and in its README give what they show."""

import doctest
import pathlib

import morva_time

README = pathlib.Path(__file__).resolve().parents[1] / "README.md"
FLAGS = doctest.NORMALIZE_WHITESPACE


def test_docstring_examples():
    failures, tried = doctest.testmod(morva_time, optionflags=FLAGS)
    assert tried > 0 and failures == 0


def test_readme_examples():
    failures, tried = doctest.testfile(str(README), module_relative=False, optionflags=FLAGS,
                                       globs={"morva_time": morva_time})
    assert tried > 0 and failures == 0
