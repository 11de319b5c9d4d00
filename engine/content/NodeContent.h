#pragma once

#include "core/Node.h"

/// Marks the objects made from authored data: assets, scenarios and conversations.
class NodeContent : public virtual Node {};
