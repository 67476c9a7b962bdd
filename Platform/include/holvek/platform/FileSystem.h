#pragma once

#include <cstdio>
#include <string>

// Paths, folders and file replacement.
// Windows: backslash paths, PathCanonicalizeA, SHCreateDirectoryExA, MoveFileExA.
// POSIX: slash paths, lexical canonicalisation, mkdir of every missing parent, rename.

namespace holvek::platform
{

// '\\' on Windows, '/' on POSIX.
char pathSeparator();

// Turns every separator into the platform's own and collapses doubled separators
// (repeatedly, until none is left).
std::string normalizeSeparators(const std::string& path);

// Resolves "." and ".." lexically (PathCanonicalizeA into a 261-character buffer on Windows).
// False, out unchanged, when the path cannot be canonicalised. Where the ".." parts of a relative
// path cancel or outnumber the parts before them, the platforms part ways: POSIX keeps the rest
// relative ("a/.." -> ".", "a/../../b" -> "../b"), Windows climbs to the root ("\", "\b").
bool canonicalizePath(const std::string& path, std::string& out);

// Creates the folder and every missing parent; an existing folder is no error.
bool createDirectories(const std::string& path);

// Moves source over target in one step: readers see either the old or the new target, never a
// partial one. False when the move fails; source then still exists.
bool replaceFile(const std::string& source, const std::string& target);

// Removes a file; false when it cannot.
bool removeFile(const std::string& path);

// True when a file or folder exists at the path.
bool pathExists(const std::string& path);

// True when the path names an ordinary file (following links): not a folder, a device or a pipe.
bool isRegularFile(const std::string& path);

// Opens a file for writing in text mode, emptying an existing one, so that other processes may
// read and write it while it stays open; null when it cannot be opened. Closed with std::fclose.
// Windows: _fsopen(path, "wt", _SH_DENYNO). POSIX: fopen(path, "w"), which locks nothing.
std::FILE* openSharedFileForWriting(const char* path);

} // namespace holvek::platform
