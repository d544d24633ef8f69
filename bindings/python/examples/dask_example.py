# SPDX-License-Identifier: MIT
"""Parse a column of dates on a Dask cluster with morva_time, and check the result against
parsing the same column in this process.

A distributed.LocalCluster of two worker processes on the loopback interface reads a dask
dataframe in partitions, each through morva_time.to_datetime; the collected column must equal
morva_time.to_datetime of the whole pandas column. Run it as

    python3 examples/dask_example.py

with the package installed (see the README); it prints both heads and "equal: True".
"""

from __future__ import annotations

import dask.dataframe as dd
import distributed
import pandas as pd

import morva_time

ZONE = "Europe/Paris"
NOW = 1700000000  # the "now" that phrases count from, so that both runs read alike

FORMS = [
    "2023-11-14 08:15:{s:02d},123",
    "2024-03-10T14:22:{s:02d}+01:00",
    "Sun, 10 Mar 2024 14:22:{s:02d} +0100",
    "{s} minutes ago",
    "next mon 9am",
    "2024-07-01 12:{s:02d} America/New_York",
    "not a date {s}",
]


def frame(rows: int = 7000) -> pd.DataFrame:
    """A frame of log records whose "text" column mixes the forms above."""
    texts = [FORMS[i % len(FORMS)].format(s=i % 60) for i in range(rows)]
    return pd.DataFrame({"id": range(rows), "text": texts},
                        index=pd.RangeIndex(1000, 1000 + rows, name="row"))


def read(texts: pd.Series) -> pd.Series:
    return morva_time.to_datetime(texts, zone=ZONE, now=NOW, errors="coerce")


def run(workers: int = 2, partitions: int = 8) -> tuple[pd.Series, pd.Series]:
    """(the column parsed on the cluster, the column parsed here)."""
    local_frame = frame()
    here = read(local_frame["text"])
    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        texts = dd.from_pandas(local_frame, npartitions=partitions)["text"]
        meta = pd.Series(dtype=f"datetime64[ns, {ZONE}]", name="text")
        there = texts.map_partitions(read, meta=meta).compute()
    return there, here


if __name__ == "__main__":
    there, here = run()
    print(there.head(8), here.head(8), sep="\n\n")
    print("equal:", there.equals(here))
