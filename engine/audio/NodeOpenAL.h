#pragma once

#include "core/Node.h"

/// Base of every audio node: constructing one makes sure the process's OpenAL device and
/// context exist, so the first audio object opens them. Only engine shutdown closes them.
class NodeOpenAL : public virtual Node {
public:
	NodeOpenAL();
};
