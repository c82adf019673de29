#version 440
// A slide's colour filter: a colour matrix on straight (not premultiplied) channels of 0 to 1,
// each output channel clamped, alpha unchanged.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    mat4 colorMatrix;
    vec4 offset;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    vec4 filtered = clamp(colorMatrix * vec4(rgb, c.a) + offset, 0.0, 1.0);
    // The texture and the output are premultiplied.
    fragColor = vec4(filtered.rgb * c.a, c.a) * qt_Opacity;
}
