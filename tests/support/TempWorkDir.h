#pragma once

#include <filesystem>
#include <string>

/// A fresh temporary folder that becomes the working directory for the lifetime of the
/// object; the previous working directory is restored and the folder removed afterwards.
class TempWorkDir {
public:
	TempWorkDir();
	~TempWorkDir();
	TempWorkDir(const TempWorkDir&) = delete;
	TempWorkDir& operator=(const TempWorkDir&) = delete;

	const std::filesystem::path& path() const { return dir; }
	/// Makes the project's assets/ visible here as "assets" (a symbolic link).
	void linkAssets() const;
	void write(const std::string& relativePath, const std::string& content) const;
	std::string read(const std::string& relativePath) const;

private:
	std::filesystem::path dir;
	std::filesystem::path previous;
};
