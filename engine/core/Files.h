#pragma once

#include <string>

/// The small text-file helpers every reader of the engine goes through, so that opening
/// and failing to open a file is logged the same way everywhere.
namespace vesk {

/// The whole file as text; logs an error (a stop) and returns "" when it cannot be opened.
std::string readFile(const std::string& path);
/// True when the file can be opened for reading.
bool fileExists(const std::string& path);
/// True when the file exists or could be created empty; logs an error otherwise.
bool createFileIfNotExists(const std::string& path);

} // namespace vesk
