/*
 * Building any audio node opens the OpenAL device once, if not already open.
 */
#include "audio/NodeOpenAL.h"

#include "audio/OpenALDevice.h"

NodeOpenAL::NodeOpenAL() {
	vesk::initOpenAl();
}
