# SPDX-License-Identifier: MIT
"""The type stubs describe the package as it is: the same functions with the same parameters,
the same fault kinds with the library's numbers."""

from __future__ import annotations

import ast
import inspect
import pathlib

import morva_time

STUB = pathlib.Path(morva_time.__file__).with_suffix(".pyi")


def stub_tree() -> ast.Module:
    assert STUB.is_file(), "the stub is installed beside the package"
    assert (STUB.parent / "py.typed").is_file()
    return ast.parse(STUB.read_text())


def test_every_public_name_has_a_stub():
    names = {getattr(node, "name", None) for node in stub_tree().body}
    assert set(morva_time.__all__) <= names


def test_functions_take_the_stubbed_parameters():
    for node in stub_tree().body:
        if isinstance(node, ast.FunctionDef):
            runtime = inspect.signature(getattr(morva_time, node.name))
            stubbed = [a.arg for a in node.args.args]
            assert stubbed == list(runtime.parameters), node.name
            with_default = len(node.args.defaults)
            assert [p.default is not inspect.Parameter.empty
                    for p in runtime.parameters.values()] == (
                [False] * (len(stubbed) - with_default) + [True] * with_default), node.name


def test_fault_kinds_have_the_librarys_numbers():
    for node in stub_tree().body:
        if isinstance(node, ast.ClassDef) and node.name == "ErrorKind":
            stubbed = {n.targets[0].id: n.value.value for n in node.body
                       if isinstance(n, ast.Assign)}
            assert stubbed == {k.name: k.value for k in morva_time.ErrorKind}
            return
    raise AssertionError("no ErrorKind in the stub")
