#version 440
// A linear gradient along the box's diagonal (top-left to bottom-right) through `count`
// evenly spaced colours, clipped to rounded corners of `radius`.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    float count;
    vec4 c0;
    vec4 c1;
    vec4 c2;
    vec4 c3;
};

void main()
{
    vec2 pos = qt_TexCoord0 * size;
    float t = clamp(dot(pos, size) / max(dot(size, size), 0.0001), 0.0, 1.0);
    float segments = max(count - 1.0, 1.0);
    float x = t * segments;
    vec4 c;
    if (x < 1.0)
        c = mix(c0, c1, x);
    else if (x < 2.0)
        c = mix(c1, c2, x - 1.0);
    else
        c = mix(c2, c3, x - 2.0);
    vec2 half_ = size * 0.5;
    float r = min(radius, min(half_.x, half_.y));
    vec2 q = abs(pos - half_) - half_ + r;
    float d = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
    float mask = clamp(0.5 - d, 0.0, 1.0);
    // The colours come premultiplied.
    fragColor = c * mask * qt_Opacity;
}
