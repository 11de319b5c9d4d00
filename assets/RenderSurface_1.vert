#version 150

in vec3 aVertexPosition;
in vec2 aVertexUVs;

out vec2 uv;

void main() {
	uv = aVertexUVs;
	gl_Position = vec4(aVertexPosition.xy, 0.0, 1.0);
}
