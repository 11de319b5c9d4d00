#include "core/Files.h"

#include "core/Log.h"

#include <fstream>
#include <sstream>

namespace vesk {

std::string readFile(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	if (!in.is_open()) {
		Log::error("File \"" + path + "\" could not be opened for reading.");
		return "";
	}
	Log::info("File \"" + path + "\" opened for reading.");
	std::stringstream text;
	text << in.rdbuf();
	in.close();
	Log::info("File \"" + path + "\" read.");
	return text.str();
}

bool fileExists(const std::string& path) {
	std::ifstream in(path);
	return in.is_open();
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

} // namespace vesk
