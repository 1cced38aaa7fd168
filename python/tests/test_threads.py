"""Threads: the same bits on any number of threads, and the GIL released
for the whole batch."""

import sys
import threading
import time

import numpy as np
import pytest

import lagetrans
from conftest import bits


@pytest.fixture(scope="module")
def many_points():
    generator = np.random.default_rng(13)
    count = 60_000
    x = generator.uniform(5.2e6, 6.1e6, count)
    y = generator.uniform(3.25e6, 3.75e6, count)
    h = generator.uniform(-100.0, 3000.0, count)
    x[::997] = np.nan  # failures spread over the batch
    y[::1499] = 4.5e6   # another zone's easting
    return x, y, h


@pytest.mark.parametrize("heights", ["ellipsoidal", "normal"])
def test_threads_give_the_same_bits(directory, many_points, heights):
    transformer = lagetrans.Transformer(103, 432, directory, heights)
    one = transformer.transform(*many_points, threads=1)
    assert (one.code != 0).sum() > 50
    for threads in (None, 0, 2, 7):
        other = transformer.transform(*many_points, threads=threads)
        assert np.array_equal(one.code, other.code)
        for a, b in zip(one[:4], other[:4]):
            assert np.array_equal(bits(a), bits(b))


def test_the_gil_is_released_during_a_batch(directory, many_points):
    """Another Python thread makes progress while a batch runs: the counter
    that the main thread raises moves between the worker's two readings,
    which lie directly before and after the call. With the GIL held for the
    batch, and no forced switches, it could not move."""
    transformer = lagetrans.Transformer(103, 432, directory)
    x, y, h = many_points
    counter = [0]
    done = threading.Event()
    readings = []

    def worker():
        before = counter[0]
        transformer.transform(x, y, h, threads=1)
        readings.append(counter[0] - before)
        done.set()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)  # no switches forced by the interpreter
    try:
        thread = threading.Thread(target=worker)
        thread.start()
        while not done.is_set():
            counter[0] += 1
            time.sleep(0)  # gives the GIL up when the worker wants it
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert readings[0] > 100


def test_one_transformer_from_several_python_threads(directory, many_points):
    transformer = lagetrans.Transformer(103, 432, directory, "normal")
    expected = transformer.transform(*many_points, threads=1)
    results = [None] * 4

    def work(slot):
        results[slot] = transformer.transform(*many_points, threads=2)

    workers = [threading.Thread(target=work, args=(slot,)) for slot in range(4)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    for result in results:
        assert np.array_equal(result.code, expected.code)
        for a, b in zip(result[:4], expected[:4]):
            assert np.array_equal(bits(a), bits(b))
