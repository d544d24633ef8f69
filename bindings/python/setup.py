# SPDX-License-Identifier: MIT
"""Builds the extension morva_time._morva together with the library: CMake builds the static
archive libmorva-time.a from this repository's sources, and the extension links it in, so
that installing the package needs no installed libmorva-time and downloads nothing."""

import os
import pathlib
import shutil
import subprocess

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
HEADER = pathlib.Path("lib", "libmorva-time", "include", "morva-time.h")


def repository_root() -> pathlib.Path:
    """The source tree whose library is built: the repository this directory lies in, or
    MORVA_TIME_SOURCE_DIR (for a copy of bindings/python kept elsewhere)."""
    root = pathlib.Path(os.environ.get("MORVA_TIME_SOURCE_DIR") or HERE.parent.parent)
    if not (root / HEADER).is_file():
        raise SystemExit(
            f"morva-time: no {HEADER} under {root}: build this package from the morva-time "
            "repository (pip install --no-build-isolation ./bindings/python), or set "
            "MORVA_TIME_SOURCE_DIR to the repository's root")
    return root.resolve()


class BuildWithLibrary(build_ext):
    """build_ext that first builds the library's target morva-time-static with CMake."""

    def run(self):
        root = repository_root()
        build = pathlib.Path(self.build_temp).resolve() / "libmorva-time"
        configure = ["cmake", "-S", str(root), "-B", str(build),
                     "-DMORVA_TIME_BUILD_STATIC=ON", "-DMORVA_TIME_BUILD_TESTS=OFF",
                     "-DMORVA_TIME_BUILD_TOOLS=OFF", "-DCMAKE_BUILD_TYPE=Release"]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
        subprocess.run(["cmake", "--build", str(build), "--target", "morva-time-static",
                        "--parallel", jobs], check=True)
        archives = sorted(build.rglob("libmorva-time.a"))
        if len(archives) != 1:
            raise SystemExit(f"morva-time: expected one libmorva-time.a under {build}, "
                             f"found {[str(a) for a in archives]}")
        for extension in self.extensions:
            extension.include_dirs.append(str(root / HEADER.parent))
            extension.extra_objects.append(str(archives[0]))
            # A rebuilt library (CMake rebuilds it when its sources change) links anew.
            extension.depends += [str(archives[0]), str(root / HEADER)]
        super().run()


setup(
    ext_modules=[
        Extension(
            "morva_time._morva",
            sources=sorted(str(p.relative_to(HERE)) for p in (HERE / "ext").glob("*.c")),
            depends=sorted(str(p.relative_to(HERE)) for p in (HERE / "ext").glob("*.h")),
            # -O3 vectorises the narrowing of UCS4 texts to bytes. The module exports only its
            # PyInit function: its own names are hidden, and so are the library's (C++ inside,
            # hence libstdc++).
            extra_compile_args=["-std=c11", "-O3", "-fvisibility=hidden", "-Wall", "-Wextra",
                                "-Wno-missing-field-initializers"],
            libraries=["stdc++"],
            extra_link_args=["-Wl,--exclude-libs,ALL"],
        )
    ],
    cmdclass={"build_ext": BuildWithLibrary},
)
