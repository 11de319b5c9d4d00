#version 150

// Shows the 64 x 64 frame. Every effect is computed per frame pixel, so the blocks stay
// crisp however large the window is.

in vec2 uv;
out vec4 outColor;

uniform sampler2D frame;
// Seconds of game time.
uniform float time;
// 1.0 at a flash, decaying to 0.
uniform float whiteout;
// +1.0 when a pose starts, -1.0 when it ends, decaying to 0.
uniform float redout;

const float FRAME_SIZE = 64.0;

void main() {
	vec2 pixel = (floor(uv * FRAME_SIZE) + 0.5) / FRAME_SIZE;
	vec3 colour = texture(frame, uv).rgb;
	vec2 fromCentre = pixel - 0.5;
	float edge = clamp(length(fromCentre) * 1.5, 0.0, 1.0);

	// A faint vignette that breathes slowly, like light through the window.
	colour *= 1.0 - edge * edge * (0.16 + 0.04 * sin(time * 1.3));

	// Striking a pose: a warm glow rushing in from the edges.
	float strike = max(redout, 0.0);
	colour = mix(colour, vec3(0.86, 0.24, 0.34), strike * (0.15 + 0.45 * edge * edge));

	// Relaxing: a brief cool, muted breath.
	float relax = max(-redout, 0.0);
	float grey = dot(colour, vec3(0.30, 0.59, 0.11));
	colour = mix(colour, vec3(grey) * vec3(0.82, 0.9, 1.08), relax * 0.45);

	// The flash whites the picture out, the centre first.
	float flash = clamp(whiteout * (1.25 - 0.5 * edge), 0.0, 1.0);
	colour = mix(colour, vec3(1.0), flash);

	outColor = vec4(colour, 1.0);
}
