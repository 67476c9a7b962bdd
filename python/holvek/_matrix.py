"""Matrices and vectors between numpy and the C library's float arrays. The kit's matrices are
row-major for column vectors: element [row, column] of a 4 x 4 float32 array in numpy's default
order is the C library's m[4 * row + column], so they cross as they are."""

import ctypes

import numpy

from . import _capi


def empty_matrix():
    return numpy.empty((4, 4), dtype=numpy.float32)


def pointer(array):
    return array.ctypes.data_as(_capi.p_float)


def matrix_argument(matrix, name="matrix"):
    """A C-ordered float32 copy of a 4 x 4 matrix (or 16 numbers); ValueError for another shape."""
    array = numpy.ascontiguousarray(matrix, dtype=numpy.float32)
    if array.shape == (16,):
        array = array.reshape(4, 4)
    if array.shape != (4, 4):
        raise ValueError("%s: a 4 x 4 matrix (or 16 numbers) is needed, not shape %s" % (name, array.shape))
    return array


def from_floats(values):
    return numpy.array(values[:], dtype=numpy.float32).reshape(4, 4)


def int_out():
    return ctypes.c_int()


def uint_out():
    return ctypes.c_uint()
