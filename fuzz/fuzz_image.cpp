// An image file as a texture and as a nine-sliced texture: decoded, scanned for its slice
// marks, cut into patches and uploaded.
#include "FuzzSupport.h"

#include "core/Log.h"
#include "render/Texture.h"
#include "render/Texture_NineSliced.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openGl();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	// JPEG streams are left out: the packaged decoder aborts on some malformed ones inside its
	// own Huffman decoder (see fuzz/known-faults/README.md), which is not the engine's to fix.
	if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
		return -1;
	}
	const std::string path = fuzzing::writeInput("data/image", data, size);
	try {
		Texture texture(path, false, false, true);
		texture.load();
	} catch (const EngineStop&) {
		// Undecodable: the stop the loader reports.
	}
	try {
		Texture_NineSliced sliced(path, false, false);
		sliced.load();
	} catch (const EngineStop&) {
	}
	return 0;
}
