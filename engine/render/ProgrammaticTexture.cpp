/*
 * Uploads pixels handed over by code. setData frees the old buffer unless it is the same one, then
 * unloads and loads to force a fresh upload.
 */
#include "render/ProgrammaticTexture.h"

ProgrammaticTexture::ProgrammaticTexture(bool useMipmaps) : Texture("", true, true, useMipmaps) {
}

void ProgrammaticTexture::setData(unsigned char* pixels) {
	if (pixels != data) {
		unloadImageData();
	}
	data = pixels;
	unload();
	load();
}

void ProgrammaticTexture::load() {
	if (loaded) {
		return;
	}
	createTexture();
	NodeLoadable::load();
}
