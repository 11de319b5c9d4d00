// A ".def" texture sampler file: the region of an image ("u", "v", "w", "h") and the image
// file it names ("t").
#include "FuzzSupport.h"
#include "core/Log.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzzing::prepare();
	fuzzing::openGl();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::string text(reinterpret_cast<const char*>(data), size);
	TextureSampler* sampler = nullptr;
	try {
		// As the scenario reads them: the image path is relative to the definition's folder.
		sampler = TextureSampler::fromDefinition("assets/engine basics/fuzz.def", text);
		if (sampler != nullptr) {
			sampler->texture->load();
		}
	} catch (const EngineStop&) {
	}
	delete sampler;
	return 0;
}
