/*
 * Reports that no headset exists: initialising succeeds, creating a session fails and leaves it
 * null, and the description has type 0.
 */
#include "platform/Headset.h"

bool ovr_Initialize(const void*) {
	return true;
}

bool ovr_Create(HeadsetSession* session) {
	*session = nullptr;
	return false;
}

HeadsetDescription ovr_GetHmdDesc(HeadsetSession) {
	return HeadsetDescription{};
}

void ovr_Destroy(HeadsetSession) {
}

void ovr_Shutdown() {
}
