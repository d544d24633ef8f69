# SPDX-License-Identifier: MIT
"""The Dask example: the column parsed on a LocalCluster equals the column parsed here."""

from __future__ import annotations

import importlib.util
import pathlib

import pandas as pd

EXAMPLE = pathlib.Path(__file__).resolve().parents[1] / "examples" / "dask_example.py"


def load_example():
    found = importlib.util.spec_from_file_location("dask_example", EXAMPLE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def test_the_cluster_gives_what_this_process_gives():
    example = load_example()
    there, here = example.run(workers=2, partitions=8)
    assert there.dtype == pd.DatetimeTZDtype("ns", example.ZONE)
    assert len(there) == len(example.frame())
    # every form but the one that is not a date was read; that one is NaT on both sides
    assert here.notna().sum() == len(here) * 6 // 7
    pd.testing.assert_series_equal(there, here)
    assert there.index.equals(example.frame().index)
