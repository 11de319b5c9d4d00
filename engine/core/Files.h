#pragma once

#include <cstddef>
#include <optional>
#include <string>

/// The small file helpers every reader and writer of the engine goes through, so that opening,
/// failing to open and failing to write a file are handled the same way everywhere.
namespace vesk {

/// `readFile` refuses files larger than this: far above any settings, scenario, shader or
/// sampler file, and small enough that a wrong file (a disk image, a log) cannot exhaust memory.
constexpr std::size_t largestReadableFile = 16u << 20;

/// The whole file as text. Logs an error (a stop) and returns "" when it cannot be opened, is
/// no regular file (a folder, a pipe, a device) or is larger than `largestReadableFile`.
std::string readFile(const std::string& path);
/// The same read for a caller that decides itself what a failure means: empty, with the same
/// words in `problem`, where `readFile` would log an error.
std::optional<std::string> tryReadFile(const std::string& path, std::string& problem);
/// `stem` + `extension`, or `stem`_2, _3, ... + `extension`: the first name that is not yet
/// taken in `folder` (which ends with a slash or is empty).
std::string unusedName(const std::string& folder, const std::string& stem, const std::string& extension);
/// True when anything is at the path: a file, a folder, a link even if it leads nowhere. Nothing
/// is opened (opening a pipe waits for a writer), and a file that cannot be read still counts,
/// so a caller that writes only where nothing exists never writes over a file it cannot read.
bool fileExists(const std::string& path);
/// True when the file exists or could be created empty; logs an error otherwise.
bool createFileIfNotExists(const std::string& path);

/// Why the thing at `path` (links followed) cannot be read as a file: "it is a folder", "it is a
/// pipe (FIFO), not a file", ... Empty for a regular file and when nothing is there, which the
/// caller's own open reports. Readers ask before opening, since opening a pipe waits for a writer
/// and a device can be endless.
std::string notAFileReason(const std::string& path);

enum class WriteResult {
	Written,
	/// The file could not be made at all (a missing or read-only folder).
	NotCreated,
	/// It was made but not every byte reached the disk (a full disk); it has been removed again.
	NotCompleted,
};

/// Writes `bytes` to `path`, replacing what is there, and checks every step up to closing the
/// file. On failure nothing is left at `path` and `problem` says why.
WriteResult writeFile(const std::string& path, const std::string& bytes, std::string& problem);
/// Writes `bytes` to a temporary file beside `path` and renames it over `path` only once all of
/// it is written, so a failed write (a full disk) never leaves `path` empty or cut short.
WriteResult replaceFile(const std::string& path, const std::string& bytes, std::string& problem);

} // namespace vesk
