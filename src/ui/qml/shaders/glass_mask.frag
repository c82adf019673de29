#version 440
// Clips a layer to the glass shape with anti-aliased edges (see glass.frag for the shape).

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    vec4 corners;
};

layout(binding = 1) uniform sampler2D source;

float superellipse(vec2 p, vec2 half_, float r)
{
    float m = min(half_.x, half_.y);
    r = clamp(r, 0.0, m);
    float n = mix(4.0, 2.0, smoothstep(0.8, 1.0, r / max(m, 0.001)));
    float reach = min(r * mix(1.25, 1.0, smoothstep(0.8, 1.0, r / max(m, 0.001))), m);
    vec2 q = abs(p) - (half_ - reach);
    vec2 c = max(q, 0.0);
    float corner = pow(pow(c.x, n) + pow(c.y, n), 1.0 / n);
    return corner + min(max(q.x, q.y), 0.0) - reach;
}

float roundedRect(vec2 p, vec2 half_, vec4 r)
{
    float rr = p.x < 0.0 ? (p.y < 0.0 ? r.x : r.w) : (p.y < 0.0 ? r.y : r.z);
    rr = min(rr, min(half_.x, half_.y));
    vec2 q = abs(p) - half_ + rr;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - rr;
}

void main()
{
    vec2 half_ = size * 0.5;
    vec2 p = qt_TexCoord0 * size - half_;
    float d = superellipse(p, half_, radius);
    if (corners.x >= 0.0)
        d = roundedRect(p, half_, corners);
    fragColor = texture(source, qt_TexCoord0) * clamp(0.5 - d, 0.0, 1.0) * qt_Opacity;
}
