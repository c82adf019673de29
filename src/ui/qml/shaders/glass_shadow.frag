#version 440
// The shadow of a glass surface, outside its shape only: the shape moved by the offset,
// grown by the spread and blurred with a Gaussian of the blur radius.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;         // this item (the shape plus margins)
    vec2 shapeSize;
    float margin;      // the shape starts this far in from the item's edges
    float radius;
    vec2 offset;
    float blurRadius;
    float spread;
    vec4 color;        // premultiplied, as Qt hands colours to shaders
};

float roundedBox(vec2 p, vec2 half_, float r)
{
    r = min(r, min(half_.x, half_.y));
    vec2 q = abs(p) - half_ + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main()
{
    vec2 pos = qt_TexCoord0 * size - vec2(margin);
    vec2 half_ = shapeSize * 0.5;
    vec2 p = pos - half_;
    float body = roundedBox(p, half_, radius);
    float d = roundedBox(p - offset, half_ + vec2(spread), radius + spread);
    float sigma = max(blurRadius * 0.57735 + 0.5, 0.5);
    float x = d / (sigma * 1.41421356);
    // erfc by the Abramowitz-Stegun approximation.
    float ax = abs(x);
    float tt = 1.0 / (1.0 + 0.3275911 * ax);
    float y = tt * (0.254829592 + tt * (-0.284496736 + tt * (1.421413741 + tt * (-1.453152027 + tt * 1.061405429))));
    float erfcAbs = y * exp(-ax * ax);
    float erfcx = x >= 0.0 ? erfcAbs : 2.0 - erfcAbs;
    float k = 0.5 * erfcx * clamp(body + 0.5, 0.0, 1.0);
    fragColor = color * k * qt_Opacity;
}
