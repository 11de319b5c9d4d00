#pragma once

class Plane;
class RenderOptions;

/// Leaving out draws of UI backgrounds that would change no pixel. Most nodes of a UI are
/// containers with a transparent or empty background, and drawing those only costs time.
/// Private to the ui module.
namespace vesk {

/// A draw of the background would show nothing: nothing but colours is written (no depth
/// or stencil test), and the background is either flattened to a line (an empty padding
/// box) or fully transparent under blending. `alpha` is the alpha it would be drawn with.
bool backgroundShowsNothing(Plane* background, float alpha, const RenderOptions* renderOptions);

/// Hides the background for one draw of the node's tree, and shows it again afterwards.
class BackgroundSkipped final {
public:
	explicit BackgroundSkipped(Plane* background);
	~BackgroundSkipped();
	BackgroundSkipped(const BackgroundSkipped&) = delete;
	BackgroundSkipped& operator=(const BackgroundSkipped&) = delete;

private:
	Plane* background;
};

} // namespace vesk
