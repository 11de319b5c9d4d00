/*
 * Reads, checks and writes files so that every caller gets the same checks and the same failure
 * text. `tryReadFile` first asks `notAFileReason`, then opens the file, and limits its size twice:
 * once by what the filesystem reports and once by the bytes actually read. `readFile` turns the
 * problem text into a logged error. `writeFile` turns errno into text and deletes any partial
 * file. `replaceFile` writes a ".tmp" file beside the target through `writeFile` and renames it
 * over the target.
 */
#include "core/Files.h"

#include "core/Log.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vesk {
namespace {
std::string errnoText(int error) {
	return std::error_code(error, std::generic_category()).message();
}

std::string largestReadableFileText() {
	// 16 << 20 shifted right by 20 is 16, so the text reads "16 MB".
	return std::to_string(largestReadableFile >> 20) + " MB";
}
} // namespace

std::optional<std::string> tryReadFile(const std::string& path, std::string& problem) {
	const std::string quoted = "File \"" + path + "\"";
	if (const std::string reason = notAFileReason(path); !reason.empty()) {
		problem = quoted + " could not be opened for reading: " + reason + ".";
		return std::nullopt;
	}
	std::ifstream in(path, std::ios::binary);
	if (!in.is_open()) {
		problem = quoted + " could not be opened for reading.";
		return std::nullopt;
	}
	Log::info(quoted + " opened for reading.");
	// Built once because both size checks below report the same words.
	const std::string tooLarge = quoted + " is larger than " + largestReadableFileText() + " and is not read.";
	std::error_code error;
	const std::uintmax_t size = fs::file_size(path, error);
	// When `file_size` fails, `error` is set and this check is skipped; the counted read below
	// still caps the size.
	if (!error && size > largestReadableFile) {
		problem = tooLarge;
		return std::nullopt;
	}
	// Counted as it is read as well: the file may grow meanwhile.
	std::string text;
	std::array<char, 65536> chunk{};
	// The last, partial chunk makes `read` return false, but `gcount` still holds its bytes. For a
	// 70000-byte file: 65536 bytes, then 4464 with `read` false, then `gcount` 0 ends the loop.
	while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
		text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
		if (text.size() > largestReadableFile) {
			problem = tooLarge;
			return std::nullopt;
		}
	}
	in.close();
	Log::info(quoted + " read.");
	return text;
}

std::string readFile(const std::string& path) {
	std::string problem;
	std::optional<std::string> text = tryReadFile(path, problem);
	if (!text) {
		Log::error(problem);
		return "";
	}
	return std::move(*text);
}

std::string unusedName(const std::string& folder, const std::string& stem, const std::string& extension) {
	std::string name = stem + extension;
	// `folder` is joined to the name without a separator. If "shot.tga" is taken the next try is
	// "shot_2.tga", then "shot_3.tga".
	for (int number = 2; fileExists(folder + name); ++number) {
		name = stem + "_" + std::to_string(number) + extension;
	}
	return name;
}

bool fileExists(const std::string& path) {
	std::error_code error;
	// `symlink_status` does not follow links, so a dangling link counts as present. A status that
	// cannot be read yields `none`, which counts as nothing there.
	return fs::exists(fs::symlink_status(path, error));
}

bool createFileIfNotExists(const std::string& path) {
	if (fileExists(path)) {
		return true;
	}
	std::ofstream out(path);
	if (!out.is_open()) {
		Log::error("File \"" + path + "\" could not be created.");
		return false;
	}
	return true;
}

std::string notAFileReason(const std::string& path) {
	std::error_code error;
	switch (fs::status(path, error).type()) {
	// `none` means the status could not be read; an empty reason leaves the report to the caller's
	// own open.
	case fs::file_type::none:
	case fs::file_type::not_found:
	case fs::file_type::regular:
		return "";
	case fs::file_type::directory:
		return "it is a folder";
	case fs::file_type::fifo:
		return "it is a pipe (FIFO), not a file";
	case fs::file_type::character:
	case fs::file_type::block:
		return "it is a device, not a file";
	case fs::file_type::socket:
		return "it is a socket, not a file";
	default:
		return "it is not a regular file";
	}
}

WriteResult writeFile(const std::string& path, const std::string& bytes, std::string& problem) {
	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr) {
		problem = errnoText(errno);
		return WriteResult::NotCreated;
	}
	// Buffered writes fail late: a full disk may only show when the buffer is flushed, even
	// only when the file is closed.
	int error = 0;
	// `errno` is saved before `fclose`, which could overwrite it.
	if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
		error = errno;
	}
	// A close error is kept only when nothing failed earlier, so the first cause is the one
	// reported.
	if (std::fclose(file) != 0 && error == 0) {
		error = errno;
	}
	if (error == 0) {
		return WriteResult::Written;
	}
	problem = errnoText(error);
	std::remove(path.c_str());
	return WriteResult::NotCompleted;
}

WriteResult replaceFile(const std::string& path, const std::string& bytes, std::string& problem) {
	const std::string temporary = path + ".tmp";
	// Whatever an earlier, interrupted write left behind is ours to drop; opening it for writing
	// could even wait forever, were it a pipe.
	std::error_code error;
	fs::remove(temporary, error);
	const WriteResult written = writeFile(temporary, bytes, problem);
	if (written != WriteResult::Written) {
		return written;
	}
	// On failure the temporary file is removed and `path` keeps its old contents.
	fs::rename(temporary, path, error);
	if (error) {
		problem = error.message();
		fs::remove(temporary, error);
		return WriteResult::NotCompleted;
	}
	return WriteResult::Written;
}

} // namespace vesk
