#version 440
// A picture scaled to cover the box (cropping what overflows), clipped to rounded corners of
// `radius` (half the side makes a circle). `crop` is the region of the picture shown: its
// origin and extent, as fractions of the picture.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 crop;
    vec2 boxSize;
    float radius;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 pos = qt_TexCoord0 * boxSize;
    vec2 uv = crop.xy + qt_TexCoord0 * crop.zw;
    vec2 half_ = boxSize * 0.5;
    float r = min(radius, min(half_.x, half_.y));
    vec2 q = abs(pos - half_) - half_ + r;
    float d = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
    float mask = clamp(0.5 - d, 0.0, 1.0);
    fragColor = texture(source, uv) * mask * qt_Opacity;
}
