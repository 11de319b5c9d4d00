#include "ui/UIUnit.h"

void UIUnit::measureFraction() {
	measuredSize = rationalSize * (referenceUnit != nullptr ? referenceUnit->getSize() : 0.0f);
}
