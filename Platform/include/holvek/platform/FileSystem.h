#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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

// How readRegularFile ended.
enum ReadResult
{
    READ_OK,
    READ_NOT_FOUND,   // nothing at the path
    READ_NOT_REGULAR, // a folder, FIFO, socket or device
    READ_TOO_LARGE,   // more than the given number of bytes
    READ_FAILED       // opening or reading failed otherwise
};

// Reads a whole regular file of at most maxBytes bytes into text (binary, nothing translated);
// text is left empty unless the result is READ_OK. A FIFO or device is refused without waiting on
// it and without reading from it: POSIX opens with O_NONBLOCK and asks fstat of the open file,
// Windows asks GetFileType of the open handle (so "CON" or a named pipe is refused too).
ReadResult readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text);

// Pushes what the C runtime buffered for the file to the operating system, then asks it to put
// the file's data on the disk (fsync on POSIX, FlushFileBuffers on Windows); false when either fails.
bool flushToDisk(std::FILE* file);

// The names (not paths) of the entries of a folder, without "." and ".."; false when the folder
// cannot be read.
bool listFolder(const std::string& folder, std::vector<std::string>& names);

// Opens a file for writing in text mode, emptying an existing one, so that other processes may
// read and write it while it stays open; null when it cannot be opened. Closed with std::fclose.
// Windows: _fsopen(path, "wt", _SH_DENYNO). POSIX: fopen(path, "w"), which locks nothing.
std::FILE* openSharedFileForWriting(const char* path);

// Hands length bytes to the system for a file opened by openSharedFileForWriting, past the C
// runtime's buffer (which the caller keeps empty, e.g. with the file unbuffered), so the data needs
// no flush afterwards; true when the system took all of them. POSIX: write on the file's
// descriptor, continued after an interruption or a part written. Windows: _write on its
// descriptor, which puts "\r\n" for "\n" in text mode as fwrite does.
bool writeOpenFile(std::FILE* file, const char* data, std::size_t length);

// The length of a file opened by openSharedFileForWriting after a text was written to it and
// flushed, when it was before bytes long: before + length on POSIX; on Windows, whose text mode may
// write "\r\n" for "\n" (and under wine does not), the file's length as the system reports it.
long long lengthAfterWrite(std::FILE* file, long long before, std::size_t length);

// Cuts a file opened by openSharedFileForWriting back to length bytes (from its start) and moves
// its position to the new end, so the next write continues there. False when the system refuses;
// then the file is as it was. POSIX: ftruncate and fseek. Windows: _chsize_s and fseek.
bool truncateOpenFile(std::FILE* file, long long length);

} // namespace holvek::platform
