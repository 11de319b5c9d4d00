// Runs a fuzz target over saved inputs without the fuzzer, for compilers that have none: the
// test suite replays every corpus and regression file this way under its sanitizers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {
void replay(const fs::path& file) {
	std::ifstream in(file, std::ios::binary);
	const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
	LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

int main(int argc, char** argv) {
	// Made absolute first: targets move into a scratch folder of their own.
	std::vector<fs::path> given;
	for (int i = 1; i < argc; ++i) {
		given.push_back(fs::absolute(argv[i]));
	}
	LLVMFuzzerInitialize(&argc, &argv);
	std::size_t count = 0;
	for (const fs::path& path : given) {
		if (fs::is_directory(path)) {
			std::vector<fs::path> files;
			for (const auto& entry : fs::recursive_directory_iterator(path)) {
				if (entry.is_regular_file()) {
					files.push_back(entry.path());
				}
			}
			std::sort(files.begin(), files.end());
			for (const fs::path& file : files) {
				replay(file);
				++count;
			}
		} else if (fs::is_regular_file(path)) {
			replay(path);
			++count;
		}
	}
	std::printf("replayed %zu inputs\n", count);
	return 0;
}
