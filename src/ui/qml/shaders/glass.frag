#version 440
// A frosted glass body: the blurred backdrop, bent near the rim, tinted, with a light rim
// towards the top-left and a shaded one towards the bottom-right, cut to a rounded
// superellipse, or with per-corner radii (corners.x >= 0) to a box with those corners. Where
// the backdrop leaves itself bare (a list's rows over the page), the blur lies on `ground`.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    vec4 corners;      // top-left, top-right, bottom-right, bottom-left; x < 0: none
    vec4 tint;         // glass colour (premultiplied, as Qt hands colours to shaders)
    float thickness;
    float refractiveIndex;
    float rimLight;
    float rimShade;
    float edgeAbsorption;
    float glow;
    float whiten;
    float visibility;
    float hasSource;
    vec4 ground;       // what lies under the backdrop's bare parts (premultiplied; clear: none)
};

layout(binding = 1) uniform sampler2D source;

float superellipse(vec2 p, vec2 half_, float r)
{
    float m = min(half_.x, half_.y);
    r = clamp(r, 0.0, m);
    // A full capsule keeps round ends; smaller radii get the smoother superellipse corner.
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

float shape(vec2 p, vec2 half_)
{
    // Per-corner radii replace the superellipse: a surface rounded at the top only keeps
    // square bottom corners.
    return corners.x >= 0.0 ? roundedRect(p, half_, corners) : superellipse(p, half_, radius);
}

void main()
{
    vec2 half_ = size * 0.5;
    vec2 p = qt_TexCoord0 * size - half_;
    float d = shape(p, half_);
    float mask = clamp(0.5 - d, 0.0, 1.0);
    if (mask <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    float e = 0.75;
    vec2 grad = vec2(shape(p + vec2(e, 0.0), half_) - shape(p - vec2(e, 0.0), half_),
                     shape(p + vec2(0.0, e), half_) - shape(p - vec2(0.0, e), half_));
    vec2 normal = length(grad) > 0.0001 ? normalize(grad) : vec2(0.0);
    float inside = max(-d, 0.0);
    float depth = max(min(thickness * 0.5, min(half_.x, half_.y)), 1.0);
    float t = clamp(1.0 - inside / depth, 0.0, 1.0);

    // Refraction: near the rim the backdrop is drawn from further inside.
    float bend = t * t * (refractiveIndex - 1.0) * depth * 0.8;
    vec2 uv = clamp(qt_TexCoord0 - normal * bend / size, vec2(0.0), vec2(1.0));
    vec4 base = hasSource > 0.5 ? texture(source, uv) : vec4(0.0);
    if (hasSource > 0.5)
        base += ground * (1.0 - base.a);

    // The tint over the backdrop (premultiplied).
    vec4 c = base * (1.0 - tint.a) + tint;
    c.rgb = mix(c.rgb, vec3(c.a), whiten);
    c.rgb *= 1.0 - edgeAbsorption * t * 2.0;
    c.rgb += vec3(glow * 0.045 * (1.0 - qt_TexCoord0.y)) * c.a;

    float rim = clamp(1.0 - inside / 1.5, 0.0, 1.0);
    vec2 light = normalize(vec2(-0.6, -0.8));
    float lit = max(dot(normal, light), 0.0);
    float shaded = max(dot(normal, -light), 0.0);
    float highlight = rim * (0.10 + 0.30 * lit) * rimLight;
    c = c * (1.0 - highlight) + vec4(vec3(highlight), highlight);
    c.rgb *= 1.0 - rim * shaded * 0.10 * rimShade;

    fragColor = c * mask * visibility * qt_Opacity;
}
