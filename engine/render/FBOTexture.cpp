/*
 * Sizes itself from the frame buffer and the chosen attachment's bytes per pixel, then copies its
 * read-back pixels.
 */
#include "render/FBOTexture.h"

#include "render/FrameBufferInterface.h"

FBOTexture::FBOTexture(FrameBufferInterface* frameBuffer) : ProgrammaticTexture(false), frameBuffer(frameBuffer) {
	FBOTexture::refresh();
}

void FBOTexture::refresh() {
	if (data != nullptr) {
		unloadImageData();
	}
	width = static_cast<int>(frameBuffer->width);
	height = static_cast<int>(frameBuffer->height);
	numChannels = frameBuffer->frameBufferChannels.at(attachmentIndex).numChannels;
	numPixels = width * height;
	// Example: 256 by 128 with 4 bytes per pixel gives 32768 pixels and 131072 bytes.
	numBytes = numPixels * numChannels;
	setData(frameBuffer->getPixelData(attachmentIndex));
}
