/*
 * TempWorkDir makes a uniquely named folder under the system temp directory and makes it the
 * working directory; the destructor changes back and removes it using error codes, not exceptions.
 * write and read resolve paths against the folder, not the current directory.
 */
#include "support/TempWorkDir.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

TempWorkDir::TempWorkDir() : previous(fs::current_path()) {
	std::random_device seed;
	std::mt19937_64 generator(seed());
	do {
		// A random 64-bit suffix; a name already taken draws again.
		dir = fs::temp_directory_path() / ("nimbrel-test-" + std::to_string(generator()));
	} while (fs::exists(dir));
	fs::create_directories(dir);
	fs::current_path(dir);
}

TempWorkDir::~TempWorkDir() {
	std::error_code error;
	// Leave the folder before removing it.
	fs::current_path(previous, error);
	// Tests may leave read-only folders behind; make them writable so removal succeeds.
	for (auto it = fs::recursive_directory_iterator(dir, error); it != fs::recursive_directory_iterator();
	     it.increment(error)) {
		// Not through links: one may lead to a device or a file outside the folder.
		if (!it->is_symlink(error)) {
			fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
		}
	}
	fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
	fs::remove_all(dir, error);
}

void TempWorkDir::linkAssets() const {
	// Throws if "assets" already exists here.
	fs::create_directory_symlink(fs::path(NIMBREL_SOURCE_DIR) / "assets", dir / "assets");
}

void TempWorkDir::write(const std::string& relativePath, const std::string& content) const {
	const fs::path file = dir / relativePath;
	// Makes missing parents, so paths like data/config.json work in a fresh folder.
	fs::create_directories(file.parent_path());
	std::ofstream out(file, std::ios::binary);
	out << content;
}

std::string TempWorkDir::read(const std::string& relativePath) const {
	std::ifstream in(dir / relativePath, std::ios::binary);
	std::stringstream text;
	// A file that cannot be opened gives an empty string.
	text << in.rdbuf();
	return text.str();
}
