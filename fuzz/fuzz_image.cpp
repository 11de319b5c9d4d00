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
